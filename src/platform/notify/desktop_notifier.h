#pragma once
// Showing a notification on the desktop now: the desktop's notification
// service over the session bus (libnotify), or a stand-in tests install.
#include <memory>
#include <string>

namespace sl {

enum class NotificationUrgency { Low = 0, Normal = 1, Critical = 2 };

struct DesktopNotice {
  int id = 0;                 // showing the same id again replaces the one on screen
  std::string title;
  std::string body;
  std::string iconPath;       // small icon, a picture file ("" none)
  std::string imagePath;      // large picture shown in the bubble ("" none)
  NotificationUrgency urgency = NotificationUrgency::Normal;
};

const char* urgencyName(NotificationUrgency u);

class DesktopNotifier {
 public:
  virtual ~DesktopNotifier() = default;
  // False with `error` set when the service did not take the notification.
  virtual bool show(const DesktopNotice& notice, std::string& error) = 0;
  // Closes every notification this process showed that is still on screen.
  virtual void closeAll() = 0;
};

// The desktop's notification service through libnotify, under `appName`.
std::unique_ptr<DesktopNotifier> makeLibnotifyNotifier(const std::string& appName);

}  // namespace sl
