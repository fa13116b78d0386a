/*
 * Builds and runs the ad screens as objects on a canvas of their own. A full-screen ad lives in
 * one session: showing it creates the session and pauses the game, update() moves its clock, and
 * closing it ends the session and resumes the game. Buttons and the back action reach it through
 * an AdView on the screen's root, whose callback picks the matching method. Methods that change
 * the session call refreshFullScreen(), which rewrites the controls from it. Banners keep no
 * session; each is a strip found by its view's address and shown or hidden as the view says.
 */
#include "platform/ads/ad_screens.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/ads_system.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/ads/house_network.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace sl::ads {

// Registers the actions by name so that a click call holding an object, "AdView" and an action can
// reach the callback. The captured pointers are to string literals, so they stay valid for the
// whole run.
void AdView::describe(TypeBuilder<AdView>& t) {
  for (const char* action : {"Close", "ConfirmClose", "KeepWatching", "Open"})
    t.op(action, ParamKind::None, [action](AdView& v, const Arg&) {
      // A view whose callback has not been set ignores the press.
      if (v.act) v.act(action);
    });
}

namespace {

// The look of the ad screens.
constexpr Color kBackdrop{0.02f, 0.03f, 0.07f, 1};
constexpr Color kStrip{0.07f, 0.09f, 0.18f, 0.97f};
constexpr Color kCard{0.09f, 0.12f, 0.27f, 1};
constexpr Color kAction{0.22f, 0.78f, 0.3f, 1};
constexpr Color kStop{0.93f, 0.27f, 0.22f, 1};
constexpr Color kBadge{1, 0.82f, 0.1f, 1};
constexpr Color kDim{0.55f, 0.58f, 0.66f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDark{0.08f, 0.08f, 0.12f, 1};
constexpr int kLayerOrder = 1000;  // above every canvas of the game

// Seconds a simulated player who closes early watches first.
constexpr float kEarlyCloseAfter = 1.0f;

Object* child(Object* parent, const std::string& name, ui::RectPlacement p) {
  Object* o = engine().createObject(name, parent);
  o->addComponent<ui::UiRect>()->setPlacement(p);
  return o;
}

// Uses one point as both anchors and the pivot, so the size is absolute and a corner anchor keeps
// the box inside that corner. The position is counted from there.
ui::RectPlacement at(Vec2 anchor, Vec2 pos, Vec2 size) { return {anchor, anchor, anchor, pos, size}; }
ui::RectPlacement fill() { return ui::RectPlacement::stretch(); }

// Decoration passes false for catchesPointer, so that it does not take presses from the control or
// strip it lies on.
ui::Image* paint(Object* o, Color c, bool catchesPointer = true) {
  auto* img = o->addComponent<ui::Image>();
  img->color = c;
  img->raycastTarget = catchesPointer;
  return img;
}

ui::Text* write(Object* o, const std::string& text, float size, Color c, bool bold = false,
                ui::TextAlign align = ui::TextAlign::MiddleCenter) {
  auto* t = o->addComponent<ui::Text>();
  t->text = text;
  // No text goes below size 18, whatever size the caller works out from a banner's height.
  t->fontSize = std::max(18.0f, size);
  t->color = c;
  t->bold = bold;
  t->alignment = align;
  return t;
}

// A button whose press runs `action` on the ad view of `view`.
Object* button(Object* parent, const std::string& name, ui::RectPlacement p, Color c, const std::string& caption,
               float fontSize, Object* view, const char* action) {
  Object* b = child(parent, name, p);
  paint(b, c);
  auto* btn = b->addComponent<ui::Button>();
  // The view object must carry the AdView, and the action must be one of the names registered in
  // describe(), because the call is looked up by these strings.
  btn->onClick.calls.push_back({Ref<Object>(view), "AdView", action, {}});
  Object* cap = child(b, "Caption", fill());
  // The two light button colours get a dark caption, the others a white one.
  write(cap, caption, fontSize, c == kBadge || c == kWhite ? kDark : kWhite, true);
  return b;
}

void showPicture(Object* o, const std::shared_ptr<Texture>& picture) {
  auto* img = o->getComponent<ui::Image>();
  if (!img) return;
  // Without a picture the image keeps the flat colour it was painted with.
  if (picture) img->setSprite(ui::Sprite::whole(picture));
}

// Gives nullptr for a missing root, path or text component, so callers need a single check.
ui::Text* textOf(Object* root, const char* path) {
  Object* o = root ? root->find(path) : nullptr;
  return o ? o->getComponent<ui::Text>() : nullptr;
}

}  // namespace

// ---- full screen -------------------------------------------------------------

struct AdScreens::Session {
  // Shared ownership keeps the ad alive while it is on screen, even if the caller lets go of it.
  std::shared_ptr<FullScreenAd> ad;
  bool rewarded = false;
  // Seconds played; it stands still while the warning is up and once a rewarded video has ended.
  float elapsed = 0;
  float length = 0;      // rewarded: the video's length
  float closeDelay = 0;  // interstitial: seconds before it can be closed
  bool warning = false;
  bool ended = false;
  bool earned = false;
  // Read by simulatePlayer() alone, so that the simulated player asks to close early at most once
  // per ad.
  bool warnedOnce = false;
  Ref<Object> root;
};

AdScreens::AdScreens(AdsSystem& system) : system_(system) {}

AdScreens::~AdScreens() {
  // The screens go with the run's ad system; nothing is raised any more.
  if (session_) system_.engine().setAppPaused(false);
  session_.reset();
  // The banner strips and the full-screen root are children of the layer, so they go with it.
  // Their callbacks hold a pointer to this object or a weak one to a banner view, and the objects
  // must not outlive it.
  if (Object* l = layer_.get()) system_.engine().destroyImmediate(l);
}

// Makes the canvas again if the earlier one is gone, so callers should ask for it each time and
// not keep the pointer.
Object* AdScreens::layer() {
  if (Object* l = layer_.get()) return l;
  Engine& e = system_.engine();
  Object* l = e.createObject("AdLayer");
  auto* canvas = l->addComponent<ui::Canvas>();
  canvas->referenceResolution = {1280, 720};
  canvas->match = 0.5f;
  canvas->sortOrder = kLayerOrder;
  e.keepAcrossLoads(l);
  layer_.reset(l);
  return l;
}

// The session is filled before the screen is built, because the build picks its controls by format
// and the refresh reads the session's times. A null ad is refused just like a second ad.
bool AdScreens::showFullScreen(std::shared_ptr<FullScreenAd> ad) {
  if (session_ || !ad) return false;
  session_ = std::make_unique<Session>();
  Session& s = *session_;
  const HouseSettings& cfg = system_.network().settings();
  s.ad = std::move(ad);
  s.rewarded = s.ad->format() == AdFormat::Rewarded;
  s.length = s.rewarded ? cfg.rewardedLength : 0;
  s.closeDelay = s.rewarded ? 0 : cfg.interstitialCloseDelay;
  buildFullScreen(s);
  refreshFullScreen();
  // Like an app behind another screen on a phone: no game step until it closes.
  system_.engine().setAppPaused(true);
  return true;
}

// Builds the object tree that refreshFullScreen() later searches by name. Renaming "Close",
// "Countdown", "Progress/Fill", "Warning" or "Frame/Picture" here without changing the lookups
// there would leave that control without updates, and no error would show it.
void AdScreens::buildFullScreen(Session& s) {
  Object* root = child(layer(), s.rewarded ? "RewardedAd" : "InterstitialAd", fill());
  s.root.reset(root);
  paint(root, kBackdrop);  // takes every press meant for the game behind it
  auto* view = root->addComponent<AdView>();
  // The callback holds no session; each method checks session_ when it runs, so a press that comes
  // after the ad has closed does nothing.
  view->act = [this](const std::string& a) {
    if (a == "Close") pressClose();
    else if (a == "ConfirmClose") confirmClose();
    else if (a == "KeepWatching") keepWatching();
    else if (a == "Open") clickThrough();
  };
  // Escape / the back key asks to close, as a phone's back key does.
  root->addComponent<ui::BackAction>()->onBack.calls.push_back({Ref<Object>(root), "AdView", "Close", {}});

  // An ad without a creative still gets a full screen, with empty texts and "OPEN" on the button,
  // so that it can be closed.
  const LoadedCreative* c = s.ad->creative().get();
  const std::string title = c ? c->creative.title : "";
  const std::string body = c ? c->creative.body : "";
  const std::string cta = c ? c->creative.callToAction : "OPEN";

  Object* frame = child(root, "Frame", at({0.5f, 0.5f}, {0, 70}, {880, 440}));
  paint(frame, kCard, false);
  Object* picture = child(frame, "Picture", fill());
  paint(picture, kWhite, false)->preserveAspect = false;
  showPicture(picture, s.ad->picture());
  Object* badge = child(root, "Badge", at({0, 1}, {70, -40}, {84, 40}));
  paint(badge, kBadge, false);
  write(child(badge, "Caption", fill()), "AD", 22, kDark, true);
  write(child(root, "Title", at({0.5f, 0.5f}, {0, -190}, {1100, 56})), title, 40, kWhite, true);
  write(child(root, "Body", at({0.5f, 0.5f}, {0, -240}, {1100, 40})), body, 24, kDim);
  button(root, "Open", at({0.5f, 0.5f}, {0, -305}, {340, 64}), kAction, cta, 28, root, "Open");
  button(root, "Close", at({1, 1}, {-50, -40}, {64, 64}), kWhite, "X", 30, root, "Close");
  write(child(root, "Countdown", at({1, 1}, {-260, -40}, {360, 44})), "", 24, kWhite, false,
        ui::TextAlign::MiddleRight);
  if (s.rewarded) {
    Object* bar = child(root, "Progress", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 12}});
    paint(bar, {1, 1, 1, 0.15f}, false);
    Object* f = child(bar, "Fill", fill());
    auto* img = paint(f, kBadge, false);
    img->fillMethod = ui::FillMethod::Horizontal;
    img->setFillAmount(0);

    // The warning is created last among the root's children and painted to catch presses, to cover
    // the controls beneath it. Its back action answers KeepWatching, while a Close that arrives
    // during the question is ignored by pressClose().
    Object* warn = child(root, "Warning", fill());
    paint(warn, {0, 0, 0, 0.72f});
    warn->addComponent<ui::BackAction>()->onBack.calls.push_back({Ref<Object>(root), "AdView", "KeepWatching", {}});
    Object* card = child(warn, "Card", at({0.5f, 0.5f}, {0, 0}, {680, 320}));
    paint(card, kCard);
    write(child(card, "Title", at({0.5f, 1}, {0, -55}, {620, 60})), "Close the video?", 40, kBadge, true);
    write(child(card, "Body", at({0.5f, 0.5f}, {0, 20}, {620, 44})), "You will lose your reward.", 28, kWhite);
    button(card, "CloseVideo", at({0.5f, 0}, {-160, 70}, {280, 72}), kStop, "CLOSE VIDEO", 26, root,
           "ConfirmClose");
    button(card, "Resume", at({0.5f, 0}, {160, 70}, {280, 72}), kAction, "RESUME", 26, root, "KeepWatching");
    // Starts hidden; refreshFullScreen() switches it with the session's warning flag.
    warn->setActive(false);
  }
}

// Writes the whole visible state from the session, so it can be called at any time and as often as
// needed. Missing objects are skipped.
void AdScreens::refreshFullScreen() {
  if (!session_) return;
  Session& s = *session_;
  Object* root = s.root.get();
  if (!root) return;
  const State st = state();
  if (Object* close = root->find("Close")) {
    if (auto* b = close->getComponent<ui::Button>()) b->setInteractable(st.closable);
    if (auto* cap = textOf(close, "Caption")) {
      // Rounded up, so the count reaches 0 only when the wait is over: with a delay of 5 and 3.2
      // seconds played, 1.8 are left and the button shows 2.
      const int left = static_cast<int>(std::ceil(std::max(0.0f, s.closeDelay - s.elapsed)));
      cap->setText(!s.rewarded && !st.closable ? std::to_string(left) : "X");
    }
  }
  if (auto* cd = textOf(root, "Countdown")) {
    if (s.rewarded) {
      const int left = static_cast<int>(std::ceil(std::max(0.0f, s.length - s.elapsed)));
      cd->setText(s.ended ? "Reward granted" : "Reward in " + std::to_string(left) + " s");
    } else {
      cd->setText(st.closable ? "" : "You can close this ad soon");
    }
  }
  if (s.rewarded) {
    if (Object* f = root->find("Progress/Fill"))
      if (auto* img = f->getComponent<ui::Image>())
        img->setFillAmount(s.length > 0 ? std::min(1.0f, s.elapsed / s.length) : 1.0f);
    // The flag drives the panel, so pressClose() and keepWatching() only need to set it and
    // refresh.
    if (Object* w = root->find("Warning")) w->setActive(s.warning);
    // The creative moves while the video plays: a slow zoom and drift.
    if (Object* pic = root->find("Frame/Picture"))
      if (auto* r = pic->getComponent<ui::UiRect>()) {
        // The motion depends on the played time alone, so it freezes with the video while the
        // warning is up.
        const float t = s.elapsed;
        const float zoom = 1.0f + 0.08f * std::sin(t * 0.9f) + 0.04f * std::min(t, 5.0f) / 5.0f;
        ui::RectPlacement p = fill();
        // On stretched anchors the size is added to the parent's: a zoom of 1.05 makes the picture
        // 44 wider and 22 taller than the 880 by 440 frame.
        p.size = {880 * (zoom - 1), 440 * (zoom - 1)};
        p.position = {24 * std::sin(t * 0.6f), 10 * std::cos(t * 0.8f)};
        r->setPlacement(p);
      }
  }
}

AdScreens::State AdScreens::state() const {
  State st;
  if (!session_) return st;
  const Session& s = *session_;
  st.showing = true;
  st.rewarded = s.rewarded;
  st.elapsed = s.elapsed;
  st.length = s.length;
  // A rewarded video can always be asked to close, since the question protects the reward; an
  // interstitial has to wait out its delay. The small tolerance keeps rounding in the summed frame
  // times from costing one more frame.
  st.closable = s.rewarded || s.elapsed + 1e-6f >= s.closeDelay;
  st.warning = s.warning;
  st.ended = s.ended;
  return st;
}

// An interstitial past its delay or a video that has ended closes at once; an unfinished video
// only raises the question, and confirmClose() or keepWatching() settles it.
void AdScreens::pressClose() {
  if (!session_) return;
  Session& s = *session_;
  if (!state().closable || s.warning) return;
  if (s.rewarded && !s.ended) {
    s.warning = true;  // the video waits while the question is up
    s.warnedOnce = true;
    refreshFullScreen();
    return;
  }
  close(s.earned);
}

// Works only while the question is up, so a stray call cannot skip it.
void AdScreens::confirmClose() {
  if (!session_ || !session_->warning) return;
  close(false);
}

void AdScreens::keepWatching() {
  if (!session_ || !session_->warning) return;
  session_->warning = false;
  refreshFullScreen();
}

void AdScreens::clickThrough() {
  if (!session_) return;
  Session& s = *session_;
  const LoadedCreative* c = s.ad->creative().get();
  if (!c || s.warning) return;
  // The ad is told that the player left only when the address was really opened. The ad stays in
  // front either way.
  if (system_.openAddress(c->creative.address)) s.ad->screenLeftApplication();
}

// Needs a session. It is moved out first, so by the time screenClosed() runs, no ad is showing and
// the game is no longer paused, and another full-screen ad can be shown from there. The local
// pointer keeps the ad alive until the end.
void AdScreens::close(bool) {
  std::unique_ptr<Session> s = std::move(session_);
  if (Object* r = s->root.get()) system_.engine().destroy(r);
  system_.engine().setAppPaused(false);
  s->ad->screenClosed();
}

// Unlike close(), it may be called with nothing in front, and it then leaves the pause state
// alone.
void AdScreens::dismissFullScreen() {
  std::unique_ptr<Session> s = std::move(session_);
  if (!s) return;
  if (Object* r = s->root.get()) system_.engine().destroy(r);
  system_.engine().setAppPaused(false);
}

void AdScreens::update(float realDelta) {
  if (session_) {
    Session& s = *session_;
    if (!s.warning && !s.ended) s.elapsed += realDelta;
    // Setting ended stops the clock and closes this branch, so the reward is reported once per ad.
    // The elapsed time is cut back to the length, so an overlong frame does not show.
    if (s.rewarded && !s.ended && s.elapsed + 1e-6f >= s.length) {
      s.ended = true;
      s.earned = true;
      s.elapsed = s.length;
      s.ad->screenEarnedReward(system_.network().settings().reward);
    }
    refreshFullScreen();
    if (system_.options().simulatedPlayer) simulatePlayer();
  }
}

// Runs after the refresh in each frame and takes at most one step, so an early close needs two
// frames: one to ask and one to confirm. Interstitials close as soon as they can under every
// policy.
void AdScreens::simulatePlayer() {
  if (!session_) return;
  Session& s = *session_;
  const State st = state();
  const bool early = system_.options().policy == AdPolicy::CloseEarly;
  if (!s.rewarded) {
    if (st.closable) pressClose();
    return;
  }
  if (s.warning) {
    confirmClose();  // the player who asked to close means it
    return;
  }
  // An early closer waits one second or half the video, whichever is shorter: 1 second of a 30
  // second video, 0.6 of a 1.2 second one. That way the close always comes before the end.
  if (st.ended || (early && !s.warnedOnce && s.elapsed >= std::min(kEarlyCloseAfter, s.length * 0.5f)))
    pressClose();
}

// ---- banners -------------------------------------------------------------------

namespace {

ui::RectPlacement bannerPlacement(AdSize size, AdPosition pos) {
  Vec2 a{0.5f, 0.5f};
  switch (pos) {
    case AdPosition::Top: a = {0.5f, 1}; break;
    case AdPosition::Bottom: a = {0.5f, 0}; break;
    case AdPosition::TopLeft: a = {0, 1}; break;
    case AdPosition::TopRight: a = {1, 1}; break;
    case AdPosition::BottomLeft: a = {0, 0}; break;
    case AdPosition::BottomRight: a = {1, 0}; break;
    case AdPosition::Center: a = {0.5f, 0.5f}; break;
  }
  // A full-width strip takes only the vertical part of the position, so TopLeft and TopRight both
  // act as Top. Its height is 50 and its width follows the canvas.
  if (size.fullWidth) return {{0, a.y}, {1, a.y}, {0.5f, a.y}, {0, 0}, {0, 50}};
  return {a, a, a, {0, 0}, {static_cast<float>(size.width), static_cast<float>(size.height)}};
}

}  // namespace

// Showing a view again replaces its strip, so a new size, position or creative takes effect and a
// view never has two strips.
void AdScreens::showBanner(BannerView& view) {
  removeBanner(&view);
  Object* strip = child(layer(), "Banner" + std::to_string(++bannerSerial_),
                        bannerPlacement(view.size(), view.position()));
  paint(strip, kStrip);
  // The strip must not keep its view alive. The view has to be owned by a shared_ptr, or the lock
  // fails and clicks are lost.
  std::weak_ptr<BannerView> weak = view.weak_from_this();
  auto* v = strip->addComponent<AdView>();
  v->act = [weak](const std::string& a) {
    if (auto b = weak.lock(); b && a == "Open") b->screenClicked();
  };
  strip->addComponent<ui::Button>()->onClick.calls.push_back({Ref<Object>(strip), "AdView", "Open", {}});

  const LoadedCreative* c = view.creative().get();
  const std::string title = c ? c->creative.title : "";
  const std::string cta = c ? c->creative.callToAction : "OPEN";
  const float h = view.size().fullWidth ? 50.0f : static_cast<float>(view.size().height);
  const float w = view.size().fullWidth ? 0.0f : static_cast<float>(view.size().width);
  // Full-width strips have height 50 and never come here, so w is not 0 in this branch. At 300 by
  // 250 the action spans 25 to 59 from the bottom and the title starts at 65.
  if (h >= 150) {
    // A rectangle: the picture on top, the title and the call to action below.
    Object* pic = child(strip, "Picture", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -6}, {-12, h * 0.58f}});
    paint(pic, kWhite, false);
    showPicture(pic, view.picture());
    write(child(strip, "Title", {{0, 0}, {1, 0}, {0.5f, 0}, {0, h * 0.26f}, {-16, 36}}), title, 22, kWhite, true);
    Object* b = child(strip, "Action", at({0.5f, 0}, {0, h * 0.1f}, {w * 0.6f, 34}));
    paint(b, kAction, false);
    write(child(b, "Caption", fill()), cta, 20, kWhite, true);
  } else {
    // The picture, the title on one line, the call to action at the end.
    const float picW = h * 1.5f, actionW = std::clamp(h * 2, 96.0f, 160.0f);
    Object* pic = child(strip, "Picture", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {picW, 0}});
    paint(pic, kWhite, false);
    showPicture(pic, view.picture());
    Object* t = child(strip, "Title", {{0, 0}, {1, 1}, {0, 0.5f}, {picW + 8, 0}, {-(picW + 8 + actionW + 12), 0}});
    write(t, title, std::min(28.0f, h * 0.38f), kWhite, true, ui::TextAlign::MiddleLeft)->wrap = false;
    Object* b = child(strip, "Action", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-6, 0}, {actionW, h - 12}});
    paint(b, kAction, false);
    write(child(b, "Caption", fill()), cta, 18, kWhite, true)->wrap = false;
  }
  banners_[&view].reset(strip);
  // Applies the view's displayed state at once, so a banner loaded while hidden does not appear.
  refreshBanner(view);
}

void AdScreens::refreshBanner(BannerView& view) {
  auto it = banners_.find(&view);
  if (it == banners_.end()) return;
  if (Object* o = it->second.get()) o->setActive(view.displayed());
}

// The view's address serves only as a key and is never followed here. An unknown or already
// removed view is ignored.
void AdScreens::removeBanner(const BannerView* view) {
  auto it = banners_.find(view);
  if (it == banners_.end()) return;
  if (Object* o = it->second.get()) system_.engine().destroyImmediate(o);
  banners_.erase(it);
}

Object* AdScreens::bannerObject(const BannerView* view) const {
  auto it = banners_.find(view);
  return it == banners_.end() ? nullptr : it->second.get();
}

}  // namespace sl::ads
