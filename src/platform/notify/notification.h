#pragma once
// The records of the local-notification scheduler: the channels a game
// registers (what the system shows in its notification settings and how a
// channel's notifications behave) and one notification to deliver at a time.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace sl {

using TimePoint = std::chrono::system_clock::time_point;

enum class NotificationImportance { None = 0, Low = 1, Default = 2, High = 3 };
// Pop-up: shown as a bubble over the desktop; Standard: only listed in the
// notification centre (delivered as a low-urgency notice).
enum class NotificationStyle { Standard = 0, PopUp = 1 };
// What a locked screen may show: everything, the channel only, nothing.
enum class LockScreenPrivacy { Public = 0, Private = 1, Secret = 2 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  bool showsBadge = true;
  bool lights = false;
  bool vibrates = false;
  // Milliseconds, alternating wait and vibrate, starting with a wait.
  std::vector<long long> vibrationPattern;
  NotificationImportance importance = NotificationImportance::Default;
  NotificationStyle style = NotificationStyle::PopUp;
  LockScreenPrivacy lockScreenPrivacy = LockScreenPrivacy::Public;
};

// One notification: `group` names the channel it goes through; the icons are
// names of pictures in the content's icons/ folder.
struct Notification {
  int id = 0;
  std::string title;
  std::string body;
  std::string group;
  TimePoint deliveryTime{};
  std::string smallIcon;
  std::string largeIcon;
  std::optional<int> badgeNumber;
};

// A notification the scheduler holds until its delivery time; `reschedule`
// hands it to the user's service manager again at the next initialisation
// (a restarted session forgets the timers it was handed).
struct StoredNotification {
  Notification notification;
  bool reschedule = false;
};

}  // namespace sl
