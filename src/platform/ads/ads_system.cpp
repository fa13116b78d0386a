/*
 * Ties the ad network, the event queue and the ad screens to the engine's frame. Each frame moves
 * the network's clock, then the screens, then delivers queued events unless the game is paused.
 * The newest system is the current one, and it hands that place back to the one before it when it
 * is destroyed.
 */
#include "platform/ads/ads_system.h"

#include "platform/ads/ad_service.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/render/texture.h"

namespace sl::ads {

namespace {
AdsSystem* gCurrent = nullptr;
}

void registerAdTypes() { TypeRegistry::global().add<AdView>("AdView"); }

AdsSystem::AdsSystem(Engine& engine, HouseSettings settings, Catalogue catalogue, std::filesystem::path contentRoot,
                     Options options)
    : engine_(engine), options_(options) {
  registerAdTypes();
  network_ = std::make_unique<HouseNetwork>(std::move(settings), std::move(catalogue), std::move(contentRoot),
                                            options.policy, events_);
  screens_ = std::make_unique<AdScreens>(*this);
  previous_ = gCurrent;
  gCurrent = this;
  engine_.addSystem(this);
}

std::unique_ptr<AdsSystem> AdsSystem::fromContent(Engine& engine, const std::filesystem::path& contentRoot,
                                                  Options options) {
  return std::make_unique<AdsSystem>(engine, loadHouseSettings(contentRoot), loadCatalogue(contentRoot), contentRoot,
                                     options);
}

AdsSystem::~AdsSystem() {
  // Ads that go away from here on find no system and leave the screens alone.
  if (gCurrent == this) gCurrent = previous_;
  engine_.removeSystem(this);
  if (engine_.appPaused()) engine_.setAppPaused(false);
  screens_.reset();
  // The worker stops before the queue it posts to goes away.
  network_.reset();
  events_.clear();
}

AdsSystem* AdsSystem::current() { return gCurrent; }

std::shared_ptr<Texture> AdsSystem::pictureOf(const std::shared_ptr<const LoadedCreative>& creative) {
  if (!creative || creative->picture.empty()) return nullptr;
  // The cache holds weak pointers: users of one creative share a texture while somebody holds it,
  // and it is made again after the last one lets go.
  auto& slot = pictures_[creative.get()];
  if (auto t = slot.lock()) return t;
  auto t = Texture::fromImage(creative->picture, TextureOptions::screen());
  slot = t;
  return t;
}

bool AdsSystem::openAddress(const std::string& address) {
  if (address.empty()) return false;
  if (opener_) return opener_(address);
  return App::openAddress(address);
}

void AdsSystem::beginFrame() {
  network_->advanceClock(engine_.time().realTime);
  // Runs before the delivery, so when an ad closes here, the events that waited behind it go out
  // in the same frame. The unscaled delta keeps the ad's clock free of the game's time scale.
  screens_->update(engine_.time().unscaledDelta);
  deliver();
}

std::size_t AdsSystem::deliver() {
  if (engine_.appPaused()) return 0;
  // A step that puts a full-screen ad in front stops the delivery there.
  return events_.deliver([this] { return !engine_.appPaused(); });
}

}  // namespace sl::ads
