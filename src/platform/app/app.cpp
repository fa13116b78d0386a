/*
 * Keeps the application's process-wide state and answers questions about it: settings, quit
 * request, reachability and UTC time. The static methods share one State object and take no lock.
 * Overrides set by the caller are looked at before the system is asked.
 */
#include "platform/app/app.h"

#include <fstream>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace sl {
namespace {

struct State {
  AppSettings settings;
  bool quit = false;
  std::function<void()> quitHandler;
  bool offline = false;
  std::optional<bool> reachableOverride;
  std::optional<std::chrono::system_clock::time_point> utcOverride;
};

// Built on first use, so it is ready even for a call made while other globals are still being
// constructed.
State& state() {
  static State s;
  return s;
}

}  // namespace

bool App::loadSettings(const std::filesystem::path& contentRoot) {
  const auto file = contentRoot / "settings" / "app.json";
  std::ifstream in(file);
  if (!in) {
    Log::error("app settings: cannot read " + file.string());
    return false;
  }
  // With exceptions turned off, malformed text gives a discarded value, which is not an object
  // either, so one test covers both cases.
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) {
    Log::error("app settings: " + file.string() + " is not a JSON object");
    return false;
  }
  // Works on a copy, so a wrongly typed key halfway through leaves the live settings untouched. A
  // key that is absent keeps its earlier value.
  AppSettings s = state().settings;
  for (auto [key, slot] : {std::pair{"identifier", &s.identifier}, std::pair{"name", &s.name},
                           std::pair{"version", &s.version},
                           std::pair{"platform", &s.platform}, std::pair{"storeDetailsPage", &s.storeDetailsPage}}) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    if (!it->is_string()) {
      Log::error(std::string("app settings: \"") + key + "\" in " + file.string() + " is not a string");
      return false;
    }
    *slot = it->get<std::string>();
  }
  state().settings = std::move(s);
  return true;
}

const AppSettings& App::settings() { return state().settings; }
void App::setSettings(AppSettings s) { state().settings = std::move(s); }

std::filesystem::path App::executablePath(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  return std::filesystem::absolute(argv0 ? argv0 : "", ec);
}

void App::quit() {
  // Raised before the handler runs, so a handler that asks quitRequested already sees true.
  state().quit = true;
  if (state().quitHandler) state().quitHandler();
}
bool App::quitRequested() { return state().quit; }
void App::setQuitHandler(std::function<void()> fn) {
  state().quitHandler = std::move(fn);
  // Installing a handler also withdraws any earlier quit request.
  state().quit = false;
}

bool App::internetReachable() {
  const State& s = state();
  // Offline is tested first and so beats an override of true.
  if (s.offline) return false;
  if (s.reachableOverride) return *s.reachableOverride;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // getifaddrs may list an interface with a null address, which must be skipped before its
    // family is read.
    if (!a->ifa_addr) continue;
    const int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = a->ifa_flags;
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
}

void App::setOffline(bool offline) { state().offline = offline; }
void App::setReachabilityOverride(std::optional<bool> reachable) { state().reachableOverride = reachable; }

std::chrono::system_clock::time_point App::utcNow() {
  if (state().utcOverride) return *state().utcOverride;
  return std::chrono::system_clock::now();
}

// Goes through utcNow, so a pinned time shows here too.
std::int64_t App::unixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(utcNow().time_since_epoch()).count();
}

void App::setUtcOverride(std::optional<std::chrono::system_clock::time_point> t) { state().utcOverride = t; }

}  // namespace sl
