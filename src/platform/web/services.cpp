/*
 * Keeps one base address for the process and builds full addresses from it. load() takes the base
 * out of the settings file and passes it to setBase(), which checks it and is the one place that
 * writes the stored string. address() reads that string on each call, so a new base affects only
 * later calls.
 */
#include "platform/web/services.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/web/web_request.h"

namespace sl {

namespace {
std::string& slot() {
  static std::string base;
  return base;
}
}  // namespace

bool Services::isWebAddress(std::string_view s) {
  if (!hasWebScheme(s)) return false;
  // Whole text only: no spaces or control characters.
  return std::none_of(s.begin(), s.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

bool Services::setBase(std::string_view base) {
  if (!isWebAddress(base)) {
    Log::error("services: the base address must be an http or https address: " + std::string(base));
    return false;
  }
  // Trailing slashes go because address() puts in its own: a base ending in "/api//" and the value
  // "/a.json" join as "/api/a.json".
  std::string b(base);
  while (!b.empty() && b.back() == '/') b.pop_back();
  slot() = b;
  return true;
}

const std::string& Services::base() { return slot(); }

bool Services::load(const std::filesystem::path& contentRoot) {
  const auto path = contentRoot / "settings" / "services.json";
  std::ifstream in(path);
  if (!in) {
    Log::error("services: no settings file " + path.string() + "; downloads have no address");
    return false;
  }
  // With exceptions turned off, broken JSON comes back as a discarded value, which is_object()
  // then refuses.
  auto j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object() || !j.contains("base") || !j["base"].is_string()) {
    Log::error("services: " + path.string() + " needs {\"base\": \"http://...\"}; the base stays as it was");
    return false;
  }
  return setBase(j["base"].get<std::string>());
}

std::string Services::address(std::string_view value) {
  if (value.empty()) return {};
  if (isWebAddress(value)) return std::string(value);
  if (slot().empty()) return {};
  while (!value.empty() && value.front() == '/') value.remove_prefix(1);
  return slot() + "/" + std::string(value);
}

}  // namespace sl
