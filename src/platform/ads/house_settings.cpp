/*
 * Turns two JSON files under the content folder into the house network's settings and its
 * catalogue, and maps formats and policies to their text names. Both loaders go through
 * readJson(), which reports failure without throwing, and then check the type of each value before
 * reading it. Problems lead to log lines, defaults or skipped entries, so callers get a usable
 * object even when a file is missing or malformed.
 */
#include "platform/ads/house_settings.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace sl::ads {

using Json = nlohmann::json;

// These names are more than log text: formatFrom() compares against them, so changing one changes
// what the settings file must contain.
const char* formatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Native: return "native";
  }
  return "?";
}

bool parsePolicy(const std::string& text, AdPolicy& out) {
  // Compares against policyName(), so the spellings live in one place. A new policy must be added
  // to this list to be accepted, and `out` is untouched when nothing matches.
  for (AdPolicy p : {AdPolicy::Watch, AdPolicy::CloseEarly, AdPolicy::NoFill, AdPolicy::NeverInit})
    if (text == policyName(p)) {
      out = p;
      return true;
    }
  return false;
}

const char* policyName(AdPolicy p) {
  switch (p) {
    case AdPolicy::Watch: return "watch";
    case AdPolicy::CloseEarly: return "close-early";
    case AdPolicy::NoFill: return "no-fill";
    case AdPolicy::NeverInit: return "never-init";
  }
  return "?";
}

namespace {

bool readJson(const std::filesystem::path& file, Json& out, bool missingIsError) {
  std::ifstream in(file);
  if (!in) {
    if (missingIsError) Log::error("ads: cannot read " + file.string());
    return false;
  }
  // With exceptions turned off, a syntax error yields a discarded value, which the next check
  // catches.
  out = Json::parse(in, nullptr, false);
  if (out.is_discarded()) {
    Log::error("ads: " + file.string() + " is not valid JSON; the house network keeps its defaults");
    return false;
  }
  return true;
}

bool formatFrom(const std::string& s, AdFormat& f) {
  for (AdFormat x : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Native})
    if (s == formatName(x)) {
      f = x;
      return true;
    }
  return false;
}

}  // namespace

HouseSettings loadHouseSettings(const std::filesystem::path& contentRoot) {
  HouseSettings s;
  Json j;
  const auto file = contentRoot / "settings" / "ads.json";
  // The settings file is optional, so its absence is not logged; the catalogue loader passes true
  // instead.
  if (!readJson(file, j, false)) return s;
  // Each value is taken on its own: a bad one is named and keeps its default.
  HouseSettings out = s;
  try {
    // A missing "network" gives an empty object and every default stays. A document whose root is
    // not an object makes value() throw, which ends in the handler below.
    const Json& n = j.value("network", Json::object());
    auto num = [&](const char* key, auto& field, double lo, double hi) {
      if (!n.contains(key)) return;
      const Json& v = n[key];
      // Both bounds are allowed: a fillRate of 1 is accepted, while 1.2 is logged and the default
      // of 1.0 stays. The type test comes first because get() would throw on a string.
      if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi) {
        Log::error(std::string("ads: network.") + key + " in " + file.string() + " is out of range; kept " +
                   std::to_string(field));
        return;
      }
      // `field` is a reference to a double or a float, so the reference is stripped to get the
      // type to cast to.
      field = static_cast<std::remove_reference_t<decltype(field)>>(v.get<double>());
    };
    num("initLatency", out.initLatency, 0, 3600);
    num("loadLatency", out.loadLatency, 0, 3600);
    num("fillRate", out.fillRate, 0, 1);
    num("interstitialCloseDelay", out.interstitialCloseDelay, 0, 600);
    num("rewardedLength", out.rewardedLength, 0, 600);
    // A negative or fractional seed is not an unsigned number, so it is passed over and the
    // default stays.
    if (n.contains("seed") && n["seed"].is_number_unsigned()) out.seed = n["seed"].get<std::uint64_t>();
    if (n.contains("failureMessage") && n["failureMessage"].is_string())
      out.failureMessage = n["failureMessage"].get<std::string>();
    if (n.contains("reward") && n["reward"].is_object()) {
      const Json& r = n["reward"];
      if (r.contains("amount") && r["amount"].is_number()) out.reward.amount = r["amount"].get<double>();
      if (r.contains("type") && r["type"].is_string()) out.reward.type = r["type"].get<std::string>();
    }
    if (j.contains("units") && j["units"].is_object()) {
      for (auto& [role, u] : j["units"].items()) {
        AdFormat f;
        // The order matters: each test guards the next, and formatFrom() comes last, so `f` has
        // been set whenever the whole condition is false.
        if (!u.is_object() || !u.contains("id") || !u["id"].is_string() || !u.contains("format") ||
            !u["format"].is_string() || !formatFrom(u["format"].get<std::string>(), f)) {
          if (u.is_object() && u.contains("template")) continue;  // a template id, read below
          Log::error("ads: unit \"" + role + "\" in " + file.string() + " needs an id and a known format");
          continue;
        }
        // Keyed by id, since load() looks units up that way; the role appears in log lines only.
        // If two roles share an id, the one read later replaces the other's format.
        out.units[u["id"].get<std::string>()] = f;
      }
      // A separate pass over the same entries, so one that has an id, a format and a template is
      // registered both as a unit and as a template.
      for (auto& [role, u] : j["units"].items())
        if (u.is_object() && u.contains("template") && u["template"].is_string())
          out.customTemplates.push_back(u["template"].get<std::string>());
    }
  } catch (const std::exception& e) {
    Log::error(std::string("ads: ") + file.string() + ": " + e.what() + "; the house network keeps its defaults");
    return s;
  }
  return out;
}

Catalogue loadCatalogue(const std::filesystem::path& contentRoot) {
  Catalogue c;
  Json j;
  const auto file = contentRoot / "ads" / "catalogue.json";
  if (!readJson(file, j, true)) return c;
  if (!j.contains("creatives") || !j["creatives"].is_array()) {
    Log::error("ads: " + file.string() + " has no \"creatives\" list");
    return c;
  }
  for (const Json& e : j["creatives"]) {
    // Gives an empty string for a missing key, a value of another type or an entry that is not an
    // object, so such entries fail the title and picture test below instead of throwing.
    auto str = [&](const char* k) {
      return e.is_object() && e.contains(k) && e[k].is_string() ? e[k].get<std::string>() : std::string();
    };
    // Filled by position, so the order here must match the order of the fields in Creative.
    Creative cr{str("id"), str("title"), str("body"), str("callToAction"), str("picture"), str("address")};
    if (cr.title.empty() || cr.picture.empty()) {
      Log::error("ads: a creative in " + file.string() + " has no title or picture; skipped");
      continue;
    }
    if (cr.callToAction.empty()) cr.callToAction = "OPEN";
    c.creatives.push_back(std::move(cr));
  }
  return c;
}

}  // namespace sl::ads
