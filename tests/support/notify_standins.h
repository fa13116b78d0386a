#pragma once
// Stand-ins for what the notification scheduler delivers to: a desktop
// notifier that records what it was asked to show, and a user service
// manager made of stand-in `systemd-run` and `systemctl` programs put first
// on PATH, which record every call's argument vector (NUL-separated, so any
// byte of a title or body comes back as it was passed).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/notify/desktop_notifier.h"
#include "platform/notify/notification_delivery.h"

namespace sl::test {

struct RecordingNotifier : sl::DesktopNotifier {
  std::vector<sl::DesktopNotice> shown;
  int closeAllCalls = 0;
  std::string failWith;  // set: every show fails with this reason
  bool show(const sl::DesktopNotice& n, std::string& error) override {
    if (!failWith.empty()) {
      error = failWith;
      return false;
    }
    shown.push_back(n);
    return true;
  }
  void closeAll() override { ++closeAllCalls; }
};

// Installs a recording notifier as the process's desktop notifier.
inline RecordingNotifier* installRecordingNotifier() {
  auto n = std::make_unique<RecordingNotifier>();
  RecordingNotifier* raw = n.get();
  sl::NotificationDelivery::useDesktopNotifier(std::move(n));
  return raw;
}

class StandInServiceManager {
 public:
  // `state` is what `systemctl --user is-system-running` answers.
  explicit StandInServiceManager(const std::string& state = "running") {
    dir_ = std::filesystem::temp_directory_path() / ("sl-service-manager-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(++made()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    record_ = dir_ / "calls";
    const std::string script =
        "#!/bin/sh\n"
        "name=$(basename \"$0\")\n"
        "if [ \"$name\" = systemctl ] && [ \"$2\" = is-system-running ]; then echo '" + state + "'; exit 0; fi\n"
        "printf '\\001call\\000' >> '" + record_.string() + "'\n"
        "printf '%s\\000' \"$name\" \"$@\" >> '" + record_.string() + "'\n";
    for (const char* name : {"systemd-run", "systemctl"}) {
      std::ofstream(dir_ / name) << script;
      std::filesystem::permissions(dir_ / name, std::filesystem::perms::owner_all);
    }
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    ::setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
  }
  ~StandInServiceManager() {
    ::setenv("PATH", oldPath_.c_str(), 1);
    std::filesystem::remove_all(dir_);
  }
  StandInServiceManager(const StandInServiceManager&) = delete;
  StandInServiceManager& operator=(const StandInServiceManager&) = delete;

  // Every recorded call: the program's name, then its arguments. Waits for
  // the hand-offs queued so far.
  std::vector<std::vector<std::string>> calls() const {
    if (auto* m = sl::NotificationDelivery::serviceManager()) m->flush();
    std::ifstream in(record_, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::vector<std::string>> out;
    std::size_t at = 0;
    while (at < all.size()) {
      std::size_t end = all.find('\0', at);
      if (end == std::string::npos) break;
      std::string arg = all.substr(at, end - at);
      at = end + 1;
      if (arg == "\001call") out.emplace_back();
      else if (!out.empty()) out.back().push_back(arg);
    }
    return out;
  }
  std::vector<std::vector<std::string>> calls(const std::string& program) const {
    std::vector<std::vector<std::string>> out;
    for (auto& c : calls())
      if (!c.empty() && c[0] == program) out.push_back(c);
    return out;
  }
  void clear() {
    if (auto* m = sl::NotificationDelivery::serviceManager()) m->flush();
    std::filesystem::remove(record_);
  }

 private:
  static int& made() {
    static int n = 0;
    return n;
  }
  std::filesystem::path dir_, record_;
  std::string oldPath_;
};

// The value after `flag` in an argument vector ("" when absent).
inline std::string argAfter(const std::vector<std::string>& argv, const std::string& flag) {
  for (std::size_t i = 0; i + 1 < argv.size(); ++i)
    if (argv[i] == flag) return argv[i + 1];
  return "";
}

// The argument that starts with `prefix`, without the prefix ("" when absent).
inline std::string argWithPrefix(const std::vector<std::string>& argv, const std::string& prefix) {
  for (const auto& a : argv)
    if (a.rfind(prefix, 0) == 0) return a.substr(prefix.size());
  return "";
}

}  // namespace sl::test
