/*
 * Builds a small driving scene in memory and stands between the play code and the platform, so a
 * test can set what the platform reports and read back what was asked of it. VehiclePlay owns the
 * engine and a FakePort, and installs the port before a test body runs. A test normally calls
 * buildPlayScene() first and buildCar() second, because the car is entered in the scene registry
 * only if that registry already exists. Frames are then advanced with steps() or runFor(), and
 * results are read from the port, the fake components or the log.
 */
#pragma once
// A small play scene built in code: the registries, the play controller, a
// level controller and the player's vehicle, with a recording platform port.
// Trigger contacts are driven through the
// behaviours' triggerEntered()/triggerExited() steps.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/graphic.h"
#include "play/air_zones.h"
#include "play/collider_trigger_handler.h"
#include "play/enemies.h"
#include "play/game_controller.h"
#include "play/level_controller.h"
#include "play/nitro.h"
#include "play/play_types.h"
#include "play/registries.h"
#include "play/respawn_player.h"
#include "play/platform_port.h"

namespace vehicle_test {

using sl::Object;
using sl::Vec3;

// Stand-ins for the platform components the port acts on.
struct FakeBody : sl::Component {
  float speed = 0;
  // Pushes are kept in call order together with their mode, so a test can check how many were made
  // as well as their direction and kind.
  std::vector<std::pair<Vec3, play::PushMode>> pushes;
};
struct FakeCamera : sl::Component {
  float fov = 60;
};
struct FakeFollowCamera : sl::Component {
  // Minus one marks a value not written yet. It differs from the height 3 and distance 8 that
  // buildCar() gives the handler, so a test can tell a written setting from an untouched one.
  float height = -1, distance = -1;
};
struct FakeVehicleController : sl::Component {
  float kmh = 0;
};
struct FakeChaseCamera : sl::Component {
  // The port's setter changes target alone; the other values stay as the test left them.
  play::ChaseFov fov{55, 70, 55};
};
struct FakeRenderer : sl::Component {
  sl::Color color{1, 1, 1, 1};
  bool meshOn = true;
  bool animatorOn = true;
};
struct FakeAgent : sl::Component {
  std::vector<Vec3> destinations;
  bool stopped = false;
};

// Lookups by object or by scene return null when no matching fake component is present. The calls
// that take a component cast it without a check, so they must be given the result of the matching
// lookup: bodySpeed() needs what rigidBodyOf() returned, fieldOfView() what cameraOf() returned.
class FakePort : public play::Platform {
 public:
  float groundDistance = 1.0f;  // distance to the ground below every probe
  std::vector<float> probeLengths;
  // Tests fill both sets by hand. Nothing here empties pressed after a frame, so a key counts as
  // newly pressed on every frame until the test removes it.
  std::set<int> held, pressed;
  std::function<std::optional<Vec3>(Vec3, float)> nav;
  std::vector<std::string> effects;
  // Only the latest value per name is kept, and two objects with the same name share one entry, so
  // objects a test wants to tell apart need different names.
  std::map<std::string, bool> kinematic, particles, cameraOn;  // by object name

  void playEffect(const std::string& n) override { effects.push_back(n); }
  void setKinematic(Object& o, bool on) override { kinematic[o.name()] = on; }
  void setParticles(Object& o, bool on) override { particles[o.name()] = on; }
  void setCameraOn(Object& o, bool on) override { cameraOn[o.name()] = on; }

  // The origin is ignored: the ground lies groundDistance below any point. The limit is inclusive,
  // so with a length of 3.8 a ground at 3.7 is hit and one at 3.9 is missed. The length is
  // recorded before the answer, which means misses are recorded too.
  bool raycastDown(Vec3, float maxLength) override {
    probeLengths.push_back(maxLength);
    return groundDistance <= maxLength;
  }
  sl::Component* rigidBodyOf(Object& o) override { return o.getComponent<FakeBody>(); }
  float bodySpeed(sl::Component& b) override { return static_cast<FakeBody&>(b).speed; }
  void addRelativeForce(sl::Component& b, Vec3 f, play::PushMode m) override {
    static_cast<FakeBody&>(b).pushes.push_back({f, m});
  }
  void setMeshRendererEnabled(Object& o, bool on) override {
    if (auto* r = o.getComponent<FakeRenderer>()) r->meshOn = on;
  }
  // An object without a FakeRenderer has no colour to report, which is different from having the
  // default white.
  std::optional<sl::Color> materialColor(Object& o) override {
    if (auto* r = o.getComponent<FakeRenderer>()) return r->color;
    return std::nullopt;
  }
  void setMaterialColor(Object& o, sl::Color c) override {
    if (auto* r = o.getComponent<FakeRenderer>()) r->color = c;
  }
  void setAnimatorEnabled(Object& o, bool on) override {
    if (auto* r = o.getComponent<FakeRenderer>()) r->animatorOn = on;
  }
  sl::Component* cameraOf(Object& o) override { return o.getComponent<FakeCamera>(); }
  float fieldOfView(sl::Component& c) override { return static_cast<FakeCamera&>(c).fov; }
  void setFieldOfView(sl::Component& c, float d) override { static_cast<FakeCamera&>(c).fov = d; }
  // This searches the whole scene and takes the first match, as do the other find calls; the calls
  // ending in Of look at one object only.
  sl::Component* findFollowCamera() override { return sl::engine().findFirst<FakeFollowCamera>(); }
  void setFollowHeight(sl::Component& c, float h) override { static_cast<FakeFollowCamera&>(c).height = h; }
  void setFollowDistance(sl::Component& c, float d) override { static_cast<FakeFollowCamera&>(c).distance = d; }
  sl::Component* findVehicleController() override { return sl::engine().findFirst<FakeVehicleController>(); }
  sl::Component* vehicleControllerOf(Object& o) override { return o.getComponent<FakeVehicleController>(); }
  float vehicleSpeedKmh(sl::Component& c) override { return static_cast<FakeVehicleController&>(c).kmh; }
  sl::Component* findChaseCamera() override { return sl::engine().findFirst<FakeChaseCamera>(); }
  play::ChaseFov chaseFov(sl::Component& c) override { return static_cast<FakeChaseCamera&>(c).fov; }
  void setChaseTargetFov(sl::Component& c, float d) override { static_cast<FakeChaseCamera&>(c).fov.target = d; }
  bool keyHeld(int k) override { return held.count(k) > 0; }
  bool keyPressedThisFrame(int k) override { return pressed.count(k) > 0; }
  // The test for an empty function matters because calling an empty std::function throws. Without
  // a nav function set, no point is ever found.
  std::optional<Vec3> navNearestPoint(Vec3 p, float d) override { return nav ? nav(p, d) : std::nullopt; }
  void setNavDestination(Object& o, Vec3 t) override {
    if (auto* a = o.getComponent<FakeAgent>()) a->destinations.push_back(t);
  }
  void stopNavAgent(Object& o) override {
    if (auto* a = o.getComponent<FakeAgent>()) a->stopped = true;
  }
};

class VehiclePlay : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture for each test, but the class-wide registries, the health value
  // and the preferences outlive it. Clearing them here keeps a test from seeing pointers into the
  // previous test's engine, or health lost in an earlier test.
  void SetUp() override {
    play::registerPlayTypes();
    sl::Prefs::useInMemory();
    SceneObjectsContainer::instance.clear();
    UiObjectsContainer::instance.clear();
    GameStateHandler::instance.clear();
    GameController::instance.clear();
    ColliderTriggerHandler::instance.clear();
    RespawnPlayer::instance.clear();
    PlayerDead::_instance.reset();
    HealthBarScript::healthBar.reset();
    HealthBarScript::health = 100;
    play::Platform::install(&port);
    // Taken last, so that lines logged during the set-up above are not counted by logged().
    logStart = sl::Log::total();
  }
  void TearDown() override {
    // The port is a member and dies with the fixture, before the engine that was declared ahead of
    // it. Removing it here keeps the class-wide pointer from outliving the port while the engine's
    // objects are still being destroyed.
    play::Platform::install(nullptr);
  }

  // The play scene: registries, HUD pieces, the play controller and a level.
  void buildPlayScene() {
    Object* reg = engine.createObject("Registries");
    state = reg->addComponent<GameStateHandler>();
    scene = reg->addComponent<SceneObjectsContainer>();
    ui = reg->addComponent<UiObjectsContainer>();
    Object* canvas = engine.createObject("Canvas");
    nosBar = engine.createObject("NosBar", canvas);
    // The gauge is a child of the bar, so switching the bar off also hides the gauge in the
    // hierarchy while its own active flag stays set.
    gauge = engine.createObject("Gauge", nosBar);
    gauge->addComponent<sl::ui::Image>();
    gauge->addComponent<HealthBarScript>();
    nosButton = engine.createObject("NosButton", canvas);
    coinLabel = engine.createObject("Coins", canvas)->addComponent<sl::ui::Text>();
    ui->nosButton.reset(nosButton);
    ui->gameProgressionHud_Camera.reset(engine.createObject("HudCamera"));
    ui->levelWinPanel.reset(engine.createObject("WinPanel", canvas));
    ui->levelFailPanel.reset(engine.createObject("FailPanel", canvas));
    ui->respawnPanel.reset(engine.createObject("RespawnPanel", canvas));
    ui->drivingCanvas.reset(engine.createObject("DrivingCanvas", canvas));
    // The result panels start closed, so a panel found active later was opened by the play code.
    for (Object* p : {ui->levelWinPanel.get(), ui->levelFailPanel.get(), ui->respawnPanel.get()}) p->setActive(false);
    Object* vcc = engine.createObject("VCC");
    follow = vcc->addComponent<FakeFollowCamera>();
    scene->VCC.reset(vcc);
    Object* mainCam = engine.createObject("MainCamera");
    mainCam->setTag("MainCamera");
    camera = mainCam->addComponent<FakeCamera>();
    engine.createObject("CamFlame", mainCam);
    game = engine.createObject("GameController")->addComponent<GameController>();
    game->nosBar.reset(nosBar);
    game->coinCounter.reset(coinLabel);
    nosBar->setActive(false);  // the play controller hides the gauge at its creation
    Object* level = engine.createObject("Level");
    level->addComponent<LevelController>();
    // The level is linked here because the registry holds the level's object, not its controller;
    // the controller pointer kept below is for the tests.
    scene->currentLevelControllerObject.reset(level);
    levelController = level->getComponent<LevelController>();
  }

  // The player's vehicle: root tagged "Player" with a body, the coin effect
  // as child 0, intact and wrecked bodies, exhaust holders.
  Object* buildCar(bool withHandler = true) {
    // Pass false to get a car without the trigger handler, for tests that add a different
    // behaviour; handler then stays as it was, null on a first call.
    car = engine.createObject("Car");
    car->setTag("Player");
    body = car->addComponent<FakeBody>();
    car->addComponent<FakeVehicleController>();
    engine.createObject("CoinEffect", car);
    Object* intact = engine.createObject("SimpleBody", car);
    Object* wreck = engine.createObject("DestroyedBody", car);
    wreck->addComponent<FakeRenderer>();
    Object* rider = engine.createObject("Rider", wreck);
    // The rider has a renderer of its own below the wreck's, so a test can tell a change to the
    // wreck alone from one that also reaches its children.
    rider->addComponent<FakeRenderer>();
    Object* nos = engine.createObject("Nos", car);
    engine.createObject("FlameL", nos);
    engine.createObject("FlameR", nos);
    // Without buildPlayScene() there is no registry to enter the car in, and the car is still
    // usable by behaviours that need only its tag or components.
    if (scene) scene->playerObject.reset(car);
    if (withHandler) {
      handler = car->addComponent<ColliderTriggerHandler>();
      handler->simpleBody.reset(intact);
      handler->destoyedBody.reset(wreck);
      handler->airValue = 2.5f;
      handler->vehicleCameraHeight = 3;
      handler->vehicleCameraDistance = 8;
    }
    return car;
  }

  Object* tagged(const std::string& name, const std::string& tag, Vec3 at = {}) {
    Object* o = engine.createObject(name);
    o->setTag(tag);
    o->transform().setPosition(at);
    return o;
  }

  // One frame of 0.02 s of real time: one physics step at any time scale
  // whose step length is scale x 0.02 s.
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.frame(0.02);
  }
  void runFor(double gameSeconds) {
    // The end is measured in game time while the frames are given in real time, so slow motion
    // takes more frames: about 240 rather than 60 for one game second at scale 0.25. The small
    // tolerance stops rounding from adding a frame, and the loop ends only if game time advances.
    const double end = engine.time().gameTime + gameSeconds;
    while (engine.time().gameTime + 1e-9 < end) engine.frame(1.0 / 60.0);
  }
  // Counts exact name matches over the whole test, since the list is not emptied between steps.
  int count(const std::string& effect) const {
    int n = 0;
    for (auto& e : effects) n += e == effect;
    return n;
  }
  // The whole text of a line must match, and only lines written after SetUp() are looked at.
  std::size_t logged(const std::string& text) const {
    std::size_t n = 0;
    for (auto& l : sl::Log::since(logStart)) n += l.text == text;
    return n;
  }

  // Declaration order matters here: the port must come before the references bound to its members,
  // and members are destroyed in reverse order, the port before the engine.
  sl::Engine engine;
  FakePort port;
  // These are the port's own containers under shorter names, not copies, so clearing one clears
  // the port's record.
  std::vector<std::string>& effects = port.effects;
  std::map<std::string, bool>& kinematic = port.kinematic;
  std::map<std::string, bool>& particles = port.particles;
  std::map<std::string, bool>& cameraOn = port.cameraOn;
  std::size_t logStart = 0;

  // The pointers from here down are null until the build functions fill them. They refer to
  // objects created through the engine, which the fixture must not delete.
  GameStateHandler* state = nullptr;
  SceneObjectsContainer* scene = nullptr;
  UiObjectsContainer* ui = nullptr;
  GameController* game = nullptr;
  LevelController* levelController = nullptr;
  Object* nosBar = nullptr;
  Object* gauge = nullptr;
  Object* nosButton = nullptr;
  sl::ui::Text* coinLabel = nullptr;
  FakeFollowCamera* follow = nullptr;
  FakeCamera* camera = nullptr;
  Object* car = nullptr;
  FakeBody* body = nullptr;
  // Set only when buildCar() is called with its default argument.
  ColliderTriggerHandler* handler = nullptr;
};

}  // namespace vehicle_test
