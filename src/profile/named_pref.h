#pragma once
// Named values over the preference store: each read and each write goes to
// the store at once; nothing is cached.
//
//   PlayerPrefsHandler::Coins = PlayerPrefsHandler::Coins + 50;
//   PlayerPrefsHandler::Coins += 50;   // the same: a read, an addition, a write
//                                       // (held at the 32-bit limits)
//   int unlocked = PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv;
#include <string>

#include "platform/prefs/pref_store.h"
#include "profile/coin_math.h"
#include "profile/profile_keys.h"

namespace sl {

class IntPref {
 public:
  constexpr IntPref(const char* key, int def) : key_(key), def_(def) {}
  IntPref(const IntPref&) = delete;  // copying would copy the accessor, not the value
  IntPref& operator=(const IntPref&) = delete;

  int get() const { return Prefs::getInt(key_, def_); }
  void set(int v) const { Prefs::setInt(key_, v); }
  operator int() const { return get(); }
  const IntPref& operator=(int v) const { set(v); return *this; }
  // Computed wide and held at the 32-bit limits.
  const IntPref& operator+=(int d) const { set(coin_math::add(get(), d)); return *this; }
  const IntPref& operator-=(int d) const { set(coin_math::subtract(get(), d)); return *this; }
  const char* key() const { return key_; }
  int defaultValue() const { return def_; }

 private:
  const char* key_;
  int def_;
};

// A value kept per environment: its key is composed at every access from the
// base key and SelectedEnvironment as stored at that moment.
class PerEnvironmentIntPref {
 public:
  constexpr PerEnvironmentIntPref(const char* base, int def) : base_(base), def_(def) {}
  PerEnvironmentIntPref(const PerEnvironmentIntPref&) = delete;
  PerEnvironmentIntPref& operator=(const PerEnvironmentIntPref&) = delete;

  static int selectedEnvironment() {
    return Prefs::getInt(profile_keys::SelectedEnvironment, profile_keys::kSelectedEnvironmentDefault);
  }
  std::string key() const { return keyFor(selectedEnvironment()); }
  std::string keyFor(int environment) const { return profile_keys::numbered(base_, environment); }

  int get() const { return Prefs::getInt(key(), def_); }
  void set(int v) const { Prefs::setInt(key(), v); }
  // The value of a given environment, whatever is selected.
  int getFor(int environment) const { return Prefs::getInt(keyFor(environment), def_); }
  void setFor(int environment, int v) const { Prefs::setInt(keyFor(environment), v); }

  operator int() const { return get(); }
  const PerEnvironmentIntPref& operator=(int v) const { set(v); return *this; }
  const PerEnvironmentIntPref& operator+=(int d) const {
    const std::string k = key();  // one environment for the read and the write
    Prefs::setInt(k, coin_math::add(Prefs::getInt(k, def_), d));
    return *this;
  }
  const PerEnvironmentIntPref& operator-=(int d) const {
    const std::string k = key();
    Prefs::setInt(k, coin_math::subtract(Prefs::getInt(k, def_), d));
    return *this;
  }
  int defaultValue() const { return def_; }

 private:
  const char* base_;
  int def_;
};

}  // namespace sl
