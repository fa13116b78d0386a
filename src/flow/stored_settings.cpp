/*
 * Maps two settings to preference keys. Each getter passes its key's default along with the key;
 * setters pass values on as given, so callers keep them in range.
 */
#include "flow/stored_settings.h"

#include "platform/prefs/pref_store.h"
#include "profile/profile_keys.h"

namespace flow::settings {

namespace keys = sl::profile_keys;

float currentVolume() { return sl::Prefs::getFloat(keys::CurrentVolume, keys::kCurrentVolumeDefault); }
void setCurrentVolume(float volume) { sl::Prefs::setFloat(keys::CurrentVolume, volume); }

int currentQuality() { return sl::Prefs::getInt(keys::CurrentQualitySettings, keys::kQualityDefault); }
void setCurrentQuality(int quality) { sl::Prefs::setInt(keys::CurrentQualitySettings, quality); }

}  // namespace flow::settings
