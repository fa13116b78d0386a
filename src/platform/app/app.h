#pragma once
// Application services: the game's identifier and version (from
// content/settings/app.json), quit, opening an address with the system,
// internet reachability and the current UTC time.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

struct AppSettings {
  std::string identifier;
  std::string name;  // what the desktop shows as the application's name
  std::string version;
  std::string platform = "Linux";
  // The store's web details page; the application id is appended.
  std::string storeDetailsPage;
};

class App {
 public:
  // Reads <contentRoot>/settings/app.json. On error logs it, keeps the
  // earlier settings and returns false.
  static bool loadSettings(const std::filesystem::path& contentRoot);
  static const AppSettings& settings();
  static void setSettings(AppSettings s);
  static const std::string& identifier() { return settings().identifier; }
  static const std::string& name() { return settings().name; }
  static const std::string& version() { return settings().version; }
  static const std::string& platform() { return settings().platform; }

  // The running executable's file: the system's own record of it, else
  // `argv0` made absolute.
  static std::filesystem::path executablePath(const char* argv0);

  // Asks the running game to end after the current frame.
  static void quit();
  static bool quitRequested();
  // What quit does besides raising the flag (main points it at the engine).
  static void setQuitHandler(std::function<void()> fn);

  // Opens an http, https or market address with the system's opener. A
  // market details address ("market://details?id=APP") opens the store's web
  // details page instead. Anything else is refused with a log line. The
  // opener is started with an argument vector, never through a shell.
  static bool openAddress(std::string_view address);
  // The address openAddress would hand to the opener, or nullopt (with the
  // reason) when it would refuse it.
  static std::optional<std::string> resolveAddress(std::string_view address, std::string& why);
  // The program that opens addresses (default "xdg-open", looked up in PATH).
  static void setOpenerProgram(std::string program);
  // Replaces starting the opener (tests): receives the argument vector.
  static void setOpener(std::function<bool(const std::vector<std::string>& argv)> fn);

  // Reachable when a network interface other than loopback is up and has an
  // address. --offline forces it false; tests may force either answer.
  static bool internetReachable();
  static void setOffline(bool offline);
  static void setReachabilityOverride(std::optional<bool> reachable);

  // The current UTC time (tests may pin it).
  static std::chrono::system_clock::time_point utcNow();
  static std::int64_t unixSeconds();
  static void setUtcOverride(std::optional<std::chrono::system_clock::time_point> t);
};

}  // namespace sl
