#pragma once
// The play scene's clock: slow motion inside the zones and normal time.
// The physics step follows the time scale, so a slowed jump is simulated as
// finely as a normal one.
namespace play {

// The physics step length at time scale 1.
inline constexpr float kNormalStep = 0.02f;

// Time scale `scale` and a physics step of scale x 0.02 s.
void setSlowMotion(float scale);
// Time scale 1 and the 0.02 s step.
inline void restoreNormalTime() { setSlowMotion(1.0f); }

}  // namespace play
