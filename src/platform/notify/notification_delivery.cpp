/*
 * Holds the process's notification setup in one static state and carries notifications across to a
 * later process. start() stores the configuration and launches the service manager's probe, whose
 * answer is settled by whichever accessor or stop() comes first. handoffFor() packs a pending
 * notification into a command line, and runHandedOffDelivery() unpacks it when the timer fires.
 * That run checks the profile's store before showing anything and removes the entry once it is
 * shown.
 */
#include "platform/notify/notification_delivery.h"

#include <cstdio>
#include <iostream>

#include "platform/app/console.h"
#include "platform/core/log.h"
#include "platform/notify/pending_store.h"
#include "platform/notify/time_text.h"
#include "platform/prefs/pref_store.h"

namespace sl {
namespace {

// While probing is true, serviceManager is set; settleProbe() relies on this and uses the pointer
// unchecked.
struct State {
  NotificationDeliveryConfig config;
  std::unique_ptr<DesktopNotifier> desktop;
  std::unique_ptr<UserServiceManager> serviceManager;
  bool probing = false;  // serviceManager has not answered its probe yet
};

State& state() {
  static State s;
  return s;
}

// Unit names take letters, digits and ":_.-"; anything else becomes '_'.
std::string unitSafe(std::string_view s) {
  std::string out;
  // Looks at the first 64 bytes only, one byte at a time: "My Game!" becomes "My_Game_", and a
  // multi-byte UTF-8 character becomes several underscores.
  for (char c : s.substr(0, 64)) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    out += ok ? c : '_';
  }
  return out.empty() ? "app" : out;
}

// A short stable key of the profile directory (FNV-1a of its full path).
std::string profileKey(const std::filesystem::path& dir) {
  std::error_code ec;
  // Resolving links and dots gives different spellings of one directory the same key. If that
  // fails, the path is hashed as given.
  std::filesystem::path full = dir.empty() ? dir : std::filesystem::weakly_canonical(std::filesystem::absolute(dir), ec);
  if (ec) full = dir;
  // The key is part of the unit names, so a change to this hash would stop unitName() and
  // unitPattern() from matching timers handed over earlier. The multiplication wraps at 64 bits by
  // design of FNV-1a.
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : full.string()) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

void logDeliveryMode(bool handedOff, const std::string& why) {
  if (handedOff)
    Log::info("notifications: shown through the desktop notification service while the game runs, and handed to "
              "the user service manager for the time it is closed");
  else
    Log::info("notifications: shown through the desktop notification service while the game runs only (" + why +
              ")");
}

// Takes the probe's answer (waiting for it, or only when it is there) and
// logs which delivery this run has.
void settleProbe(State& s, bool wait) {
  if (!s.probing) return;
  if (!wait && !s.serviceManager->probed()) return;
  // Cleared before anything else, so the answer is taken and the mode logged once per start().
  s.probing = false;
  std::string why;
  const bool up = s.serviceManager->waitForProbe(why);
  // From here on serviceManager() and handoffs() both return nullptr.
  if (!up) s.serviceManager.reset();
  logDeliveryMode(up, why);
}

}  // namespace

void NotificationDelivery::configure(NotificationDeliveryConfig config) {
  State& s = state();
  s.config = std::move(config);
  // The desktop notifier is left alone, so one installed through useDesktopNotifier() survives a
  // new configuration.
  s.serviceManager.reset();
  s.probing = false;
}

void NotificationDelivery::start(NotificationDeliveryConfig config) {
  configure(std::move(config));
  State& s = state();
  // Reads the stored copy, since the parameter was moved from above. Without a program to run
  // there is nothing a timer could start, so no probe is made.
  if (s.config.executable.empty()) {
    logDeliveryMode(false, "the game's own program is not known");
    return;
  }
  // The probe runs a program and waits for it; the run goes on meanwhile.
  s.serviceManager = std::make_unique<UserServiceManager>(UserServiceManager::ProbeFirst{});
  s.probing = true;
}

void NotificationDelivery::stop() {
  State& s = state();
  // Waits for the answer, so even a very short run logs its delivery mode before the manager is
  // dropped.
  settleProbe(s, true);
  s.serviceManager.reset();
}

const NotificationDeliveryConfig& NotificationDelivery::config() { return state().config; }

DesktopNotifier& NotificationDelivery::desktop() {
  State& s = state();
  // Created on first use with the application name of that moment; a later configure() does not
  // rename it.
  if (!s.desktop) s.desktop = makeLibnotifyNotifier(s.config.appName.empty() ? "game" : s.config.appName);
  return *s.desktop;
}

void NotificationDelivery::useDesktopNotifier(std::unique_ptr<DesktopNotifier> notifier) {
  state().desktop = std::move(notifier);
}

UserServiceManager* NotificationDelivery::serviceManager() {
  State& s = state();
  settleProbe(s, true);
  return s.serviceManager.get();
}

UserServiceManager* NotificationDelivery::handoffs() {
  State& s = state();
  // Does not wait: during the probe the manager is returned unsettled, and callers can already
  // queue work on it.
  settleProbe(s, false);
  return s.serviceManager.get();
}

std::string NotificationDelivery::iconPath(const std::string& name) {
  // Names with a slash or ".." yield no icon, which keeps the lookup to plain file names directly
  // in iconDir.
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return "";
  const auto& dir = state().config.iconDir;
  if (dir.empty()) return "";
  std::error_code ec;
  // Made absolute because handoffFor() puts the path into a command that may run from another
  // working directory.
  std::filesystem::path p = std::filesystem::absolute(dir / (name + ".png"), ec);
  if (ec || !std::filesystem::is_regular_file(p, ec)) return "";
  return p.string();
}

NotificationUrgency NotificationDelivery::urgencyOf(const NotificationChannel* c) {
  if (!c) return NotificationUrgency::Normal;
  // The order matters: High gives Critical even with the Standard style, while Default with
  // Standard gives Low and Default with PopUp gives Normal.
  if (c->importance == NotificationImportance::High) return NotificationUrgency::Critical;
  if (c->importance <= NotificationImportance::Low || c->style == NotificationStyle::Standard)
    return NotificationUrgency::Low;
  return NotificationUrgency::Normal;
}

std::string NotificationDelivery::unitName(int id) {
  const auto& c = state().config;
  // An appId of "my game" and id 7 give "my_game-notification-", the 16 hex digits of the profile
  // key, then "-7". The prefix must stay identical to the one in unitPattern().
  return unitSafe(c.appId) + "-notification-" + profileKey(c.profileDir) + "-" + std::to_string(id);
}

std::string NotificationDelivery::unitPattern() {
  const auto& c = state().config;
  return unitSafe(c.appId) + "-notification-" + profileKey(c.profileDir) + "-*";
}

TimerHandoff NotificationDelivery::handoffFor(const Notification& n, NotificationUrgency urgency) {
  const auto& c = state().config;
  TimerHandoff h;
  h.unit = unitName(n.id);
  h.description = "Notification " + std::to_string(n.id) + " of " + (c.appName.empty() ? c.appId : c.appName);
  h.due = n.deliveryTime;
  // Flags and values alternate, as runHandedOffDelivery() expects; a flag it does not know makes
  // it exit with status 2, so both lists must change together.
  h.command = {c.executable.string(),
               "--deliver-notification",
               "--profile",
               std::filesystem::absolute(c.profileDir).string(),
               "--id",
               std::to_string(n.id),
               "--due",
               utcIsoText(n.deliveryTime),
               "--app-name",
               c.appName,
               "--urgency",
               urgencyName(urgency)};
  if (auto icon = iconPath(n.smallIcon); !icon.empty()) h.command.insert(h.command.end(), {"--icon", icon});
  if (auto image = iconPath(n.largeIcon); !image.empty()) h.command.insert(h.command.end(), {"--image", image});
  // Passed even when empty, because the receiving side requires both flags to be present but
  // accepts empty text.
  h.command.insert(h.command.end(), {"--title", n.title, "--body", n.body});
  return h;
}

nlohmann::json NotificationDelivery::pendingJson(PrefStore& profile) {
  nlohmann::json out = nlohmann::json::array();
  PendingNotificationStore store(profile);
  for (const StoredNotification& s : store.all()) {
    const Notification& n = s.notification;
    out.push_back({{"id", n.id},
                   {"channel", n.group},
                   {"title", n.title},
                   {"body", n.body},
                   {"due", utcIsoText(n.deliveryTime)}});
  }
  return out;
}

void registerNotificationCommands() {
  Console::addCommand("notifications", [](std::string_view args) {
    if (!args.empty()) throw std::invalid_argument("notifications takes no arguments");
    return NotificationDelivery::pendingJson(Prefs::store());
  });
}

// ---- the delivery mode of a handed-off timer ---------------------------------

int runHandedOffDelivery(const std::vector<std::string>& args) {
  // Returns 2 for unusable arguments, 1 when showing failed, and 0 both when the notification was
  // shown and when it was left alone.
  std::string profileDir, id, due, appName, urgency = "normal", icon, image, title, body;
  bool haveTitle = false, haveBody = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (i + 1 >= args.size()) {
      std::cerr << "stuntline: " << a << " needs a value\n";
      return 2;
    }
    // The next argument is taken as the value whatever it looks like, so a title such as "--body"
    // arrives as text.
    const std::string& v = args[++i];
    if (a == "--profile") profileDir = v;
    else if (a == "--id") id = v;
    else if (a == "--due") due = v;
    else if (a == "--app-name") appName = v;
    else if (a == "--urgency") urgency = v;
    else if (a == "--icon") icon = v;
    else if (a == "--image") image = v;
    else if (a == "--title") title = v, haveTitle = true;
    else if (a == "--body") body = v, haveBody = true;
    else {
      std::cerr << "stuntline: unknown argument '" << a << "' for --deliver-notification\n";
      return 2;
    }
  }
  int nid = 0;
  auto dueTime = parseUtcIso(due);
  if (profileDir.empty() || !haveTitle || !haveBody || !dueTime || std::sscanf(id.c_str(), "%d", &nid) != 1) {
    std::cerr << "stuntline: --deliver-notification needs --profile, --id, --due (UTC ISO 8601), --title and --body\n";
    return 2;
  }
  // A profile that is gone holds nothing (and opening would make it anew).
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::path(profileDir) / PrefStore::kFileName, ec)) {
    std::cerr << "stuntline: notification " << nid << " is no longer pending (no profile at " << profileDir << ")\n";
    return 0;
  }
  std::string error;
  auto profile = PrefStore::open(profileDir, error);
  if (!profile) {
    // A running game holds its profile and shows its notifications itself.
    std::cerr << "stuntline: notification " << nid << " left to the game: " << error << "\n";
    return 0;
  }
  PendingNotificationStore store(*profile);
  auto pending = store.find(nid);
  // The due time must match as well as the id. If notification 7 moves from 10:00 to 11:00, the
  // old timer finds 11:00 in the store and shows nothing.
  if (!pending || unixMillis(pending->notification.deliveryTime) != unixMillis(*dueTime)) {
    std::cerr << "stuntline: notification " << nid << " is no longer pending\n";
    return 0;
  }
  // Must precede desktop(), which takes the application name from the configuration when it
  // creates the notifier.
  NotificationDelivery::configure({appName, "", "", profileDir, ""});
  DesktopNotice notice;
  notice.id = nid;
  notice.title = title;
  notice.body = body;
  notice.iconPath = icon;
  notice.imagePath = image;
  // Reverses urgencyName(); other text counts as normal.
  notice.urgency = urgency == "low" ? NotificationUrgency::Low
                   : urgency == "critical" ? NotificationUrgency::Critical
                                           : NotificationUrgency::Normal;
  if (!NotificationDelivery::desktop().show(notice, error)) {
    std::cerr << "stuntline: notification " << nid << " not shown: " << error << "\n";
    return 1;
  }
  // Removed only after it was shown, so a failed attempt leaves the entry pending in the profile.
  store.remove(nid);
  return 0;
}

}  // namespace sl
