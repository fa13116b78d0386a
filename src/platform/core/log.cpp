/*
 * Prints each line to stderr while echo is on and keeps it in one process-wide list. Trimming and
 * clearing add the removed lines to g_dropped, so total() keeps counting and an index taken from
 * it still works in since(). Text searches see just the lines still held.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace sl {
namespace {
constexpr std::size_t kMaxLines = 20000;
std::vector<LogLine> g_lines;
std::size_t g_dropped = 0;
bool g_echo = true;
}  // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
  if (g_echo) {
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "[error] " : "",
                 static_cast<int>(text.size()), text.data());
  }
  // At 20000 lines the oldest 5000 go at once, so the rest shift down rarely, not on each write.
  if (g_lines.size() >= kMaxLines) {
    std::size_t drop = kMaxLines / 4;
    g_lines.erase(g_lines.begin(), g_lines.begin() + static_cast<std::ptrdiff_t>(drop));
    g_dropped += drop;
  }
  g_lines.push_back({level, std::string(text)});
}

const std::vector<LogLine>& Log::lines() { return g_lines; }
std::size_t Log::total() { return g_dropped + g_lines.size(); }

std::vector<LogLine> Log::since(std::size_t from) {
  std::size_t start = from > g_dropped ? from - g_dropped : 0;
  if (start >= g_lines.size()) return {};
  return {g_lines.begin() + static_cast<std::ptrdiff_t>(start), g_lines.end()};
}

bool Log::contains(std::string_view text) { return count(text) > 0; }

std::size_t Log::count(std::string_view text) {
  std::size_t n = 0;
  for (const auto& l : g_lines)
    if (l.text == text) ++n;
  return n;
}

void Log::clear() {
  g_dropped += g_lines.size();
  g_lines.clear();
}

void Log::setEcho(bool on) { g_echo = on; }

}  // namespace sl
