#pragma once
// The base address of the studio's services. Scenes name what they download
// by a path under it ("promo/links.json"); the base comes from
// <content>/settings/services.json ({"base": "http://..."}) and the command
// line may replace it. Full http or https addresses are used as they are.
#include <filesystem>
#include <string>
#include <string_view>

namespace sl {

class Services {
 public:
  // Reads the settings file. A missing or broken file (or a base that is not
  // an http or https address) logs why and keeps the current base.
  static bool load(const std::filesystem::path& contentRoot);
  // Replaces the base; refused (false, logged) unless it is http or https.
  static bool setBase(std::string_view base);
  static const std::string& base();
  // The address of a path under the base; a full web address stays as it
  // is; "" when the value is empty or there is no base.
  static std::string address(std::string_view pathOrAddress);
  static bool isWebAddress(std::string_view s);
};

}  // namespace sl
