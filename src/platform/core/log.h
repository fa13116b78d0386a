#pragma once
// The log: plain lines at two levels, printed and kept in memory so tests and
// the automation console can read what was written.
#include <string>
#include <string_view>
#include <vector>
#include <cstddef>

namespace sl {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void info(std::string_view text);
  static void error(std::string_view text);
  static void write(LogLevel level, std::string_view text);

  // Every line written so far (bounded: the oldest lines are dropped past a limit).
  static const std::vector<LogLine>& lines();
  // Number of lines ever written; an index into the stream of lines.
  static std::size_t total();
  // Lines written since the stream index `from` (that were not dropped).
  static std::vector<LogLine> since(std::size_t from);
  static bool contains(std::string_view text);
  static std::size_t count(std::string_view text);
  static void clear();
  // Whether lines are also printed to stderr (on by default; tests keep it on).
  static void setEcho(bool on);
};

}  // namespace sl
