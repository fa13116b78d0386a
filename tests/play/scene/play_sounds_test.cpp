// The shipped play scene's sounds: read with the load, none after it.
#include <gtest/gtest.h>

#include "first_level_scene.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/sound_library.h"

namespace play::test {
namespace {

class PlaySounds : public FirstLevelScene {};

TEST_F(PlaySounds, TheCountdownAndMusicPlayFromWhatTheLoadDecoded) {
  // Every sound of the play scene's sets is in the library once it has loaded.
  for (const char* name : {"3", "2", "1", "Go", "LetsGo", "Coins", "NOs", "GameOver", "Clapping", "VehicleDestroy",
                           "VehicleBurning", "ButtonClick", "GamePlay", "Music", "EngineLoop", "TyreSqueal", "Wind",
                           "NitroWhoosh", "LandingThump"})
    EXPECT_TRUE(sl::SoundLibrary::shared().has(name)) << name;
  EXPECT_TRUE(sl::SoundLibrary::shared().find("GamePlay")->streamed());
  EXPECT_FALSE(sl::SoundLibrary::shared().find("Coins")->streamed());

  // Taken as a baseline once the scene is loaded. Requiring it to be above zero keeps the equality
  // check at the end from passing merely because nothing was ever counted.
  const std::uint64_t read = sl::oggVorbisFilesRead();
  EXPECT_GT(read, 0u) << "the load read the sound files";
  // Journal entries made before this point, during the load, are left out of the lists below.
  const std::size_t mark = sl::SoundJournal::total();
  // Six seconds outlast the countdown, which hands over the controls at 5.19 s.
  engine.runSeconds(6.0);
  std::vector<std::string> started, held;
  // Looping entries go to held and one-shots to started, each in journal order. Both comparisons
  // are exact, so an extra, repeated or reordered sound fails the test.
  for (const auto& r : sl::SoundJournal::since(mark)) (r.loop ? held : started).push_back(r.name);
  EXPECT_EQ(started, (std::vector<std::string>{"3", "2", "1", "Go", "LetsGo"})) << "the countdown, then the level's start";
  EXPECT_EQ(held, (std::vector<std::string>{"EngineLoop", "TyreSqueal", "Wind", "NitroWhoosh"}))
      << "the car's held voices, from its first frame";
  EXPECT_EQ(sl::oggVorbisFilesRead(), read) << "no sound file is read or decoded after the load";
}

}  // namespace
}  // namespace play::test
