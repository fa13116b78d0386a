/*
 * Pins down the order and timing of behaviour callbacks: creation, enabling, first frame, frame
 * and physics steps, disabling. Tests attach probes, run whole frames and compare the shared
 * journal, clearing it wherever earlier entries would blur a check. Frame and physics steps leave
 * no journal entries, so they are checked through the probe's counters.
 */
#include <gtest/gtest.h>

#include "probe.h"

namespace sl::test {
namespace {

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbe();
    journal().clear();
  }
  Engine engine;
};

// The label is set after attaching, so a callback that runs during attaching is journalled under
// the default label "probe".
Probe* addProbe(Object* o, const std::string& label) {
  auto* p = o->addComponent<Probe>();
  p->label = label;
  return p;
}

TEST_F(Lifecycle, CopyRunsCreationThenEnabledPerBehaviourInTreeOrderBeforeReturning) {
  engine.content().put("t/pair", Json::parse(R"({
    "name": "Root", "components": [{"type": "Probe", "label": "a"}, {"type": "Probe", "label": "b"}],
    "children": [{"name": "Child", "components": [{"type": "Probe", "label": "c"}]},
                 {"name": "Off", "active": false, "components": [{"type": "Probe", "label": "d"}]}]})"));
  Object* root = engine.instantiate(TemplateRef("t/pair"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable", "c:create",
                                                  "c:enable"}));
  journal().clear();
  engine.frame(1.0 / 60);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:first", "b:first", "c:first"}));
  journal().clear();
  // The inactive child is created at its first activation, and starts the next frame.
  root->find("Off")->setActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"d:create", "d:enable"}));
  journal().clear();
  engine.frame(1.0 / 60);
  EXPECT_EQ(journal(), (std::vector<std::string>{"d:first"}));
}

TEST_F(Lifecycle, FirstFrameStepWaitsUntilEnabledAndRunsOnce) {
  Object* o = engine.createObject("O");
  Probe* p = addProbe(o, "p");
  p->setEnabled(false);
  journal().clear();
  engine.runFrames(3);
  EXPECT_TRUE(journal().empty());
  p->setEnabled(true);
  engine.runFrames(3);
  EXPECT_EQ(journal(), (std::vector<std::string>{"p:enable", "p:first"}));
  // Six frames ran, but the three spent disabled count for nothing. The frame that runs the
  // first-frame step runs the frame step too, hence 3.
  EXPECT_EQ(p->frames, 3);
}

TEST_F(Lifecycle, DeactivationDisablesAndStopsRoutinesButNotDelayedCalls) {
  Object* o = engine.createObject("O");
  Probe* p = addProbe(o, "p");
  int resumed = 0;
  // The captures of a coroutine lambda live in the lambda object, not in the coroutine, so this
  // local has to outlast every resume.
  auto routine = [&resumed]() -> Routine {
    for (;;) {
      co_await nextFrame();
      ++resumed;
    }
  };
  p->startRoutine(routine());
  // Two frames take about 0.033 s, so this call is still pending when the object is deactivated
  // and falls due in the 0.2 s after that.
  p->invoke("Tick", 0.1f);
  engine.runFrames(2);
  EXPECT_EQ(resumed, 2);
  o->setActive(false);
  EXPECT_EQ(journal().back(), "p:disable");
  EXPECT_EQ(engine.runningRoutines(), 0u);
  runGameSeconds(engine, 0.2);
  EXPECT_EQ(resumed, 2);
  EXPECT_EQ(p->ticks, 1) << "a delayed call keeps running while its object is inactive";
  EXPECT_EQ(p->frames, 2);
}

TEST_F(Lifecycle, BehaviourAddedDuringAFrameStepStartsNextFrame) {
  struct Spawner : Behaviour {
    Probe* spawned = nullptr;
    void onFrame() override {
      if (!spawned) {
        auto p = std::make_unique<Probe>();
        // Label and raw pointer are both taken care of before the move: the create and enable
        // entries already need the label, and `p` is empty afterwards.
        p->label = "late";
        spawned = p.get();
        object().addComponent(std::move(p));
      }
    }
  };
  Object* o = engine.createObject("O");
  auto* s = o->addComponent<Spawner>();
  engine.frame(1.0 / 60);
  ASSERT_NE(s->spawned, nullptr);
  EXPECT_EQ(s->spawned->frames, 0);
  EXPECT_EQ(journal(), (std::vector<std::string>{"late:create", "late:enable"}));
  engine.frame(1.0 / 60);
  EXPECT_EQ(journal().back(), "late:first");
  EXPECT_EQ(s->spawned->frames, 1);
}

// A probe whose type asks to take its first-frame step before the others.
struct EarlyProbe : Probe {
  static void describe(TypeBuilder<EarlyProbe>& t) { t.firstFrameOrder(-10); }
};

TEST_F(Lifecycle, FirstFrameStepsDueTogetherRunInTheirTypesOrder) {
  TypeRegistry::global().add<EarlyProbe>("EarlyProbe");
  Object* o = engine.createObject("O");
  addProbe(o, "a");
  auto* early = o->addComponent<EarlyProbe>();
  early->label = "early";
  addProbe(engine.createObject("P"), "b");
  journal().clear();
  engine.frame(1.0 / 60);
  // The early probe was attached after "a" yet comes first; "a" and "b", which set no order, keep
  // their creation order.
  EXPECT_EQ(journal(), (std::vector<std::string>{"early:first", "a:first", "b:first"}));
}

TEST_F(Lifecycle, FrameTimeIsClampedAndPhysicsStepsFollowTheStepLength) {
  Object* o = engine.createObject("O");
  Probe* p = addProbe(o, "p");
  engine.frame(2.0);  // a stall: counted as 1/3 s
  EXPECT_FLOAT_EQ(engine.time().frameDelta, 1.0f / 3.0f);
  // Sixteen whole steps make 0.32 s; the 0.013 s left over is too short for another.
  EXPECT_EQ(p->steps, 16);  // 0.333 s of 0.02 s steps
  EXPECT_NEAR(engine.time().realTime, 2.0, 1e-6) << "real time is not clamped";

  Engine slow;
  Probe* q = slow.createObject("Q")->addComponent<Probe>();
  slow.time().scale = 0.25f;
  // Shrinking the step along with the time scale keeps about 50 steps per real second. At 0.02 s,
  // the 0.25 s of game time would hold only 12.
  slow.time().stepLength = 0.25f * 0.02f;
  for (int i = 0; i < 60; ++i) slow.frame(1.0 / 60);
  // One real second at scale 0.25 is 0.25 s of game time: 50 steps of 0.005 s.
  EXPECT_NEAR(q->steps, 50, 1);
}

}  // namespace
}  // namespace sl::test
