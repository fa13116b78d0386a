#pragma once
// How the process delivers notifications: to the desktop's notification
// service while the game runs, and (when a user service manager answers)
// handed to that manager as timers for the time the game is closed. The
// executable starts it once; until then a run delivers to the desktop only.
//
// A handed-off timer runs the game's own delivery mode,
//   EXECUTABLE --deliver-notification --profile DIR --id N --due UTC-ISO
//              --app-name NAME --urgency low|normal|critical
//              [--icon FILE] [--image FILE] --title TITLE --body BODY
// which shows the notification only when the profile still holds it pending
// under that id and due time, and only when no running game holds the
// profile (a running game delivers its notifications itself).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/notify/desktop_notifier.h"
#include "platform/notify/notification.h"
#include "platform/notify/service_manager.h"

namespace sl {

class PrefStore;

struct NotificationDeliveryConfig {
  std::string appName;               // shown by the notification service
  std::string appId;                 // names the service manager's units
  std::filesystem::path iconDir;     // icons by name: <iconDir>/<name>.png
  std::filesystem::path profileDir;  // the profile whose notifications these are
  std::filesystem::path executable;  // run by the timers ("" hands nothing off)
};

class NotificationDelivery {
 public:
  // Probes the user service manager (on a thread: starting does not wait for
  // the answer) and logs once which delivery this run has, when it is known.
  static void start(NotificationDeliveryConfig config);
  // Sets the configuration without probing (no service manager then).
  static void configure(NotificationDeliveryConfig config);
  // Runs the queued hand-offs and ends the service manager's worker.
  static void stop();
  static const NotificationDeliveryConfig& config();

  // The desktop notifier (libnotify unless one was installed).
  static DesktopNotifier& desktop();
  static void useDesktopNotifier(std::unique_ptr<DesktopNotifier> notifier);
  // The user service manager, or nullptr when none answered at start; waits
  // for the probe's answer.
  static UserServiceManager* serviceManager();
  // Where hand-offs go without waiting: the service manager, also while the
  // probe has not answered yet (what it is given meanwhile waits for the
  // answer, and is dropped when none came); nullptr once none answered.
  static UserServiceManager* handoffs();

  // The picture file of an icon name, "" when there is none.
  static std::string iconPath(const std::string& name);
  static NotificationUrgency urgencyOf(const NotificationChannel* channel);

  // Unit names: "<app id>-notification-<profile key>-<id>", and the pattern
  // matching every unit of this profile.
  static std::string unitName(int id);
  static std::string unitPattern();
  // The hand-off of a pending notification to the service manager.
  static TimerHandoff handoffFor(const Notification& n, NotificationUrgency urgency);

  // The pending notifications of a profile as JSON: id, channel, title,
  // body and due (UTC, ISO 8601), earliest first.
  static nlohmann::json pendingJson(PrefStore& profile);
};

// The `--deliver-notification` mode (arguments after it). Returns the exit status.
int runHandedOffDelivery(const std::vector<std::string>& args);
// Adds the `notifications` command to the automation console.
void registerNotificationCommands();

}  // namespace sl
