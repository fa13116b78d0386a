// The vehicle's trigger handler: coins, nitro pickups, slow-motion zones,
// explosions, the mega-ramp second finish, checkpoints and respawn.
#include "vehicle_fixture.h"

#include "profile/player_prefs_handler.h"

namespace vehicle_test {
namespace {

using Triggers = VehiclePlay;

// Stands in for the rider figure's hand behaviour, found by its registered name.
struct RiderHands : sl::Behaviour {};

TEST_F(Triggers, CoinCountsOncePlaysCoinsAndIsRemoved) {
  buildPlayScene();
  buildCar();
  steps(1);
  Object* coin = tagged("Coin1", "Coin");
  sl::Ref<Object> alive(coin);
  handler->triggerEntered(*coin);
  // The coin still exists until the frame ends, so the handler itself must recognise that it has
  // already been taken.
  handler->triggerEntered(*coin);  // a second collider of the car in the same step
  // Coins and kills share this counter, and the label shows 20 for each one counted.
  EXPECT_EQ(state->enemiesKilled, 1);
  EXPECT_EQ(count("Coins"), 1);
  EXPECT_EQ(coinLabel->text, "20");
  EXPECT_TRUE(particles["CoinEffect"]) << "the coin-pickup effect plays";
  steps(1);
  EXPECT_FALSE(alive) << "the coin is removed at the end of the frame";
}

TEST_F(Triggers, CoinsTriggerCollectsCoinsOnly) {
  buildPlayScene();
  buildCar(false);
  auto* coins = car->addComponent<CoinsTrigger>();
  Object* nos = tagged("Nos", "NOs");
  coins->triggerEntered(*nos);
  EXPECT_EQ(state->enemiesKilled, 0);
  // Ten separate coins each count once, which takes the label to 10 * 20 = 200.
  for (int i = 0; i < 10; ++i) coins->triggerEntered(*tagged("Coin" + std::to_string(i), "Coin"));
  EXPECT_EQ(state->enemiesKilled, 10);
  EXPECT_EQ(coinLabel->text, "200");
  EXPECT_EQ(count("Coins"), 10);
}

TEST_F(Triggers, ParachuteZoneSlowsTimeAndLeavingRestoresIt) {
  buildPlayScene();
  buildCar();
  Object* zone = tagged("Chute", "Paachute");
  handler->triggerEntered(*zone);
  EXPECT_TRUE(handler->isSlowmoActive);
  EXPECT_FLOAT_EQ(engine.time().scale, 0.25f);
  // Scaling the step with time keeps the step rate steady in real time: 0.005 s of game time at a
  // quarter speed still lasts 0.02 s.
  EXPECT_FLOAT_EQ(engine.time().stepLength, 0.25f * 0.02f);
  handler->triggerExited(*zone);
  EXPECT_FALSE(handler->isSlowmoActive);
  EXPECT_FLOAT_EQ(engine.time().scale, 1.0f);
  EXPECT_FLOAT_EQ(engine.time().stepLength, 0.02f);
}

TEST_F(Triggers, FollowCameraIsFoundAfterTheIntroAndKeepsNormalValuesInSlowMotion) {
  buildPlayScene();
  buildCar();
  // The two runs end at 4.6 s and 4.8 s, on either side of the 4.7 s at which the camera is looked
  // up.
  runFor(4.6);
  EXPECT_FALSE(handler->VCC) << "no camera before 4.7 s";
  runFor(0.2);
  ASSERT_TRUE(handler->VCC);
  EXPECT_FLOAT_EQ(follow->height, 3);
  EXPECT_FLOAT_EQ(follow->distance, 8);
  // Impossible values, so that finding 3 and 8 again proves the handler wrote them after this
  // point.
  follow->height = follow->distance = -1;
  handler->triggerEntered(*tagged("Chute", "Paachute"));
  steps(2);
  // Outside slow motion every step copies the normal values over the slow
  // ones, so the camera keeps the normal height and distance.
  EXPECT_FLOAT_EQ(follow->height, 3);
  EXPECT_FLOAT_EQ(follow->distance, 8);
}

TEST_F(Triggers, NitroPickupRefillsShowsGaugeAndButtonAndGoesAfterAFifthOfASecond) {
  buildPlayScene();
  buildCar();
  // Without this step the hiding would happen after the pickup and undo the button shown by it.
  steps(1);  // the play controller's first frame hides the nitro button
  ASSERT_FALSE(nosButton->activeSelf());
  HealthBarScript::health = 12;
  Object* pickup = tagged("Nitro", "NOs");
  auto* mesh = pickup->addComponent<FakeRenderer>();
  sl::Ref<Object> alive(pickup);
  handler->triggerEntered(*pickup);
  EXPECT_EQ(count("NOs"), 1);
  EXPECT_FLOAT_EQ(HealthBarScript::health, 100);
  EXPECT_TRUE(nosBar->activeSelf());
  EXPECT_TRUE(nosButton->activeSelf());
  EXPECT_FALSE(mesh->meshOn) << "invisible at once";
  // At 0.15 s the pickup is hidden but still exists, and at 0.25 s it is gone, which brackets the
  // 0.2 s delay.
  runFor(0.15);
  EXPECT_TRUE(alive);
  runFor(0.1);
  EXPECT_FALSE(alive);
}

// One environment and the exact sounds, in order, that a wreck plays there.
struct ExplosionCase {
  int environment;
  std::vector<std::string> sounds;
};

class Explosions : public VehiclePlay, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(Explosions, WreckTheCarPlayTheEnvironmentsSoundsAndWinAfterPointEightSeconds) {
  sl::PlayerPrefsHandler::SelectedEnvironment = GetParam().environment;
  buildPlayScene();
  buildCar();
  // The rider's animator and hands are dealt with for a bike or quad, so the flag is needed for
  // the rider checks below.
  handler->isPlayerBikeQuad = true;
  sl::TypeRegistry::global().add<RiderHands>("HandsHandling");
  Object* rider = handler->destoyedBody->child(0);
  auto* hands = rider->addComponent<RiderHands>();
  steps(1);
  EXPECT_FALSE(handler->destoyedBody->activeSelf()) << "hidden before the first frame";
  Object* point = tagged("Boom", "Explosion");
  handler->triggerEntered(*point);
  handler->triggerEntered(*point);  // a second collider of the car in the same step
  // Stops short of the wreck, which comes between 0.25 s and 0.35 s after the contact. The contact
  // merely starts the sequence.
  runFor(0.25);
  EXPECT_EQ(logged("ExplosionCheck"), 0u);
  effects.clear();  // the countdown's first digit sounded meanwhile
  runFor(0.1);
  // Exactly one, although two contacts were reported, so the second did not start another
  // sequence.
  EXPECT_EQ(logged("ExplosionCheck"), 1u);
  EXPECT_TRUE(handler->isVehicleDestroyed);
  EXPECT_FALSE(handler->simpleBody->activeSelf());
  EXPECT_TRUE(handler->destoyedBody->activeSelf());
  EXPECT_EQ(effects, GetParam().sounds);
  EXPECT_FALSE(rider->getComponent<FakeRenderer>()->animatorOn) << "the rider stops animating";
  EXPECT_FALSE(hands->enabled());
  EXPECT_EQ(sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv.get(), 1);
  // The clock still counts from the contact: 0.25 + 0.1 + 0.4 = 0.75 s, just before the win at 0.8
  // s.
  runFor(0.4);  // 0.75 s after the contact
  EXPECT_EQ(sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv.get(), 1);
  runFor(0.1);  // 0.85 s
  EXPECT_EQ(sl::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv.get(), 2) << "won";
}

INSTANTIATE_TEST_SUITE_P(Environments, Explosions,
                         ::testing::Values(ExplosionCase{0, {"VehicleDestroy", "VehicleBurning"}},
                                           ExplosionCase{1, {"Clapping"}}, ExplosionCase{2, {"Clapping"}},
                                           ExplosionCase{4, {"Clapping"}}),
                         [](const auto& i) { return "Environment" + std::to_string(i.param.environment); });

TEST_F(Triggers, WreckDarkensToBlackOverTheDuration) {
  buildPlayScene();
  buildCar();
  auto* paint = handler->destoyedBody->getComponent<FakeRenderer>();
  paint->color = {1, 0.5f, 0.2f, 1};
  handler->ExplosionHandler();
  steps(1);
  // Progress grows by 0.02 / 5 = 0.004 a step. The colour is set before the progress advances, so
  // the first step changes nothing.
  EXPECT_NEAR(handler->_time, 0.02f / 5, 1e-6);
  EXPECT_FLOAT_EQ(paint->color.r, 1) << "the first step lerps by 0";
  steps(100);
  // Progress is about 0.4 here. A single lerp from the starting colour would leave red at 0.6, but
  // each step lerps from the current colour, so the darkening builds up faster.
  EXPECT_LT(paint->color.r, 0.5f);
  EXPECT_GT(paint->color.r, 0.0f);
  // 261 steps in all give 261 * 0.004 = 1.044, so progress has passed 1 and the paint has reached
  // black.
  steps(160);  // past 5 s of steps
  EXPECT_GE(handler->_time, 1.0f);
  EXPECT_NEAR(paint->color.r, 0, 1e-3);
  EXPECT_NEAR(paint->color.g, 0, 1e-3);
}

TEST_F(Triggers, MegaRampSecondFinishStartsTheFinaleOnlyInEnvironmentOne) {
  engine.content().put("test/finale", sl::Json::parse(R"({"name": "Finale"})"));
  for (int env : {0, 1}) {
    SCOPED_TRACE(env);
    // Set before the scene and the car are built, so everything created in this pass sees the same
    // environment.
    sl::PlayerPrefsHandler::SelectedEnvironment = env;
    buildPlayScene();
    buildCar();
    scene->megaRampFinalShowDown = sl::TemplateRef("test/finale");
    Object* point = engine.createObject("FinalePoint");
    point->transform().setPosition({5, 10, 200});
    point->transform().setEulerAngles({0, 90, 0});
    scene->megaRampFinalShowDownPoint.reset(point);
    // The recorded calls also hold what building the scene did. Clearing them leaves only the
    // effects of the contact.
    cameraOn.clear();
    kinematic.clear();
    Object* second = tagged("Second", "OtherPoint");
    handler->triggerEntered(*second);
    handler->triggerEntered(*second);  // a second collider of the car in the same step
    // Nothing at 0.85 s and the finale by 0.95 s, so the delay lies between the two.
    runFor(0.85);
    EXPECT_EQ(engine.find("Finale"), nullptr);
    runFor(0.1);
    Object* finale = engine.find("Finale");
    if (env == 1) {
      ASSERT_NE(finale, nullptr);
      int copies = 0;
      for (auto& r : engine.loadedScene()->roots()) copies += r->name() == "Finale";
      EXPECT_EQ(copies, 1) << "one finale for one contact burst";
      // The finale must take both position and rotation from the show-down point, hence the
      // distinctive z of 200 and yaw of 90.
      EXPECT_NEAR(finale->transform().position().z, 200, 1e-4);
      EXPECT_NEAR(finale->transform().eulerAngles().y, 90, 1e-3);
      EXPECT_FALSE(cameraOn["HudCamera"]);
      EXPECT_TRUE(kinematic["Car"]);
      EXPECT_FALSE(scene->VCC->activeSelf());
    } else {
      EXPECT_EQ(finale, nullptr);
      EXPECT_TRUE(cameraOn.empty());
      EXPECT_TRUE(scene->VCC->activeSelf());
    }
    // Clears this pass by hand before the next: the step lets the destroyed roots go, and SetUp
    // then restores a fresh fixture for the other environment.
    for (auto& r : engine.loadedScene()->roots()) engine.destroy(r.get());
    steps(1);
    SetUp();
  }
}

TEST_F(Triggers, AirProbeUsesTheVehiclesLengthAndStaysDownAfterAWin) {
  buildPlayScene();
  buildCar();
  // 2.4 and 2.6 lie on either side of the car's probe length of 2.5, so the first counts as ground
  // and the second as air.
  port.groundDistance = 2.4f;
  steps(1);
  EXPECT_FALSE(state->isPlayerInAir);
  EXPECT_FLOAT_EQ(port.probeLengths.back(), 2.5f);
  port.groundDistance = 2.6f;
  steps(1);
  EXPECT_TRUE(state->isPlayerInAir);
  // The ground is still 2.6 away, so the win alone is what clears the flag.
  state->isGameWin = true;
  steps(1);
  EXPECT_FALSE(state->isPlayerInAir);
}

TEST_F(Triggers, VehicleTemplateSetsTheFieldsByName) {
  engine.content().put("test/car", sl::Json::parse(R"({"name": "Quad", "tag": "Player",
      "components": [
        {"type": "ColliderTriggerHandler", "airValue": 2, "isPlayerBikeQuad": true,
         "vehicleCameraDistance": 9, "vehicleCameraHeight": 3.5,
         "simpleBody": {"ref": "Quad/Body"}, "destoyedBody": {"ref": "Quad/Wreck"}},
        {"type": "VehicleNitroo", "mode": 1, "value": 6, "MaxfieldofView": 80, "nosParticles": {"ref": "Quad/Nos"}},
        {"type": "ParachuteHandle", "parachuteAnim": {"ref": "Quad/Chute"}},
        {"type": "AirTime"}, {"type": "PlayerDead"}],
      "children": [{"name": "Body"}, {"name": "Wreck"}, {"name": "Nos"}, {"name": "Chute"}]})"));
  // No step is run in this test: the fields, the references and both Instance pointers must be
  // ready as soon as instantiate returns.
  Object* quad = engine.instantiate(sl::TemplateRef("test/car"));
  auto* h = quad->getComponent<ColliderTriggerHandler>();
  ASSERT_NE(h, nullptr);
  EXPECT_FLOAT_EQ(h->airValue, 2);
  EXPECT_TRUE(h->isPlayerBikeQuad);
  EXPECT_FLOAT_EQ(h->vehicleCameraDistance, 9);
  // References are written as paths from the template's root and must resolve to the children of
  // this very copy.
  EXPECT_EQ(h->simpleBody.get(), quad->find("Body"));
  EXPECT_EQ(h->destoyedBody.get(), quad->find("Wreck"));
  // This and the next three fields are not in the JSON, so they check the handler's defaults.
  EXPECT_FLOAT_EQ(h->slowmoValue, 0.25f);
  EXPECT_FLOAT_EQ(h->duration, 5);
  EXPECT_FLOAT_EQ(h->newHeight, 5);
  EXPECT_FLOAT_EQ(h->newDistance, 15);
  auto* n = quad->getComponent<VehicleNitroo>();
  // The JSON holds the number 1, which loads as the enum value Impulse.
  EXPECT_EQ(n->mode, VehicleNitroo::Mode::Impulse);
  EXPECT_FLOAT_EQ(n->value, 6);
  EXPECT_FLOAT_EQ(n->maxVelocity, 50);
  EXPECT_EQ(n->key, 110);
  EXPECT_EQ(n->nosParticles.get(), quad->find("Nos"));
  EXPECT_EQ(quad->getComponent<ParachuteHandle>()->parachuteAnim.get(), quad->find("Chute"));
  EXPECT_EQ(PlayerDead::Instance(), quad->getComponent<PlayerDead>()) << "claimed when enabled";
  EXPECT_EQ(ColliderTriggerHandler::Instance(), h);
}

TEST_F(Triggers, SecondHandlerDestroysItsOwnObject) {
  buildPlayScene();
  buildCar();
  Object* other = engine.createObject("OtherCar");
  // The first handler keeps the Instance. The newcomer gives way by destroying its whole object,
  // which is gone after the next step.
  other->addComponent<ColliderTriggerHandler>();
  EXPECT_EQ(ColliderTriggerHandler::Instance(), handler);
  steps(1);
  EXPECT_EQ(engine.find("OtherCar"), nullptr);
  EXPECT_EQ(ColliderTriggerHandler::Instance(), handler);
}

// ---- checkpoints and respawn -----------------------------------------------

Object* checkpoint(sl::Engine& e, const std::string& name, Vec3 at, float yaw) {
  Object* o = e.createObject(name);
  // The handlers recognise a checkpoint by this tag and store its position and rotation.
  o->setTag("Respawn");
  o->transform().setPosition(at);
  o->transform().setEulerAngles({0, yaw, 0});
  return o;
}

TEST_F(Triggers, RespawnBeforeAnyCheckpointGoesToTheOriginOfAnEmptyStore) {
  buildPlayScene();
  buildCar();
  car->transform().setPosition({30, 4, 90});
  car->transform().setEulerAngles({0, 45, 0});
  // Nothing has been stored, so the missing position and rotation read as 0 and the car goes to
  // the origin unrotated.
  handler->PlayerNewPosision();
  EXPECT_NEAR(car->transform().position().length(), 0, 1e-5);
  EXPECT_NEAR(sl::angleBetween(car->transform().rotation(), sl::Quat::identity()), 0, 1e-3);
}

TEST_F(Triggers, CheckpointsAThenBThenAPutTheCarBackAtA) {
  buildPlayScene();
  buildCar();
  Object* a = checkpoint(engine, "A", {10, 1, 50}, 30);
  Object* b = checkpoint(engine, "B", {-20, 6, 180}, 120);
  handler->triggerEntered(*a);
  handler->triggerEntered(*b);
  EXPECT_FLOAT_EQ(sl::Prefs::getFloat("posZ"), 180);
  // Going back to A overwrites B: the last checkpoint touched counts, not the one furthest along
  // the route.
  handler->triggerEntered(*a);
  EXPECT_FLOAT_EQ(sl::Prefs::getFloat("posX"), 10);
  EXPECT_FLOAT_EQ(sl::Prefs::getFloat("posY"), 1);
  EXPECT_FLOAT_EQ(sl::Prefs::getFloat("posZ"), 50);
  EXPECT_NEAR(sl::Prefs::getFloat("rotY"), 30, 1e-3);
  // Moves the car well away from both checkpoints, so the final position can come only from the
  // stored values.
  car->transform().setPosition({0, -50, 0});
  handler->PlayerNewPosision();
  EXPECT_NEAR(sl::distance(car->transform().position(), {10, 1, 50}), 0, 1e-4);
  EXPECT_NEAR(car->transform().eulerAngles().y, 30, 1e-3);
}

TEST_F(Triggers, RespawnStepOfThePlayControllerRestoresNormalTimeAfterSlowMotion) {
  buildPlayScene();
  buildCar();
  handler->triggerEntered(*checkpoint(engine, "A", {3, 2, 1}, 0));
  handler->triggerEntered(*tagged("Chute", "Paachute"));
  ASSERT_FLOAT_EQ(engine.time().scale, 0.25f);
  // One call has to undo the slow motion, move the car to the stored checkpoint and leave its body
  // free to move again.
  game->RespawnPlayerPosition();
  EXPECT_FLOAT_EQ(engine.time().scale, 1.0f);
  EXPECT_NEAR(sl::distance(car->transform().position(), {3, 2, 1}), 0, 1e-4);
  EXPECT_FALSE(kinematic["Car"]);
}

TEST_F(Triggers, RespawnPlayerProbesStoresAndMovesAndADuplicateGoesAtOnce) {
  buildPlayScene();
  Object* bike = engine.createObject("Bike");
  auto* light = bike->addComponent<RespawnPlayer>();
  light->airValue = 3;
  Object* dup = engine.createObject("Dup");
  // Taken before the component is added, since adding it destroys the object at once and the raw
  // pointer must not be used afterwards.
  sl::Ref<Object> dupAlive(dup);
  dup->addComponent<RespawnPlayer>();
  EXPECT_FALSE(dupAlive) << "destroyed immediately, not at the end of the frame";
  EXPECT_EQ(RespawnPlayer::Instance(), light);

  // 3.5 is beyond the airValue of 3, so the bike counts as airborne.
  port.groundDistance = 3.5f;
  steps(1);
  EXPECT_TRUE(state->isPlayerInAir);
  EXPECT_FLOAT_EQ(port.probeLengths.back(), 3);

  // Stores the checkpoint through the light behaviour itself. No ColliderTriggerHandler exists in
  // this test.
  light->triggerEntered(*checkpoint(engine, "C", {7, 0, 7}, 180));
  light->triggerEntered(*tagged("Coin", "Coin"));
  EXPECT_EQ(state->enemiesKilled, 0) << "the light behaviour ignores coins";
  bike->transform().setPosition({100, 100, 100});
  light->PlayerNewPosision();
  EXPECT_NEAR(sl::distance(bike->transform().position(), {7, 0, 7}), 0, 1e-4);
}

}  // namespace
}  // namespace vehicle_test
