// Props and small behaviours: spinning and scrolling props, the propeller,
// animations started by arrival or timers, the rider's limb goals, UI
// sizing, lifetime utilities and the test panel switcher.
#include "cameras/animation_starters.h"
#include "cameras/hands_handling.h"
#include "cameras/prop_motion.h"
#include "cameras/scene_utilities.h"
#include "cameras/ui_helpers.h"
#include "cameras_fixture.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace cameras::test {
namespace {

using sl::Object;
using sl::Vec3;
using sl::test::expectNear;

using Props = CamerasScene;

TEST_F(Props, RotatorTurnsByTheCurvePerFrameAndClearsPitchAndRoll) {
  Object* coin = make("Coin");
  coin->transform().setEulerAngles({30, 10, 20});
  auto* r = coin->addComponent<Rotator>();
  // The turn in a frame is the curve's value at the clock times speed, without the frame's length.
  // The end slopes of zero make the value ease from 1 to 3 over one second.
  r->curve = sl::KeyframeCurve{{0, 1, 0, 0}, {1, 3, 0, 0}};
  r->speed = 2;
  // A frame of no length still turns the coin: 10 + 1 x 2 = 12. The starting pitch of 30 and roll
  // of 20 are gone after the same frame.
  frames(1, 0.0);  // no time: curve value 1
  EXPECT_NEAR(coin->transform().eulerAngles().y, 12, 1e-3f);
  EXPECT_NEAR(coin->transform().eulerAngles().x, 0, 1e-3f);
  EXPECT_NEAR(coin->transform().eulerAngles().z, 0, 1e-3f);
  // Clock 1/3, 2/3, 1: the curve gives 1.5185, 2.4815 and 3, seven in all.
  frames(3, 1.0 / 3);
  // The three frames add 2 x 1.5185, 2 x 2.4815 and 2 x 3, together 14, which brings the yaw to
  // 26.
  EXPECT_NEAR(coin->transform().eulerAngles().y, 12 + 2 * 7, 0.01f);
  // Turned by something else between frames, it spins on from there; and so
  // when its parent turns under it.
  coin->transform().setEulerAngles({0, 100, 0});
  frames(1, 0.0);  // the curve holds 3 past its end
  EXPECT_NEAR(coin->transform().eulerAngles().y, 106, 0.01f);
  Object* stand = make("Stand");
  // The stand is not turned yet, so attaching the coin leaves its world yaw at 106. The parent's
  // 50 degrees then come in as a separate step.
  coin->setParent(stand);
  stand->transform().setEulerAngles({0, 50, 0});
  frames(1, 0.0);
  EXPECT_NEAR(coin->transform().eulerAngles().y, 162, 0.01f) << "100 + 6, turned 50 with its stand, then 6";
}

TEST_F(Props, ObjectRotatorAndTextureScrollFollowTheClocks) {
  Object* fan = make("Fan");
  auto* rot = fan->addComponent<ObjectRotator>();
  rot->objectSpeed = 2;
  // The rate is the rotation times objectSpeed, 45 x 2 = 90 degrees per second.
  rot->objectRotation = {0, 45, 0};
  Object* belt = make("Belt");
  auto* mesh = belt->addComponent<sl::MeshRenderer>();
  auto* scroll = belt->addComponent<OffSetOfObject>();
  scroll->ScrolY = -0.25f;
  frames(30);
  EXPECT_NEAR(fan->transform().eulerAngles().y, 45, 0.05f) << "90 degrees per second for half a second";
  const sl::Vec2 off = mesh->material().textureOffset;
  // The x rate is left at its default; 0.25 after half a second means 0.5 per second. The y rate
  // set above gives -0.25 x 0.5 = -0.125.
  EXPECT_NEAR(off.x, 0.25f, 1e-3f);
  EXPECT_NEAR(off.y, -0.125f, 1e-3f);
}

TEST_F(Props, AirPlanePropellerBlursWhileTheEngineRunsAndStopsAtOnce) {
  Object* plane = make("Plane");
  Object* still = make("Prop");
  Object* blurred = make("PropBlur");
  auto* a = plane->addComponent<AirPlane>();
  a->prop.reset(still);
  a->propBlured.reset(blurred);
  a->engenOn = true;
  // The short step keeps the turn at 1000 x 0.01 = 10 degrees. Past 90 degrees about x, the same
  // rotation could read back as a different set of Euler angles.
  frames(1, 0.01);
  EXPECT_FALSE(still->activeSelf());
  EXPECT_TRUE(blurred->activeSelf());
  EXPECT_NEAR(blurred->transform().eulerAngles().x, 10, 1e-2f) << "1000 degrees per second about its own x";
  const sl::Quat reached = blurred->transform().rotation();
  a->engenOn = false;
  frames(1, 0.01);
  EXPECT_TRUE(still->activeSelf()) << "the still propeller shows at once";
  EXPECT_FALSE(blurred->activeSelf());
  // For a turn about one axis, w is the cosine of half the angle. Another step to 20 degrees would
  // change it from about 0.996 to 0.985, enough for this check to notice.
  EXPECT_FLOAT_EQ(blurred->transform().rotation().w, reached.w) << "the blurred one keeps its angle";
}

TEST_F(Props, PropsAnimationStartsOnThePlayersArrivalOnly) {
  Object* gate = make("Gate");
  Object* flag = make("Flag");
  auto* anim = flag->addComponent<sl::Animator>();
  auto* h = gate->addComponent<PropsAnimationHandler>();
  h->objectAnim.reset(flag);
  auto* player = make("Car", {}, "Player")->addComponent<sl::BoxCollider>();
  auto* coin = make("Coin", {}, "Coin")->addComponent<sl::BoxCollider>();
  // The handler switches the animator off as it starts, so a frame has to pass before the
  // arrivals. Without that frame the checks would see the animator's own initial state.
  frames(1);
  EXPECT_FALSE(anim->enabled()) << "off before the first frame";
  h->onTriggerEnter(*coin);
  EXPECT_FALSE(anim->enabled());
  // There is no physics system here, so the arrival is delivered by calling the handler directly
  // with the player's collider.
  h->onTriggerEnter(*player);
  EXPECT_TRUE(anim->enabled());
  h->onTriggerEnter(*player);
  EXPECT_TRUE(anim->enabled()) << "a second arrival changes nothing";
}

TEST_F(Props, WaitAndAnimateSetsTheTriggerOnlyWhileTheAnimatorsObjectIsActive) {
  Object* lamp = make("Lamp");
  auto* anim = lamp->addComponent<sl::Animator>();
  auto* w = make("Timer")->addComponent<WaitAndAnimate>();
  w->_animator.reset(anim);
  w->waitTime = 1;
  w->repeateTime = 2;
  // The timer sits on its own object and keeps counting while the lamp is off. Its calls come
  // about 1, 3 and 5 seconds after the start, and the three runs below each pass one of them.
  lamp->setActive(false);
  frames(1, 0.1);
  engine.runSeconds(1.0, 0.1);
  EXPECT_FALSE(anim->isTriggerSet("Animate")) << "inactive at the first call";
  lamp->setActive(true);
  engine.runSeconds(2.0, 0.1);
  EXPECT_TRUE(anim->isTriggerSet("Animate")) << "the next call sets it";
  // A trigger stays set until something clears it. Without this reset the last check would pass on
  // the earlier call and prove nothing about the repeat.
  anim->ResetTrigger("Animate");
  engine.runSeconds(2.0, 0.1);
  EXPECT_TRUE(anim->isTriggerSet("Animate")) << "and every repeat after it";
}

TEST_F(Props, WaitAndAnimateWithoutARepeatTimeCallsOnce) {
  Object* lamp = make("Lamp");
  auto* anim = lamp->addComponent<sl::Animator>();
  auto* w = make("Timer")->addComponent<WaitAndAnimate>();
  w->_animator.reset(anim);
  w->waitTime = 0.5f;
  // A repeat time of zero means a single call. The pending call is visible before 0.5 s, and after
  // it has run nothing may remain scheduled.
  w->repeateTime = 0;
  frames(1);
  EXPECT_TRUE(w->isInvoking("Animate"));
  engine.runSeconds(0.6);
  EXPECT_TRUE(anim->isTriggerSet("Animate"));
  EXPECT_FALSE(w->isInvoking("Animate")) << "no repeating call left behind";
}

TEST_F(Props, DisableAfterTimeSchedulesADeactivationOnEveryEnable) {
  Object* fx = make("Burst");
  // The object is switched off before the behaviour is added, so that waitTime is already set when
  // the first enable schedules its call.
  fx->setActive(false);
  auto* d = fx->addComponent<DisableAfterTime>();
  d->waitTime = 1;
  fx->setActive(true);        // t = 0: off at 1.0
  engine.runSeconds(0.5, 0.1);
  // Switching the object off does not cancel the call that is already waiting. Each enable adds
  // one more, so calls from earlier enables can end a later showing early.
  fx->setActive(false);
  engine.runSeconds(0.1, 0.1);
  fx->setActive(true);        // t = 0.6: off at 1.6
  engine.runSeconds(0.5, 0.1);
  EXPECT_FALSE(fx->activeSelf()) << "the first enable's call still comes at 1.0 s";
  fx->setActive(true);        // t = 1.1: off at 2.1
  engine.runSeconds(0.55, 0.05);
  EXPECT_FALSE(fx->activeSelf()) << "the second enable's call at 1.6 s";
  // This enable is at t = 1.65, so its own call is due at 2.65, after the test has ended. The
  // object going off between 1.95 and 2.2 can therefore be traced to the call of the third enable.
  fx->setActive(true);
  engine.runSeconds(0.3, 0.05);
  EXPECT_TRUE(fx->activeSelf());
  engine.runSeconds(0.25, 0.05);
  EXPECT_FALSE(fx->activeSelf()) << "the third enable's call at 2.1 s";
}

TEST_F(Props, HeightAndWidthMatcherWidensTheImageToItsParentsHeightOnce) {
  Object* canvas = make("Canvas");
  canvas->addComponent<sl::ui::Canvas>();
  Object* bar = engine.createObject("Bar", canvas);
  bar->addComponent<sl::ui::UiRect>()->size = {500, 300};
  Object* icon = engine.createObject("Icon", bar);
  auto* rect = icon->addComponent<sl::ui::UiRect>();
  rect->size = {100, 80};
  auto* m = icon->addComponent<HeightAndWidthMatcher>();
  frames(2);
  // The flag is set once an image was found and the size applied. Until then the behaviour looks
  // again in later frames, so an image added late is still picked up.
  EXPECT_FALSE(m->isSetted) << "no image yet: tries again";
  auto* image = icon->addComponent<sl::ui::Image>();
  frames(1);
  EXPECT_TRUE(m->isSetted);
  EXPECT_TRUE(image->preserveAspect);
  // The parent's height of 300 becomes the icon's width, while the icon's own height stays 80.
  // With preserveAspect on, the picture keeps its proportions inside that wider rectangle.
  EXPECT_FLOAT_EQ(rect->size.x, 300);
  EXPECT_FLOAT_EQ(rect->size.y, 80);
  // The width would become 200 if the parent were read again; the flag set above stops that.
  bar->getComponent<sl::ui::UiRect>()->size = {500, 200};
  frames(2);
  EXPECT_FLOAT_EQ(rect->size.x, 300) << "later parent changes are not followed";
}

TEST_F(Props, ImageUpdateHandlerSwapsTheReferenceAfterSevenTenths) {
  Object* a = make("A");
  Object* b = make("B");
  auto* ia = a->addComponent<sl::ui::Image>();
  auto* ib = b->addComponent<sl::ui::Image>();
  auto* h = make("Handler")->addComponent<ImageUpdateHandler>();
  h->normalImages.reset(ia);
  h->changeImges.reset(ib);
  // The two checks fall at 0.6 s and 0.8 s, on either side of 0.7 s, so small rounding errors in
  // the added steps of 0.1 cannot change the outcome.
  engine.runSeconds(0.6, 0.1);
  EXPECT_EQ(h->normalImages.get(), ia);
  engine.runSeconds(0.2, 0.1);
  EXPECT_EQ(h->normalImages.get(), ib);
}

TEST_F(Props, LifetimeUtilitiesAndTheTestPanelSwitcher) {
  Object* keeper = make("Keeper");
  keeper->addComponent<KeepAcrossLoadsInstance>();
  // No frame has run yet, so the move to the persistent scene happens while the component is being
  // added.
  EXPECT_EQ(keeper->scene(), engine.persistentScene()) << "marked to survive loads on creation";

  Object* tagged = make("Tagged", {}, "Player");
  tagged->addComponent<TestScript>();
  // The Player tag is replaced during the first frame, not when the component is added.
  frames(1);
  EXPECT_EQ(tagged->tag(), "Untaggeg");

  Object* pause = make("Pause");
  Object* over = make("Over");
  Object* success = make("Success");
  Object* on = make("On");
  auto* t = make("Test")->addComponent<GamePlayTestController>();
  t->pasuePannel.reset(pause);
  t->gameOverPannel.reset(over);
  t->gameSuccessPannel.reset(success);
  t->gameOn.reset(on);
  auto state = [&] {
    std::string s;
    // The digits stand for pause, game over, success and the running game, in that order.
    for (Object* o : {pause, over, success, on}) s += o->activeSelf() ? '1' : '0';
    return s;
  };
  // All four objects start active, so this first call also shows that going back closes every
  // panel. It is repeated between the panels below to give each the same starting state.
  t->btnBack();
  EXPECT_EQ(state(), "0001");
  t->btnPause();
  EXPECT_EQ(state(), "1000");
  t->btnBack();
  t->btnGameOver();
  EXPECT_EQ(state(), "0100");
  t->btnBack();
  t->btnGameSuccess();
  EXPECT_EQ(state(), "0010");
  t->btnBackMainMenu();
  EXPECT_EQ(state(), "0000");
  // The switch is requested and not carried out on the spot. As no further frame runs, it is still
  // pending when checked.
  EXPECT_TRUE(engine.sceneSwitchPending()) << "loads the scene of build index 1";
}

// ---- the rider's limbs ---------------------------------------------------------

// A rider rig: hips at the origin, each leg and arm a chain of three joints
// with 0.45 m segments, hanging straight with a slight bend at the middle.
class RiderRig : public CamerasScene {
 protected:
  void SetUp() override {
    CamerasScene::SetUp();
    rider = make("Rider");
    animator = rider->addComponent<sl::Animator>();
    hands = rider->addComponent<HandsHandling>();
    // The roots are placed so that the goals can be reached: the left hip is about 0.68 m from its
    // peg and the left shoulder about 0.61 m from its grip, against a limb length of 0.9 m.
    limb(animator->leftLeg, "LeftLeg", {-0.15f, 0, 0}, {0, -1, 0});
    limb(animator->rightLeg, "RightLeg", {0.15f, 0, 0}, {0, -1, 0});
    limb(animator->leftArm, "LeftArm", {-0.25f, 0.6f, 0}, {0, -1, 0});
    limb(animator->rightArm, "RightArm", {0.25f, 0.6f, 0}, {0, -1, 0});
    struct T { const char* name; Vec3 at; sl::Ref<Object>* slot; };
    for (T t : {T{"PegL", {-0.25f, -0.6f, 0.3f}, &hands->leftFootObj}, T{"PegR", {0.25f, -0.6f, 0.3f}, &hands->rightFootobj},
                T{"GripL", {-0.3f, 0.5f, 0.6f}, &hands->lefthandPos}, T{"GripR", {0.3f, 0.5f, 0.6f}, &hands->rightHandPos}}) {
      Object* o = make(t.name, t.at);
      // A turn of 20 degrees differs from the limbs' resting rotation, so the rotation check
      // cannot pass unless the goal's rotation is really applied.
      o->transform().setEulerAngles({0, 20, 0});
      t.slot->reset(o);
    }
  }
  void limb(std::vector<sl::Ref<Object>>& chain, const std::string& name, Vec3 root, Vec3 down) {
    Object* upper = engine.createObject(name + "Upper", rider);
    upper->transform().setLocalPosition(root);
    Object* middle = engine.createObject(name + "Middle", upper);
    // The 2 cm forward offset matters. Without it the three joints would lie on one line, which
    // defines no plane for the middle joint to bend in.
    middle->transform().setLocalPosition(down * 0.45f + Vec3{0, 0, 0.02f});
    Object* end = engine.createObject(name + "End", middle);
    end->transform().setLocalPosition(down * 0.45f);
    // The order is root, middle, end. The animator takes the limb from this list, and a test below
    // reads the hip as element 0.
    chain = {sl::Ref<Object>(upper), sl::Ref<Object>(middle), sl::Ref<Object>(end)};
  }

  Object* rider = nullptr;
  sl::Animator* animator = nullptr;
  HandsHandling* hands = nullptr;
};

TEST_F(RiderRig, FeetAndHandsReachThePegsAndGripsWithTheirRotation) {
  frames(2);
  EXPECT_EQ(hands->animator.get(), animator) << "takes its own object's animator";
  const std::pair<sl::IkGoal, sl::Ref<Object>*> pins[] = {
      {sl::IkGoal::LeftFoot, &hands->leftFootObj}, {sl::IkGoal::RightFoot, &hands->rightFootobj},
      {sl::IkGoal::LeftHand, &hands->lefthandPos}, {sl::IkGoal::RightHand, &hands->rightHandPos}};
  for (const auto& [goal, target] : pins) {
    Object* end = animator->limbEnd(goal);
    ASSERT_NE(end, nullptr);
    expectNear(end->transform().position(), (*target)->transform().position(), 2e-3f);
    // The angle is in degrees. Position and rotation are checked separately because each goal has
    // its own weight for the two.
    EXPECT_LT(sl::angleBetween(end->transform().rotation(), (*target)->transform().rotation()), 0.5f);
  }
}

TEST_F(RiderRig, HalfWeightGoesHalfWayAndNoGoalsLeaveTheRestPose) {
  Object* foot = animator->limbEnd(sl::IkGoal::LeftFoot);
  // The resting position has to be read before any frame runs, since the goals move the foot in
  // the first one.
  const Vec3 rest = foot->transform().position();
  hands->leftFootPositionWeight = 0.5f;
  hands->leftFootRotationWeight = 0;
  frames(1);
  const Vec3 peg = hands->leftFootObj->transform().position();
  // From rest at (-0.15, -0.9, 0.02) to the peg at (-0.25, -0.6, 0.3), half weight puts the foot
  // at (-0.2, -0.75, 0.16).
  expectNear(foot->transform().position(), lerp(rest, peg, 0.5f), 2e-3f);

  // A disabled behaviour sets no more goals. The foot must return to its resting place in one
  // frame, which shows that solved poses do not build up from frame to frame.
  hands->setEnabled(false);
  frames(1);
  SCOPED_TRACE("goals hold for one frame only");
  expectNear(foot->transform().position(), rest, 1e-4f);
}

TEST_F(RiderRig, AGoalOutOfReachStretchesTheLimbTowardsIt) {
  // The goal is 3 m straight below the hip and the limb is 0.9 m long. The foot should end 0.9 m
  // down on that line, neither at the goal nor left at rest.
  hands->leftFootObj->transform().setPosition({-0.15f, -3, 0});
  frames(1);
  Object* foot = animator->limbEnd(sl::IkGoal::LeftFoot);
  const Vec3 hip = animator->leftLeg[0]->transform().position();
  EXPECT_NEAR(distance(hip, foot->transform().position()), 0.9f, 5e-3f) << "fully stretched";
  expectNear((foot->transform().position() - hip).normalized(), {0, -1, 0}, 1e-2f);
}

}  // namespace
}  // namespace cameras::test
