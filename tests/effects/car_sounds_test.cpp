/*
 * Checks the car's sounds without playing any, by recording what is asked of the sound player. The
 * port keeps the latest rate and gain of each voice and a list of one-off effects, while the
 * fixture's car is driven, braked and dropped. The tests hold references to recorded voices and
 * watch them change as frames run.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "car_fixture.h"
#include "effects/engine_platform.h"

namespace effects {
namespace {

// The engine's port, with the sound player's voices and effects recorded.
struct RecordingSound : EnginePlatform {
  struct Voice {
    std::string name;
    float rate = 1, gain = 0;
    bool stopped = false;
  };
  // Adding to a map leaves references to its other entries valid, so a test can hold a voice while
  // more are started. Stopped voices stay in the map and are only flagged.
  std::map<int, Voice> voices;
  std::vector<std::pair<std::string, float>> effects;
  int next = 1;
  int startVoice(const std::string& name) override {
    // Only the name is given, so a new voice starts at rate 1 and gain 0 until setVoice changes
    // it.
    voices[next] = {name};
    return next++;
  }
  void setVoice(int id, float rate, float gain) override {
    if (auto it = voices.find(id); it != voices.end()) it->second.rate = rate, it->second.gain = gain;
  }
  void stopVoice(int id) override {
    if (auto it = voices.find(id); it != voices.end()) it->second.stopped = true;
  }
  void playEffect(const std::string& name, float volume) override { effects.push_back({name, volume}); }
  const Voice& voice(const std::string& name) const {
    for (const auto& [id, v] : voices)
      if (v.name == name) return v;
    // An unknown name yields this empty voice, so tests check that the name is not empty before
    // relying on the values.
    static const Voice none;
    return none;
  }
};

struct CarSoundsTest : test::CarOnGround {
  RecordingSound port;
  void SetUp() override {
    // Installed before the car is created, so voices started along with it are recorded too.
    Platform::install(&port);
    CarOnGround::SetUp();
  }
  void TearDown() override {
    CarOnGround::TearDown();
    Platform::install(nullptr);
  }
};

TEST_F(CarSoundsTest, TheEnginesPitchClimbsWithSpeedAndItsVolumeWithTheThrottle) {
  seconds(1);
  const RecordingSound::Voice& engine = port.voice("EngineLoop");
  ASSERT_FALSE(engine.name.empty()) << "the engine starts with the car";
  // Copied, since the reference above follows the voice and will show other values later.
  const float idleRate = engine.rate, idleGain = engine.gain;
  EXPECT_NEAR(idleRate, sounds->idleRate, 0.05f);
  EXPECT_GT(idleGain, 0.1f) << "idling is heard";
  // Pitch read at rising speeds only goes up.
  vc->input.throttle = 1;
  float last = idleRate;
  for (float kmh : {30.0f, 60.0f, 90.0f, 115.0f}) {
    speedUpTo(kmh);
    EXPECT_GT(engine.rate, last) << kmh << " km/h";
    last = engine.rate;
  }
  EXPECT_GT(engine.rate, 2 * idleRate) << "from idle to near the top speed";
  EXPECT_GT(engine.gain, idleGain);
  // Off the throttle at speed: quieter, lower, but above idle.
  const float onThrottle = engine.gain;
  vc->input.throttle = 0;
  // Half a second is short enough for the car to be still moving fast, which keeps the pitch above
  // idle.
  seconds(0.5);
  EXPECT_LT(engine.gain, onThrottle);
  EXPECT_LT(engine.rate, last);
  EXPECT_GT(engine.rate, idleRate);
  EXPECT_GT(port.voice("Wind").gain, 0.05f) << "wind at speed";
}

TEST_F(CarSoundsTest, TheTyresSquealOnlyWhileTheySkid) {
  seconds(1);
  speedUpTo(90);
  const RecordingSound::Voice& squeal = port.voice("TyreSqueal");
  ASSERT_FALSE(squeal.name.empty());
  EXPECT_EQ(squeal.gain, 0.0f) << "straight driving";
  vc->input = {};
  vc->input.brake = 1;
  seconds(0.3);
  EXPECT_GT(maxSkid(), 0.0f);
  EXPECT_GT(squeal.gain, 0.2f) << "braking hard";
  // Waits at most 10 s for the car to stop; the 0.8 s after it leaves time for the squeal to die
  // down.
  for (int i = 0; i < 600 && vc->speed() > 1; ++i) seconds(1.0 / 60);
  seconds(0.8);
  EXPECT_EQ(maxSkid(), 0.0f);
  EXPECT_LT(squeal.gain, 0.01f) << "stopped";
}

TEST_F(CarSoundsTest, ALandingThumpsAndADisabledCarFallsSilent) {
  seconds(1);
  vc->placeAt(car->transform().position() + sl::Vec3{0, 3, 0}, sl::Quat::identity());
  seconds(1.5);
  // Exactly one effect in the whole run, so neither settling at the start nor coming to rest after
  // the drop adds a thump.
  ASSERT_EQ(port.effects.size(), 1u);
  EXPECT_EQ(port.effects[0].first, "LandingThump");
  EXPECT_GT(port.effects[0].second, 0.3f);
  sounds->setEnabled(false);
  for (const auto& [id, v] : port.voices) EXPECT_TRUE(v.stopped) << v.name;
}

}  // namespace
}  // namespace effects
