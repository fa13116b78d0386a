#pragma once
// The one list of every type the game's scenes and templates may name: the
// engine layer's components and each game subsystem's behaviours. The
// executable calls it once before any load, and so do the tests that run the
// shipped content; a subsystem joins the game by adding its line here.
namespace game {
void registerGameTypes();
}  // namespace game
