#pragma once
// The game's two scenes, as the content's scene list names them. The menus
// enter play, play returns to the menus, and a run opens on the menus.
namespace flow {

inline constexpr const char* kMenuScene = "MainMenu";
inline constexpr const char* kPlayScene = "GamePlay";

}  // namespace flow
