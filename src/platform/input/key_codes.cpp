/*
 * Turns key codes into readable names and names back into codes through one table that holds a
 * string for each valid code. The table is built on the first lookup and only read afterwards, so
 * both directions agree. A code without a name keeps an empty string, and both lookups have to
 * allow for that.
 */
#include "platform/input/key_codes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace sl::keys {
namespace {

struct Names {
  // Indexed directly by key code, so a code given to set() must be below kCount; gaps such as 0
  // stay empty.
  std::array<std::string, kCount> byCode;
  Names() {
    auto set = [&](int c, std::string n) { byCode[static_cast<std::size_t>(c)] = std::move(n); };
    set(Backspace, "backspace");
    set(Tab, "tab");
    set(Return, "return");
    set(Pause, "pause");
    set(Escape, "escape");
    set(Space, "space");
    set(Quote, "'");
    set(Comma, ",");
    set(Minus, "-");
    set(Period, ".");
    set(Slash, "/");
    set(Semicolon, ";");
    set(Equals, "=");
    set(LeftBracket, "[");
    set(Backslash, "\\");
    set(RightBracket, "]");
    set(BackQuote, "`");
    set(Delete, "delete");
    for (int d = 0; d < 10; ++d) {
      set(Alpha0 + d, std::string(1, static_cast<char>('0' + d)));
      set(Keypad0 + d, "keypad " + std::to_string(d));
    }
    for (char c = 'a'; c <= 'z'; ++c) set(letter(c), std::string(1, c));
    set(KeypadPeriod, "keypad .");
    set(KeypadDivide, "keypad /");
    set(KeypadMultiply, "keypad *");
    set(KeypadMinus, "keypad -");
    set(KeypadPlus, "keypad +");
    set(KeypadEnter, "keypad enter");
    set(KeypadEquals, "keypad =");
    set(UpArrow, "up");
    set(DownArrow, "down");
    set(RightArrow, "right");
    set(LeftArrow, "left");
    set(Insert, "insert");
    set(Home, "home");
    set(End, "end");
    set(PageUp, "page up");
    set(PageDown, "page down");
    // F1 + i runs from 282 to 296, so the last step, i = 14, gives "f15".
    for (int i = 0; F1 + i <= F15; ++i) set(F1 + i, "f" + std::to_string(i + 1));
    set(Numlock, "numlock");
    set(CapsLock, "caps lock");
    set(ScrollLock, "scroll lock");
    set(RightShift, "right shift");
    set(LeftShift, "left shift");
    set(RightControl, "right ctrl");
    set(LeftControl, "left ctrl");
    set(RightAlt, "right alt");
    set(LeftAlt, "left alt");
    for (int b = 0; Mouse0 + b <= Mouse6; ++b) set(Mouse0 + b, "mouse " + std::to_string(b));
  }
};

const Names& names() {
  // Being static, the table outlives each call, which lets name() hand out views into its strings.
  static const Names n;
  return n;
}

}  // namespace

std::string_view name(int code) {
  if (!valid(code)) return {};
  return names().byCode[static_cast<std::size_t>(code)];
}

std::optional<int> fromName(std::string_view n) {
  // Unnamed codes hold empty strings, so without this check an empty name would match code 0.
  if (n.empty()) return std::nullopt;
  // The names are lower case; "Escape" or "Left Shift" mean the same keys.
  auto same = [n](const std::string& name) {
    // Only the caller's letter is lowered, so a table entry with a capital would never match. The
    // cast is needed because std::tolower expects an unsigned char value.
    return name.size() == n.size() && std::equal(name.begin(), name.end(), n.begin(), [](char a, char b) {
             return a == std::tolower(static_cast<unsigned char>(b));
           });
  };
  const auto& t = names().byCode;
  for (std::size_t i = 0; i < t.size(); ++i)
    if (same(t[i])) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace sl::keys
