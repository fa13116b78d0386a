/*
 * Translates SDL key codes into the numbers of key_codes.h. Contiguous runs are tested first and
 * shifted by their offset from the run's first key; the switch then pairs the remaining keys one
 * by one. The function keeps no state, and a key with no counterpart comes out as None.
 */
#include "platform/input/sdl_keys.h"

#include <SDL_keycode.h>

#include "platform/input/key_codes.h"

namespace sl::keys {

int fromSdlKeycode(int k) {
  // Letters, digits, the space bar and the unshifted punctuation have the
  // same numbers in both tables.
  if (k >= SDLK_a && k <= SDLK_z) return letter(static_cast<char>(k));
  if (k >= SDLK_0 && k <= SDLK_9) return Alpha0 + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return F1 + (k - SDLK_F1);
  // SDL's codes for F13 to F15 do not follow on from F12, so they need their own range; F14 gives
  // 282 + 12 + 1 = 295. F16 and above end up as None.
  if (k >= SDLK_F13 && k <= SDLK_F15) return F1 + 12 + (k - SDLK_F13);
  // SDL places keypad 0 after keypad 9, while here it comes first. The run therefore starts at 1,
  // with 7 giving 256 + 1 + 6 = 263, and the switch handles 0.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Keypad0 + 1 + (k - SDLK_KP_1);
  switch (k) {
    case SDLK_BACKSPACE: return Backspace;
    case SDLK_TAB: return Tab;
    case SDLK_RETURN: return Return;
    case SDLK_PAUSE: return Pause;
    case SDLK_ESCAPE: return Escape;
    case SDLK_SPACE: return Space;
    case SDLK_QUOTE: return Quote;
    case SDLK_COMMA: return Comma;
    case SDLK_MINUS: return Minus;
    case SDLK_PERIOD: return Period;
    case SDLK_SLASH: return Slash;
    case SDLK_SEMICOLON: return Semicolon;
    case SDLK_EQUALS: return Equals;
    case SDLK_LEFTBRACKET: return LeftBracket;
    case SDLK_BACKSLASH: return Backslash;
    case SDLK_RIGHTBRACKET: return RightBracket;
    case SDLK_BACKQUOTE: return BackQuote;
    case SDLK_DELETE: return Delete;
    case SDLK_KP_0: return Keypad0;
    case SDLK_KP_PERIOD: return KeypadPeriod;
    case SDLK_KP_DIVIDE: return KeypadDivide;
    case SDLK_KP_MULTIPLY: return KeypadMultiply;
    case SDLK_KP_MINUS: return KeypadMinus;
    case SDLK_KP_PLUS: return KeypadPlus;
    case SDLK_KP_ENTER: return KeypadEnter;
    case SDLK_KP_EQUALS: return KeypadEquals;
    case SDLK_UP: return UpArrow;
    case SDLK_DOWN: return DownArrow;
    case SDLK_RIGHT: return RightArrow;
    case SDLK_LEFT: return LeftArrow;
    case SDLK_INSERT: return Insert;
    case SDLK_HOME: return Home;
    case SDLK_END: return End;
    case SDLK_PAGEUP: return PageUp;
    case SDLK_PAGEDOWN: return PageDown;
    case SDLK_NUMLOCKCLEAR: return Numlock;
    case SDLK_CAPSLOCK: return CapsLock;
    case SDLK_SCROLLLOCK: return ScrollLock;
    case SDLK_RSHIFT: return RightShift;
    case SDLK_LSHIFT: return LeftShift;
    case SDLK_RCTRL: return RightControl;
    case SDLK_LCTRL: return LeftControl;
    case SDLK_RALT: return RightAlt;
    case SDLK_LALT: return LeftAlt;
    // None is 0, which valid() accepts, so a caller has to compare with None to notice an unmapped
    // key.
    default: return None;
  }
}

}  // namespace sl::keys
