#pragma once
// The window's keyboard in the game's key codes: SDL key codes (what a key
// types on the player's layout) turned into the numbers of key_codes.h.
// Letters come by their lower-case code, the space bar as 32, arrows and
// modifiers above 255 (left Alt 308). Keys the game has no code for map to
// keys::None and are ignored.
namespace sl::keys {

// `sdlKeycode` is an SDL_Keycode (SDLK_*).
int fromSdlKeycode(int sdlKeycode);

}  // namespace sl::keys
