/*
 * Loads native ads and puts their content into the scene, in two independent components: one fills
 * a UI panel, the other dresses billboards and the ground. Both work in two stages. The loader's
 * callback only stores the ad and raises a flag, and the next onFrame does the scene work and
 * lowers it. Callbacks hold a checked reference to their component, so a late answer to a
 * component that is gone is dropped.
 */
#include "ads/native_ads_controller.h"

#include <algorithm>

#include "ads/zarvo_ads_manager.h"
#include "platform/ads/ad_service.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text3d.h"
#include "platform/render/text_mesh.h"

namespace {

void show(const sl::Ref<sl::Object>& o, bool on) {
  if (sl::Object* x = o.get()) x->setActive(on);
}

// The fallback counts only when there is no manager; an existing manager's id wins even if it is
// empty.
std::string managerNativeId(const std::string& fallback) {
  Zarvo_AdsManager* m = Zarvo_AdsManager::Instance();
  return m ? m->nativeAdsID : fallback;
}

}  // namespace

// ---- Native_AdsController -------------------------------------------------------

void Native_AdsController::onCreate() {
  adStatus = AdStatus::FirstCall;
  // The order of preference is the manager's id, then the id set on this component, then the
  // built-in default.
  nativeAdsID = managerNativeId(nativeAdsID.empty() ? Zarvo_AdsManager::kDefaultNativeAdsID : nativeAdsID);
}

void Native_AdsController::onEnable() {
  try {
    Zarvo_AdsManager* m = Zarvo_AdsManager::Instance();
    // Refreshed before the checks below, so the id follows the manager even while ads are switched
    // off.
    if (m) nativeAdsID = m->nativeAdsID;
    if (!m || !Zarvo_AdsManager::isAdsInitialized || !m->showAdsFlag) return;
    // Hidden until onFrame has filled it with a new ad, so a failed load leaves it hidden. If the
    // checks above return early, the panel keeps its state.
    show(nativePanel, false);
    // While a load is under way no second request is made.
    if (adStatus != AdStatus::Progress) RequestNativeAd();
  } catch (const std::exception& e) {
    sl::Log::error(e.what());
  }
}

void Native_AdsController::RequestNativeAd() {
  // This is often the ad on display, since onFrame makes newNativeAd point to the same one. The
  // pointer isn't cleared here, so the released test is what prevents a second release.
  if (nativeAd && !nativeAd->released()) nativeAd->release();
  // Set before the load starts, so that an answer arriving during loadAd isn't overwritten.
  adStatus = AdStatus::Progress;
  // Kept in a member, so the loader outlives this call; a new request replaces the previous one.
  loader_ = sl::ads::NativeAdLoader::create(nativeAdsID);
  loader_->forUnifiedNativeAd();
  sl::Ref<Native_AdsController> self(this);
  loader_->onUnifiedNativeAdLoaded += [self](const std::shared_ptr<sl::ads::UnifiedNativeAd>& ad) {
    if (Native_AdsController* c = self.get()) c->HandleUnifiedNativeAdLoaded(ad);
  };
  loader_->onAdFailedToLoad += [self](const std::string& message) {
    if (Native_AdsController* c = self.get()) c->HandleNativeAdFailedToLoad(message);
  };
  // Comes last, once both handlers are attached, so no answer can be missed.
  loader_->loadAd(sl::ads::AdRequest{});
}

// Leaves the UI alone; the flag hands the ad over to onFrame.
void Native_AdsController::HandleUnifiedNativeAdLoaded(const std::shared_ptr<sl::ads::UnifiedNativeAd>& ad) {
  adStatus = AdStatus::Loaded;
  nativeAd = ad;
  unifiedNativeAdLoaded = true;
}

// Failed doesn't block a retry: the next onEnable asks again, as only Progress holds it back.
void Native_AdsController::HandleNativeAdFailedToLoad(const std::string&) { adStatus = AdStatus::Failed; }

void Native_AdsController::onFrame() {
  if (!unifiedNativeAdLoaded) return;
  // Lowered first, so each ad is applied once, even when the function returns early below.
  unifiedNativeAdLoaded = false;
  // A released ad is never released again (the shown one may be the one
  // the next request already released).
  if (newNativeAd && !newNativeAd->released()) newNativeAd->release();
  newNativeAd = nativeAd;
  // The flag is also a registered field, so it can be set without an ad having arrived.
  if (!newNativeAd) return;
  // An ad without images leaves the previous picture in place.
  if (!newNativeAd->imageTextures().empty())
    if (sl::ui::RawImage* img = mainImage.get()) img->setTexture(newNativeAd->imageTextures().front());
  if (sl::ui::Text* t = headline.get()) t->setText(newNativeAd->headline());
  if (sl::ui::Text* t = text_btn.get()) t->setText(newNativeAd->callToAction());
  if (sl::Object* b = installButton.get()) newNativeAd->registerCallToActionObject(*b);
  if (sl::ui::RawImage* img = adChoice.get()) img->setTexture(newNativeAd->adChoicesLogoTexture());
  if (sl::ui::Text* t = mainBodyText.get()) t->setText(newNativeAd->body());
  // Shown last, when every part has been filled, so no half-updated panel appears.
  show(nativePanel, true);
}

void Native_AdsController::describe(sl::TypeBuilder<Native_AdsController>& t) {
  using N = Native_AdsController;
  t.field("unifiedNativeAdLoaded", &N::unifiedNativeAdLoaded)
      .field("mainImage", &N::mainImage)
      .field("headline", &N::headline)
      .field("installButton", &N::installButton)
      .field("text_btn", &N::text_btn)
      .field("adChoice", &N::adChoice)
      .field("mainBodyText", &N::mainBodyText)
      .field("adStatus", &N::adStatus)
      .field("nativeAdsID", &N::nativeAdsID)
      .field("nativePanel", &N::nativePanel)
      .op("RequestNativeAd", &N::RequestNativeAd);
}

// ---- AdsController --------------------------------------------------------------

void AdsController::onFirstFrame() {
  sl::ads::AdService::initialize(kAppId, [](const sl::ads::InitStatus&) {});
  nativeAdLoaded = false;
  RequestNativeAd();
}

void AdsController::RequestNativeAd() {
  auto loader = sl::ads::NativeAdLoader::create(AdUnitId);
  // Selects a custom template, whose images and texts onFrame later looks up by name.
  loader->forCustomNativeTemplateAd(TemplateId);
  sl::Ref<AdsController> self(this);
  loader->onCustomNativeTemplateAdLoaded += [self](const std::shared_ptr<sl::ads::CustomNativeTemplateAd>& ad) {
    if (AdsController* c = self.get()) c->HandleCustomNativeAdLoaded(ad);
  };
  loader->onAdFailedToLoad += [self](const std::string& message) {
    if (AdsController* c = self.get()) c->HandleNativeAdFailedToLoad(message);
  };
  loader->loadAd(sl::ads::AdRequest{});
}

// Only stores the ad; the billboards change in the next onFrame.
void AdsController::HandleCustomNativeAdLoaded(const std::shared_ptr<sl::ads::CustomNativeTemplateAd>& ad) {
  nativeAd = ad;
  nativeAdLoaded = true;
}

void AdsController::HandleNativeAdFailedToLoad(const std::string& message) {
  // Each text is made only while its reference is empty, so repeated failures don't stack texts on
  // a board. The loader's own message goes to the log, not to the boards.
  if (!errorMessage1)
    errorMessage1.reset(CreateErrorTextOnObject("Ad failed to load", sl::engine().find("Billboard1"), 0, 0, -0.25f));
  if (!errorMessage2)
    errorMessage2.reset(CreateErrorTextOnObject("Ad failed to load", sl::engine().find("Billboard2"), 0, 0, -0.25f));
  sl::Log::info("Ad Loader fail event received with message: " + message);
}

sl::Object* AdsController::CreateErrorTextOnObject(const std::string& errorText, sl::Object* parentObject,
                                                   float offset_x, float offset_y, float offset_z) {
  sl::Object* o = sl::engine().createObject("ErrorText1", parentObject);
  // The offset is relative to the parent, so the text follows the billboard; the callers shift it
  // a quarter unit along the board's negative z axis.
  o->transform().setLocalPosition({offset_x, offset_y, offset_z});
  auto* text = o->addComponent<sl::Text3D>();
  text->setText(errorText);
  text->fontSize = 8;
  text->anchor = static_cast<int>(sl::TextAnchor::MiddleCenter);
  text->color = ErrorTextMaterial;
  return o;
}

void AdsController::onFrame() {
  if (!nativeAdLoaded) return;
  // An ad has arrived, so failure texts left by an earlier attempt are taken down.
  if (sl::Object* e = errorMessage1.get()) sl::engine().destroy(e);
  if (sl::Object* e = errorMessage2.get()) sl::engine().destroy(e);
  // The flag is a registered field and may be raised without an ad, hence the null tests here and
  // for the text below.
  auto image1 = nativeAd ? nativeAd->texture("Image1") : nullptr;
  auto image2 = nativeAd ? nativeAd->texture("Image2") : nullptr;
  for (int i = 1; i <= 6; ++i) {
    sl::Object* board = sl::engine().find("Billboard" + std::to_string(i));
    sl::MeshRenderer* r = board ? board->getComponent<sl::MeshRenderer>() : nullptr;
    // Odd boards (1, 3, 5) get Image2 and even ones (2, 4, 6) Image1. Boards that are absent or
    // have no renderer are skipped.
    if (r) r->setTexture(i % 2 == 1 ? image2 : image1);
  }
  if (sl::Object* ground = sl::engine().find("Ground")) {
    sl::Object* g = sl::engine().createObject("GroundText", ground);
    // A world position, unlike the error texts' local offset: slightly above the origin, wherever
    // the ground object's own centre is.
    g->transform().setPosition({0, 0.1f, 0});
    auto* text = g->addComponent<sl::Text3D>();
    std::string main = nativeAd ? nativeAd->text("MainText") : std::string();
    // Hyphens in the ad's text act as line breaks: "Big-Sale" appears on two lines. A hyphen meant
    // as such is lost too.
    std::replace(main.begin(), main.end(), '-', '\n');
    text->setText(main);
    text->fontSize = 8;
    text->anchor = static_cast<int>(sl::TextAnchor::MiddleCenter);
    // A quarter turn about x lays the upright text flat on the ground.
    g->transform().setLocalRotation(g->transform().localRotation() * sl::Quat::euler({90, 0, 0}));
    text->color = GroundTextMaterial;
  }
  // Ends the work for this ad; left raised, the flag would add another ground text every frame.
  nativeAdLoaded = false;
}

void AdsController::describe(sl::TypeBuilder<AdsController>& t) {
  using A = AdsController;
  t.field("GroundTextMaterial", &A::GroundTextMaterial)
      .field("ErrorTextMaterial", &A::ErrorTextMaterial)
      .field("TextFont", &A::TextFont)
      .field("nativeAdLoaded", &A::nativeAdLoaded)
      .field("errorMessage1", &A::errorMessage1)
      .field("errorMessage2", &A::errorMessage2)
      .op("RequestNativeAd", &A::RequestNativeAd);
}
