#pragma once
// Limits of every web request: how long a connection may take, how long a
// whole request may take and how large a body may be. Read from
// <content>/settings/web.json when it is there; the values below otherwise.
#include <cstddef>
#include <filesystem>

namespace sl {

struct WebSettings {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  std::size_t maxBodyBytes = 4u << 20;  // 4 MiB

  // Reads the settings file. A missing file keeps the current values (true);
  // a broken one logs why, keeps them and returns false.
  static bool load(const std::filesystem::path& contentRoot);
  static const WebSettings& current();
  static void set(const WebSettings& s);
};

}  // namespace sl
