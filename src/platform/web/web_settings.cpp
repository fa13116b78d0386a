/*
 * Holds the one set of request limits for the process: the defaults until load() or set() replaces
 * them. load() changes a copy and stores it only after each key has passed, so one bad value
 * leaves all the earlier limits in force.
 */
#include "platform/web/web_settings.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace sl {

namespace {
WebSettings& slot() {
  static WebSettings s;
  return s;
}
}  // namespace

const WebSettings& WebSettings::current() { return slot(); }
void WebSettings::set(const WebSettings& s) { slot() = s; }

bool WebSettings::load(const std::filesystem::path& contentRoot) {
  const auto path = contentRoot / "settings" / "web.json";
  std::ifstream in(path);
  if (!in) return true;
  auto j = nlohmann::json::parse(in, nullptr, false);
  const std::string where = "web settings " + path.string() + ": ";
  if (!j.is_object()) {
    Log::error(where + "not a JSON object; the earlier limits stay");
    return false;
  }
  WebSettings s = slot();
  // Reads one limit into the copy. An absent key passes and keeps its current value; 0, -5, 2.5 or
  // a quoted "5000" is refused and logged.
  auto positive = [&](const char* key, auto& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number_integer() || it->template get<long long>() <= 0) {
      Log::error(where + key + " must be a positive whole number; the earlier limits stay");
      return false;
    }
    out = static_cast<std::remove_reference_t<decltype(out)>>(it->template get<long long>());
    return true;
  };
  if (!positive("connectTimeoutMs", s.connectTimeoutMs) || !positive("totalTimeoutMs", s.totalTimeoutMs) ||
      !positive("maxBodyBytes", s.maxBodyBytes))
    return false;
  slot() = s;
  return true;
}

}  // namespace sl
