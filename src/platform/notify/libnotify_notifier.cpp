// Desktop notifications through libnotify. Every call is a synchronous call
// on the session bus; without a bus show() fails at once with the reason.
#include <libnotify/notify.h>

#include <map>

#include "platform/notify/desktop_notifier.h"
#include "platform/syslib/libraries.h"

namespace sl {
namespace {

std::string fileUri(const std::string& path) {
  if (path.empty()) return "";
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  std::string out = uri ? uri : "";
  g_free(uri);
  return out;
}

// libnotify learns from bus signals on GLib's default main context who owns
// the service's name and which notifications were closed. Nothing else runs
// that context, so it is drained before each call: without it, a service
// that restarted while the game runs would still be called at its old,
// dead address and every later notification would fail.
void drainBusSignals() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

NotifyUrgency toLibnotify(NotificationUrgency u) {
  switch (u) {
    case NotificationUrgency::Low: return NOTIFY_URGENCY_LOW;
    case NotificationUrgency::Critical: return NOTIFY_URGENCY_CRITICAL;
    default: return NOTIFY_URGENCY_NORMAL;
  }
}

class LibnotifyNotifier : public DesktopNotifier {
 public:
  // The library is set up at the first notification, so a run that shows
  // none never loads it.
  explicit LibnotifyNotifier(const std::string& appName) : appName_(appName) {}
  ~LibnotifyNotifier() override {
    for (auto& [id, n] : shown_) g_object_unref(n);
  }

  bool show(const DesktopNotice& notice, std::string& error) override {
    if (std::string why; !notifyLibrary().available(why)) {
      error = why;
      return false;
    }
    if (!notify_is_initted()) notify_init(appName_.c_str());
    drainBusSignals();
    const std::string icon = fileUri(notice.iconPath);
    NotifyNotification* n = nullptr;
    if (auto it = shown_.find(notice.id); it != shown_.end()) {
      // The same id again: the bubble on screen is replaced, not doubled.
      n = it->second;
      notify_notification_clear_hints(n);
      notify_notification_update(n, notice.title.c_str(), notice.body.c_str(), icon.empty() ? nullptr : icon.c_str());
    } else {
      n = notify_notification_new(notice.title.c_str(), notice.body.c_str(), icon.empty() ? nullptr : icon.c_str());
    }
    notify_notification_set_urgency(n, toLibnotify(notice.urgency));
    const std::string image = fileUri(notice.imagePath);
    if (!image.empty()) notify_notification_set_hint(n, "image-path", g_variant_new_string(image.c_str()));
    GError* err = nullptr;
    const bool ok = notify_notification_show(n, &err);
    if (!ok) {
      error = err ? err->message : "the notification service did not answer";
      g_clear_error(&err);
    }
    if (!shown_.count(notice.id)) {
      if (ok) shown_[notice.id] = n;
      else g_object_unref(n);
    }
    return ok;
  }

  void closeAll() override {
    if (shown_.empty()) return;  // nothing of this run is on the screen
    drainBusSignals();
    for (auto& [id, n] : shown_) {
      notify_notification_close(n, nullptr);
      g_object_unref(n);
    }
    shown_.clear();
  }

 private:
  std::string appName_;
  std::map<int, NotifyNotification*> shown_;
};

}  // namespace

const char* urgencyName(NotificationUrgency u) {
  switch (u) {
    case NotificationUrgency::Low: return "low";
    case NotificationUrgency::Critical: return "critical";
    default: return "normal";
  }
}

std::unique_ptr<DesktopNotifier> makeLibnotifyNotifier(const std::string& appName) {
  return std::make_unique<LibnotifyNotifier>(appName);
}

}  // namespace sl
