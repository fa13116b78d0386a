#pragma once
// The player's stored settings choices, read and written by the settings
// panel and applied by the play scene when it starts: the master volume and
// the graphics quality. Every read and write goes to the preference store at
// once; nothing is cached.
namespace flow::settings {

// The quality choices the settings panel offers.
inline constexpr int kLow = 0, kMedium = 1, kHigh = 2;

// "CurrentVolume": master volume 0..1, default 1.
float currentVolume();
void setCurrentVolume(float volume);
// "CurrentQualitySettings": 0 low, 1 medium, 2 high, default 2.
int currentQuality();
void setCurrentQuality(int quality);

}  // namespace flow::settings
