// The cameras, fades and props as the shipped scenes use them: the play
// scene's intro shots hand over to the driving camera before the countdown's
// "Go", the screen comes up from black, the quad's rider holds the handlebar,
// planes cross Sky Track's sky, and the showroom camera circles the car while
// a drag turns the turntable.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cameras/camera_class.h"
#include "cameras/hands_handling.h"
#include "cameras/intro_shots.h"
#include "cameras/screen_fades.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "play/registries.h"
#include "profile/player_prefs_handler.h"
#include "support/real_content_run.h"

namespace cameras::test {
namespace {

using sl::Object;

class ShippedScenes : public sl::test::RealContentTest {
 protected:
  void TearDown() override {
    // Systems are taken out of the engine before they are destroyed, and the renderer goes while
    // the engine still exists. The flag and the pointer tell which of them this test added.
    if (input_) engine.removeSystem(&input);
    if (render) engine.removeSystem(render.get());
    render.reset();
    sl::Input::state().reset();
    RealContentTest::TearDown();
  }
  void play(int environment, int level, int vehicle) {
    // The choices are static values that the play scene starts from, so they have to be written
    // before the load. The unlocked value is one above the level's index: level 0 gives 1.
    sl::PlayerPrefsHandler::SelectedEnvironment = environment;
    sl::PlayerPrefsHandler::SelectedLevelWRTEnv = level;
    sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv = level + 1;
    sl::PlayerPrefsHandler::PlayerSelected = vehicle;
    load("GamePlay");
  }
  void load(const std::string& scene) {
    // Call this once per test, because every call adds the input system again. It is added before
    // the load so that the scene's first frame already has input.
    engine.addSystem(&input);
    input_ = true;
    ASSERT_TRUE(engine.loadSceneNow(scene));
  }
  void withRendering() {
    render = sl::RenderSystem::headless(320, 180);
    ASSERT_TRUE(render && render->renderer()) << "no offscreen rendering";
    engine.addSystem(render.get());
  }
  // Renders the next frame and returns it.
  sl::Image shot() {
    auto path = std::filesystem::temp_directory_path() / "sl_cameras_scene_shot.png";
    bool ok = false;
    // The callback writes to a local variable, so it has to run within the one frame below. The
    // file is just a by-product: the picture comes from lastFrame, and the game moves on by a
    // frame with each call.
    render->requestScreenshot(path.string(), [&](bool r) { ok = r; });
    engine.runFrames(1);
    EXPECT_TRUE(ok);
    std::filesystem::remove(path);
    return render->lastFrame();
  }
  static double brightness(const sl::Image& img) {
    double sum = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        sl::Pixel p = img.pixel(x, y);
        sum += p.r + p.g + p.b;
      }
    // This is the mean over the three colours and all pixels, so a black picture gives 0 and a
    // single pixel of (30, 60, 90) counts as 60.
    return sum / (3.0 * img.width * img.height);
  }
  Object* find(const std::string& path) {
    Object* o = engine.find(path);
    // A missing object is reported here, but the null pointer is still returned, so callers check
    // it before use.
    EXPECT_NE(o, nullptr) << path;
    return o;
  }

  sl::Engine engine;
  // Declared after the engine, so it is destroyed before the engine it refers to.
  sl::PhysicsSystem physics{engine};
  sl::InputSystem input;
  bool input_ = false;
  std::unique_ptr<sl::RenderSystem> render;
};

// The full-screen camera drawn last (the one the player sees).
std::string shownCamera(sl::Engine& engine) {
  // Cameras with a viewport narrower than the full width are passed over. At equal depth the later
  // one in the engine's list wins, because the comparison accepts equality. With no suitable
  // camera the name is empty.
  const sl::Camera* top = nullptr;
  for (sl::Camera* c : engine.findAll<sl::Camera>())
    if (c->enabled() && c->viewportSize.x >= 1 && (!top || c->depth >= top->depth)) top = c;
  return top ? top->object().name() : "";
}

TEST_F(ShippedScenes, IntroShotsRunInTurnAndHandOverBeforeTheCountdownSaysGo) {
  play(0, 0, 0);
  SceneObjectsContainer* so = SceneObjectsContainer::Instance();
  UiObjectsContainer* ui = UiObjectsContainer::Instance();
  ASSERT_TRUE(so && ui && so->go && ui->drivingCanvas && so->VCC);
  Object* traveller = find("IntroRig/Traveller");
  ASSERT_NE(traveller, nullptr);
  auto* shots = traveller->getComponent<lookAtPlayer>();
  ASSERT_NE(shots, nullptr);

  std::vector<std::string> seen;
  double canvasBack = -1, go = -1;
  for (int i = 0; i < 6 * 60; ++i) {
    engine.runFrames(1);
    const std::string cam = shownCamera(engine);
    // A name is stored when it differs from the last one, so hundreds of frames shrink to the
    // order of the shots. A camera that came back for a single frame would still show up as an
    // extra entry.
    if (seen.empty() || seen.back() != cam) seen.push_back(cam);
    // The first frame is left out, because the canvas may still be on before the shots hide it.
    // Both times start at -1, so a value that is never set fails the checks below.
    if (canvasBack < 0 && ui->drivingCanvas->activeSelf() && i > 0) canvasBack = engine.time().gameTime;
    if (go < 0 && so->go->activeInHierarchy()) go = engine.time().gameTime;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"IntroShot1", "IntroShot2", "IntroShot3", "Main Camera"}));
  EXPECT_EQ(shots->count, 3) << "three zones, no more";
  EXPECT_FALSE(traveller->activeSelf()) << "the traveller switched itself off at Boss";
  EXPECT_TRUE(so->VCC->activeInHierarchy());
  ASSERT_GT(go, 0) << "the countdown reached Go";
  ASSERT_GT(canvasBack, 0) << "the driving canvas came back";
  EXPECT_LT(canvasBack, go) << "the shots end before Go";
  EXPECT_GT(canvasBack, 3.0) << "and take most of the countdown";
}

TEST_F(ShippedScenes, FirstFrameOfPlayIsDarkerThanTheFrameAfterTheFade) {
  // Rendering has to be in place before the scene loads; shot() then runs and captures the very
  // first frame.
  withRendering();
  play(0, 0, 0);
  const double first = brightness(shot());
  // By now the fade must have finished by its own flag, so the second picture shows the scene
  // without the black cover.
  engine.runSeconds(1.2);
  auto* fade = find("ScreenFade")->getComponent<FadeCamera>();
  ASSERT_NE(fade, nullptr);
  EXPECT_TRUE(fade->_done);
  const double after = brightness(shot());
  EXPECT_LT(first, 3) << "the first frame is black";
  EXPECT_GT(after, first + 40);
}

TEST_F(ShippedScenes, MainMenuComesUpFromBlackToo) {
  withRendering();
  load("MainMenu");
  const double first = brightness(shot());
  engine.runSeconds(1.2);
  // The menu is judged by the difference in brightness, so the result does not depend on how
  // bright the finished picture is.
  EXPECT_GT(brightness(shot()), first + 40);
}

TEST_F(ShippedScenes, TheQuadsRiderHoldsTheHandlebarAndRestsOnThePegs) {
  play(0, 0, 2);
  // The rider is checked after two seconds of play, so the limbs have to follow goals on a vehicle
  // that is being simulated, not just in its starting pose.
  engine.runSeconds(2);
  Object* rider = find("QuadRider/Body/Rider");
  ASSERT_NE(rider, nullptr);
  auto* anim = rider->getComponent<sl::Animator>();
  auto* hands = rider->getComponent<HandsHandling>();
  ASSERT_TRUE(anim && hands);
  const std::pair<sl::IkGoal, Object*> pins[] = {{sl::IkGoal::LeftFoot, hands->leftFootObj.get()},
                                                 {sl::IkGoal::RightFoot, hands->rightFootobj.get()},
                                                 {sl::IkGoal::LeftHand, hands->lefthandPos.get()},
                                                 {sl::IkGoal::RightHand, hands->rightHandPos.get()}};
  for (const auto& [goal, target] : pins) {
    ASSERT_NE(target, nullptr);
    Object* end = anim->limbEnd(goal);
    ASSERT_NE(end, nullptr);
    // The allowance is 2 cm, ten times that of the bare rig test, which has no vehicle under the
    // rider.
    EXPECT_LT(distance(end->transform().position(), target->transform().position()), 0.02f)
        << end->name() << " reaches " << target->name();
  }
}

TEST_F(ShippedScenes, PlanesCrossSkyTracksSkyWithBlurredPropellers) {
  play(2, 0, 0);
  engine.runFrames(2);
  Object* plane = find("EnvSkyTrack/AirPlane1");
  ASSERT_NE(plane, nullptr);
  const float x0 = plane->transform().position().x;
  engine.runSeconds(2);
  // More than 40 units in two seconds means a speed above 20 units per second along x.
  EXPECT_GT(plane->transform().position().x, x0 + 40) << "flying along +x";
  EXPECT_GT(plane->transform().position().y, 50) << "up in the sky";
  EXPECT_FALSE(find("EnvSkyTrack/AirPlane1/Prop")->activeSelf());
  EXPECT_TRUE(find("EnvSkyTrack/AirPlane1/PropBlur")->activeSelf());
}

TEST_F(ShippedScenes, ShowroomCameraCirclesTheCarAndADragTurnsTheTurntable) {
  load("MainMenu");
  Object* cam = find("Main Camera");
  Object* centre = find("Stage/OrbitCentre");
  Object* pivot = find("Stage/TurntablePivot");
  Object* table = find("Stage/Turntable");
  ASSERT_TRUE(cam && centre && pivot && table);
  auto* orbit = cam->getComponent<CameraClass>();
  ASSERT_NE(orbit, nullptr);
  // The camera needs a frame to reach its orbit, so the yaw and distance used for comparison are
  // taken after that.
  engine.runFrames(2);
  const float yaw0 = orbit->x;
  const float dist = distance(cam->transform().position(), centre->transform().position());
  engine.runFrames(60);
  // The step is per frame and not per second, so sixty frames add exactly sixty times rotatespeed.
  EXPECT_NEAR(orbit->x - yaw0, 60 * orbit->rotatespeed, 1e-3f) << "the orbit turns by itself";
  EXPECT_NEAR(distance(cam->transform().position(), centre->transform().position()), dist, 1e-3f);

  const float tableYaw = table->transform().eulerAngles().y;
  auto& in = sl::Input::state();
  in.pointerMove(300, 300);
  in.pointerButton(0, true);
  // The press needs its own frame to store the pointer position; the move is then measured from
  // 300.
  engine.runFrames(1);
  in.pointerMove(400, 300);  // 100 px: 20 degrees
  engine.runFrames(1);
  in.pointerButton(0, false);
  engine.runFrames(90);
  // The pivot starts from the table's yaw, so the drag adds to that. fmod covers passing a full
  // turn: 350 + 20 = 370 reads back as 10.
  EXPECT_NEAR(pivot->transform().eulerAngles().y, std::fmod(tableYaw + 20, 360.0f), 0.01f);
  EXPECT_NEAR(table->transform().eulerAngles().y, pivot->transform().eulerAngles().y, 0.1f)
      << "the table eased after the pivot";
}

}  // namespace
}  // namespace cameras::test
