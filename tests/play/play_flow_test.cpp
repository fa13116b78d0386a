// Building the level, the countdown, hearts, air time and coins.
#include "play_fixture.h"

namespace play::test {
namespace {

using PlayFlow = PlayScene;

TEST_F(PlayFlow, CountdownShowsDigitsInTurnAndHandsOverTheControlsAt519Seconds) {
  start(0, 0);
  frames(1);  // the first frame: before-the-first-frame steps schedule the countdown
  // Taken after the first frame, since that frame schedules the countdown; all times below count
  // from here.
  const double t0 = engine.time().gameTime;
  struct Seen { double at; std::string what; };
  std::vector<Seen> seen;
  // Holds the last known state of each path. It starts from the real states, so only changes are
  // noted, and being a map it goes through the paths in sorted order.
  std::map<std::string, bool> last;
  for (const char* d : {"CountDown/Three", "CountDown/Two", "CountDown/One", "CountDown/Go", "Hud/Controls"})
    last[d] = shown(d);
  EXPECT_TRUE(last["Hud/Controls"]) << "controls are hidden only when the countdown starts";
  // Six seconds run past the last expected step at 5.19 s, so a late or surplus change would show
  // up in the list as well.
  while (engine.time().gameTime - t0 < 6.0) {
    engine.frame(1.0 / 60.0);
    for (auto& [path, was] : last) {
      bool now = shown(path);
      if (now != was) seen.push_back({engine.time().gameTime - t0, path + (now ? " on" : " off")});
      was = now;
    }
  }
  std::vector<std::string> order;
  for (auto& s : seen) order.push_back(s.what);
  // Within one frame the changes are listed by path.
  EXPECT_EQ(order, (std::vector<std::string>{"CountDown/Three on", "Hud/Controls off", "CountDown/Three off",
                                             "CountDown/Two on", "CountDown/One on", "CountDown/Two off",
                                             "CountDown/Go on", "CountDown/One off", "Hud/Controls on"}));
  ASSERT_FALSE(seen.empty());
  // Game time of each step, within one frame of the chain's sums.
  const double frame = 1.0 / 60.0 + 1e-6;
  // The first digit is due at 0.09 s and the controls return at 5.19 s. A step can only be seen at
  // the end of a frame, hence the tolerance of one frame.
  EXPECT_NEAR(seen.front().at, 0.09, frame);
  EXPECT_NEAR(seen.back().at, 5.19, frame);
  EXPECT_FALSE(shown("CountDown"));
  EXPECT_FLOAT_EQ(engine.time().scale, 1.0f);
  std::vector<std::string> counts;
  // Keeps only the four countdown sounds, since other effects such as "LetsGo" are recorded in the
  // same list.
  for (auto& e : rec.effects)
    if (e == "3" || e == "2" || e == "1" || e == "Go") counts.push_back(e);
  EXPECT_EQ(counts, (std::vector<std::string>{"3", "2", "1", "Go"}));
  EXPECT_EQ(rec.count("LetsGo"), 1) << "the level's start sound at 4 s";
  EXPECT_EQ(rec.music, std::vector<std::string>{"GamePlay"});
}

// What must be built for one stored selection: the level's tag, the name of the copied city, and
// whether "StartPoint" is switched on.
struct BuildCase {
  int environment, level;
  const char* levelTag;  // "" when no level is built
  const char* city;
  bool startPoint;
};
void PrintTo(const BuildCase& c, std::ostream* os) { *os << "env" << c.environment << "_level" << c.level; }

class Build : public PlayScene, public ::testing::WithParamInterface<BuildCase> {};

// The first checks come before any frame has run, so they prove that the level, vehicle and cities
// are already in place when the load returns.
TEST_P(Build, CopiesEnvironmentLevelVehicleAndCityScenery) {
  const BuildCase& c = GetParam();
  start(c.environment, c.level);
  EXPECT_NE(find("Env" + std::to_string(c.environment)), nullptr);
  EXPECT_EQ(shown("StartPoint"), c.startPoint);
  auto* scene = SceneObjectsContainer::Instance();
  ASSERT_NE(scene, nullptr);
  // Without a level there is no vehicle either, so this case ends early; the checks further down
  // dereference both. Running 5.3 s takes it past the end of the countdown at 5.19 s.
  if (std::string(c.levelTag).empty()) {
    EXPECT_EQ(scene->currentLevelControllerObject.get(), nullptr);
    EXPECT_EQ(scene->playerObject.get(), nullptr);
    EXPECT_TRUE(sl::Log::contains("Mode Five Is Selected"));
    frames(1);
    run(5.3);
    EXPECT_TRUE(shown("Hud/Controls")) << "the countdown still runs";
    return;
  }
  ASSERT_NE(scene->currentLevelControllerObject.get(), nullptr);
  EXPECT_EQ(scene->currentLevelControllerObject->tag(), c.levelTag);
  sl::Object* car = scene->playerObject.get();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->transform().position(), (sl::Vec3{5, 1, 7}));
  // For a turn about one axis w is the cosine of half the angle: no turn gives 1, while the
  // marker's 90 degrees would give about 0.707.
  EXPECT_NEAR(car->transform().rotation().w, 1.0f, 1e-6) << "placed facing world forward, not the marker";
  auto cities = engine.findAll<sl::Behaviour>();  // unused; cities carry no components
  (void)cities;
  int copies = 0;
  engine.forEachObject([&](sl::Object& o) {
    // Only root objects count, and each has to stand on one of the two city marks, so the total of
    // 2 matches the number of marks in the template.
    if (o.name() == c.city && o.parent() == nullptr) {
      ++copies;
      sl::Vec3 p = o.transform().position();
      EXPECT_TRUE(p == (sl::Vec3{100, 0, 0}) || p == (sl::Vec3{-100, 0, 0}));
    }
  });
  EXPECT_EQ(copies, 2);
  frames(1);
  // The template scene has the nitro bar and button visible, so finding them hidden shows that the
  // first frame switched them off.
  EXPECT_FALSE(shown("Hud/NosBar"));
  EXPECT_FALSE(shown("Canvas/NosButton"));
  EXPECT_FALSE(car->child(0)->activeSelf()) << "the coin-pickup effect is hidden before the first frame";
  EXPECT_EQ(rec.quality, std::vector<int>{2});
}

// One row for each environment. Only environment 0 gets "CityA", only 0 and 1 switch on
// "StartPoint", and 4 has no level list at all.
INSTANTIATE_TEST_SUITE_P(Environments, Build,
                         ::testing::Values(BuildCase{0, 2, "Level0_2", "CityA", true},
                                           BuildCase{1, 1, "Level1_1", "CityB", true},
                                           BuildCase{2, 0, "Level2_0", "CityB", false},
                                           BuildCase{3, 0, "Level3_0", "CityB", false},
                                           BuildCase{4, 0, "", "", false}));

TEST_F(PlayFlow, StoredLevelOutsideTheListBuildsNoLevelAndSaysWhy) {
  // Environment 3 has a single template, so index 7 lies outside its list.
  start(3, 7);
  EXPECT_EQ(SceneObjectsContainer::Instance()->currentLevelControllerObject.get(), nullptr);
  EXPECT_TRUE(sl::Log::contains("level 7 of environment 3 is not in the template list"));
  frames(3);  // no crash without a vehicle
}

TEST_F(PlayFlow, SecondRegistryDestroysItselfAndTheFirstStaysClaimed) {
  start(0, 0);
  SceneObjectsContainer* first = SceneObjectsContainer::Instance();
  sl::Object* extra = engine.createObject("ExtraRegistry");
  extra->addComponent<SceneObjectsContainer>();
  // Destruction is put off: the object is only marked now and is gone after the next frame. The
  // first instance must stay in place all the while.
  EXPECT_TRUE(extra->markedForDestroy());
  frames(1);
  EXPECT_EQ(find("ExtraRegistry"), nullptr);
  EXPECT_EQ(SceneObjectsContainer::Instance(), first);
}

TEST_F(PlayFlow, LevelControllerIsLookedUpOnceAndCached) {
  start(0, 0);
  auto* scene = SceneObjectsContainer::Instance();
  LevelController* lc = scene->currentLevelController_Script();
  ASSERT_NE(lc, nullptr);
  // The new object has no LevelController, so a fresh lookup could not return the earlier pointer;
  // getting it again proves that it was cached.
  scene->currentLevelControllerObject.reset(engine.createObject("Other"));
  EXPECT_EQ(scene->currentLevelController_Script(), lc);
}

TEST_F(PlayFlow, HeartsFollowHeartImage) {
  start(0, 0);
  frames(1);
  struct Row { int hearts; bool h1, h2, h3; int after; };
  // A value above 3 is cut down to 3, as the first row shows with 5; the others are kept, and icon
  // n is lit while at least n hearts are left.
  for (Row r : {Row{5, true, true, true, 3}, Row{3, true, true, true, 3}, Row{2, true, true, false, 2},
                Row{1, true, false, false, 1}, Row{0, false, false, false, 0}}) {
    game().heartImage = r.hearts;
    frames(1);
    EXPECT_EQ(shown("Hud/Heart1"), r.h1) << r.hearts;
    EXPECT_EQ(shown("Hud/Heart2"), r.h2) << r.hearts;
    EXPECT_EQ(shown("Hud/Heart3"), r.h3) << r.hearts;
    EXPECT_EQ(game().heartImage, r.after);
  }
  game().heartImage = -1;  // below zero: the icons stay as they were
  frames(1);
  EXPECT_FALSE(shown("Hud/Heart1"));
}

// Calls the physics step directly instead of running frames, so that the number of steps is exact.
// Each step adds 0.02 s: 49 steps give 0.98 and 50 give 1. The label must read "1" even though
// 0.02 has no exact binary form.
TEST_F(PlayFlow, OneSecondInTheAirShowsOneAfterFiftySteps) {
  start(0, 0);
  frames(1);
  state().isPlayerInAir = true;
  int steps = 0;
  while (steps < 50) {
    game().onPhysicsStep();
    ++steps;
    if (steps == 49) { EXPECT_EQ(label("Hud/TimeInAir"), "0.98"); }
  }
  EXPECT_EQ(label("Hud/TimeInAir"), "1");
  EXPECT_EQ(label("Hud/AirText"), "1");
  EXPECT_FLOAT_EQ(game().levelTimer, 1.0f);
  EXPECT_TRUE(shown("Hud/AirImage"));
  state().isPlayerInAir = false;
  game().onPhysicsStep();
  // Landing clears the time of the current jump but not levelTimer, so the next step shows 1 +
  // 0.02 for the level and only 0.02 for the new jump.
  EXPECT_FLOAT_EQ(game().newAirfloat, 0.0f);
  EXPECT_FALSE(shown("Hud/AirImage"));
  EXPECT_EQ(label("Hud/AirText"), "1") << "the jump label keeps its last text";
  state().isPlayerInAir = true;
  game().onPhysicsStep();
  EXPECT_EQ(label("Hud/TimeInAir"), "1.02") << "the level's air time goes on from where it was";
  EXPECT_EQ(label("Hud/AirText"), "0.02");
}

TEST_F(PlayFlow, TenCoinsShowTwoHundredAndFlashThePickupEffect) {
  start(0, 0);
  frames(1);
  // Each pickup adds 20 to the counter, so ten of them show 200, while enemiesKilled goes up by
  // one per coin.
  for (int i = 0; i < 10; ++i) game().CoinsCollection();
  EXPECT_EQ(label("Hud/Coins"), "200");
  EXPECT_EQ(state().enemiesKilled, 10);
  EXPECT_TRUE(SceneObjectsContainer::Instance()->playerObject->child(0)->activeSelf());
  ASSERT_FALSE(rec.particles.empty());
  EXPECT_EQ(rec.particles.front(), (std::pair<std::string, bool>{"CoinEffect", true}));
  // Goes just past the 7 s after which the effect is stopped; only then is the last recorded entry
  // the switch-off.
  run(7.1);
  EXPECT_EQ(rec.particles.back(), (std::pair<std::string, bool>{"CoinEffect", false})) << "stopped at 7 s";
}

TEST_F(PlayFlow, NitroGaugeOperationsShowAndHideTheBar) {
  start(0, 0);
  game().NOsImages();
  EXPECT_TRUE(shown("Hud/NosBar"));
  game().NOsImagesOff();
  EXPECT_FALSE(shown("Hud/NosBar"));
  game().CountDown();
  EXPECT_EQ(rec.count("321Go"), 1);
}

}  // namespace
}  // namespace play::test

#include "platform/physics/rigid_body.h"
#include "play/level_starters.h"
#include "platform/render/particle_effect.h"
#include "platform/render/render_types.h"

namespace play::test {
namespace {

TEST_F(PlayFlow, PlatformHooksPlayThePickupEffectOfTheVehicle) {
  // Registers the render components, as the fixture's SetUp registers only those of the play flow.
  sl::registerRenderTypes();
  start(0, 0);
  // Replaced after start(), which still ran with the recorder; from here on the calls act on real
  // components and rec gets no more entries.
  Platform::install(nullptr);  // the engine's port, not the recorder
  sl::Object* fxObject = SceneObjectsContainer::Instance()->playerObject->child(0);
  auto* fx = fxObject->addComponent<sl::ParticleEffect>();
  frames(1);
  game().CoinsCollection();
  EXPECT_TRUE(fx->isPlaying());
  run(9.5);  // stopped at 7 s; its last particles have run out since
  EXPECT_FALSE(fx->isPlaying());
}

TEST_F(PlayFlow, PlatformHooksHoldTheVehiclesBodyStillAtTheFinishAndReleaseItOnRespawn) {
  start(0, 0);
  Platform::install(nullptr);  // the engine's port, not the recorder
  sl::Object* car = SceneObjectsContainer::Instance()->playerObject.get();
  // The car template has no body, so one is added here for the platform's kinematic switch to act
  // on.
  auto* body = car->addComponent<sl::RigidBody>();
  frames(1);
  auto* finish = find("Level/Finish")->getComponent<WinTrigger>();
  // Calls the trigger directly with the tag of the car template, so no collision has to be
  // simulated.
  finish->entered("Player");
  run(0.6);
  EXPECT_TRUE(body->kinematic()) << "the win holds the car in place";
  // The body is still held at this point, so the check that follows shows that the respawn alone
  // releases it.
  game().RespawnPlayerPosition();
  EXPECT_FALSE(body->kinematic()) << "a respawn hands the car back";
}

}  // namespace
}  // namespace play::test
