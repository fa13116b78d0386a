#pragma once
// The one table of key codes. The game names keys by these numbers: letters
// by their lower-case character code (110 is N), the space bar 32, arrows and
// modifiers above 255 (308 is left Alt), pointer buttons as keys from 323.
#include <optional>
#include <string_view>

namespace sl::keys {

constexpr int None = 0;
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Pause = 19;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Quote = 39;
constexpr int Comma = 44;
constexpr int Minus = 45;
constexpr int Period = 46;
constexpr int Slash = 47;
constexpr int Alpha0 = 48;  // Alpha0 + d is the digit d, up to 57
constexpr int Semicolon = 59;
constexpr int Equals = 61;
constexpr int LeftBracket = 91;
constexpr int Backslash = 92;
constexpr int RightBracket = 93;
constexpr int BackQuote = 96;
constexpr int A = 97;  // A + i is the i-th letter, up to Z
constexpr int D = 100;
constexpr int N = 110;
constexpr int S = 115;
constexpr int W = 119;
constexpr int Z = 122;
constexpr int Delete = 127;
constexpr int Keypad0 = 256;  // Keypad0 + d, up to 265
constexpr int KeypadPeriod = 266;
constexpr int KeypadDivide = 267;
constexpr int KeypadMultiply = 268;
constexpr int KeypadMinus = 269;
constexpr int KeypadPlus = 270;
constexpr int KeypadEnter = 271;
constexpr int KeypadEquals = 272;
constexpr int UpArrow = 273;
constexpr int DownArrow = 274;
constexpr int RightArrow = 275;
constexpr int LeftArrow = 276;
constexpr int Insert = 277;
constexpr int Home = 278;
constexpr int End = 279;
constexpr int PageUp = 280;
constexpr int PageDown = 281;
constexpr int F1 = 282;  // F1 + i, up to F15 = 296
constexpr int F15 = 296;
constexpr int Numlock = 300;
constexpr int CapsLock = 301;
constexpr int ScrollLock = 302;
constexpr int RightShift = 303;
constexpr int LeftShift = 304;
constexpr int RightControl = 305;
constexpr int LeftControl = 306;
constexpr int RightAlt = 307;
constexpr int LeftAlt = 308;
constexpr int Mouse0 = 323;  // pointer button b is key Mouse0 + b, up to 329
constexpr int Mouse6 = 329;

// Codes from 0 up to this bound (exclusive) are valid.
constexpr int kCount = 512;

inline constexpr int letter(char c) { return A + (c | 0x20) - 'a'; }
inline constexpr bool valid(int code) { return code >= 0 && code < kCount; }

// Readable names ("space", "n", "left alt", "up", "f1", "mouse 0") and back.
std::string_view name(int code);
std::optional<int> fromName(std::string_view name);

}  // namespace sl::keys
