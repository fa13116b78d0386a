/*
 * Checks when the engine runs delayed calls, repeating calls and routines, measured in game time
 * and in frames. A test adds a behaviour to an object, schedules work through it, advances the
 * engine by frames or game seconds, and then reads what the behaviour recorded. The Timing fixture
 * gives each test its own Engine, but the type registry, the journal and Marker's record are
 * shared, so they are filled or cleared before use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "probe.h"

namespace sl::test {
namespace {

// A countdown written as a chain of delayed calls by operation name.
struct Chain : Behaviour {
  std::vector<std::pair<std::string, double>> fired;
  // The time noted is that of the frame which ran the call, not the time the call was due, so it
  // can be up to a frame later.
  void note(const char* n) { fired.emplace_back(n, Engine::current().time().gameTime); }
  void onFirstFrame() override { invoke("StartDelay", 0.09f); }
  void StartDelay() { note("StartDelay"); invoke("TwoObject", 1.0f); }
  void TwoObject() { note("TwoObject"); invoke("OneObject", 1.4f); }
  void OneObject() { note("OneObject"); invoke("GOObject", 1.4f); }
  void GOObject() { note("GOObject"); invoke("GOObjectOff", 1.3f); }
  void GOObjectOff() { note("GOObjectOff"); }
  static void describe(TypeBuilder<Chain>& t) {
    t.op("StartDelay", &Chain::StartDelay).op("TwoObject", &Chain::TwoObject).op("OneObject", &Chain::OneObject)
        .op("GOObject", &Chain::GOObject).op("GOObjectOff", &Chain::GOObjectOff);
  }
};

class Timing : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbe();
    TypeRegistry::global().add<Chain>("Chain");
    journal().clear();
  }
  Engine engine;
};

TEST_F(Timing, CountdownChainLandsAtItsSummedDelay) {
  auto* c = engine.createObject("C")->addComponent<Chain>();
  engine.frame(1.0 / 60);  // the first-frame step schedules the chain
  const double start = engine.time().gameTime;
  runGameSeconds(engine, 6.0);
  ASSERT_EQ(c->fired.size(), 5u);
  // These are the running sums of Chain's delays: 0.09, then + 1.0, + 1.4, + 1.4 and + 1.3. At 60
  // frames a second 0.09 falls between frame 5 (0.083) and frame 6 (0.1), so a call may land late,
  // but the fifth gets the same one-frame allowance as the first: lateness must not add up along
  // the chain.
  const double expected[] = {0.09, 1.09, 2.49, 3.89, 5.19};
  for (int i = 0; i < 5; ++i) {
    double at = c->fired[i].second - start;
    EXPECT_GE(at, expected[i] - 1e-6) << c->fired[i].first;
    EXPECT_LT(at, expected[i] + 1.0 / 60 + 1e-6) << c->fired[i].first;
  }
}

struct ScaleCase {
  float scale;
  int delayedCallsAfterOneRealSecond;  // a 0.2 s delayed call, repeating every 0.2 s
  bool scaledWaitDone;                 // a 0.5 s scaled wait
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "scale " << c.scale; }

class TimeScales : public Timing, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScales, ScaledWaitsFollowTheScaleRealWaitsDoNot) {
  const ScaleCase c = GetParam();
  Object* o = engine.createObject("O");
  auto* p = o->addComponent<Probe>();
  bool scaledDone = false, realDone = false;
  // A coroutine lambda reaches its captures through the closure object, so both lambdas are named
  // locals that outlive the frames run below. Starting a routine from a temporary lambda would
  // leave the resumed body with a dangling closure.
  auto scaled = [&]() -> Routine { co_await waitSeconds(0.5f); scaledDone = true; };
  auto real = [&]() -> Routine { co_await waitRealSeconds(0.5f); realDone = true; };
  engine.time().scale = c.scale;
  p->invokeRepeating("Tick", 0.2f, 0.2f);
  p->startRoutine(scaled());
  p->startRoutine(real());
  // The 61st frame is for the fifth call, due at 1.0 s: after 60 frames the sum of sixtieths could
  // fall just short of it by rounding.
  engine.runFrames(61);  // just over one real second
  EXPECT_EQ(p->ticks, c.delayedCallsAfterOneRealSecond);
  EXPECT_EQ(scaledDone, c.scaledWaitDone);
  EXPECT_TRUE(realDone);
}

// 61 frames are about 1.017 real seconds. At scale 1 the calls at 0.2, 0.4, 0.6, 0.8 and 1.0 run;
// at 0.25 only 0.254 game seconds pass, enough for the call at 0.2 but not for the 0.5 s wait; the
// two smallest scales reach neither.
INSTANTIATE_TEST_SUITE_P(Scales, TimeScales,
                         ::testing::Values(ScaleCase{1.0f, 5, true}, ScaleCase{0.25f, 1, false},
                                           ScaleCase{0.0001f, 0, false}, ScaleCase{0.0f, 0, false}));

TEST_F(Timing, DelayedCallsRunWhileDisabledAndDieWithTheirBehaviour) {
  Object* o = engine.createObject("O");
  auto* p = o->addComponent<Probe>();
  p->invokeRepeating("Tick", 0.1f, 0.1f);
  EXPECT_TRUE(p->isInvoking("Tick"));
  EXPECT_FALSE(p->isInvoking("Call"));
  p->setEnabled(false);
  runGameSeconds(engine, 0.35);
  EXPECT_EQ(p->ticks, 3);
  engine.destroy(o);
  engine.frame(1.0 / 60);
  EXPECT_EQ(engine.pendingInvokes(), 0u);
  runGameSeconds(engine, 1.0);  // nothing to call: must not touch freed memory
}

TEST_F(Timing, CancelStopsPendingAndRepeatingCalls) {
  auto* p = engine.createObject("O")->addComponent<Probe>();
  p->invoke("Call", 0.5f);
  p->invokeRepeating("Tick", 0.0f, 0.1f);
  runGameSeconds(engine, 0.25);
  // Only the named call goes. Call, due at 0.5, is still pending at 0.25, so isInvoking() without
  // a name stays true until cancelInvoke() without a name clears the rest.
  p->cancelInvoke("Tick");
  const int ticks = p->ticks;
  EXPECT_GT(ticks, 0);
  EXPECT_TRUE(p->isInvoking());
  p->cancelInvoke();
  EXPECT_FALSE(p->isInvoking());
  runGameSeconds(engine, 1.0);
  EXPECT_EQ(p->ticks, ticks);
  EXPECT_EQ(p->calls, 0);
}

// Records the order its calls run in; a call may schedule a follow-up.
struct Marker : Behaviour {
  // One record serves all Markers in all engines, so a test clears it before scheduling; entries
  // left from an earlier run would shift every index.
  static std::vector<std::pair<int, double>>& ran() {
    static std::vector<std::pair<int, double>> r;
    return r;
  }
  int id = 0;
  float followUp = -1;  // >= 0: the call schedules "Again" after this long
  void Mark() {
    ran().emplace_back(id, Engine::current().time().gameTime);
    if (followUp >= 0) invoke("Again", followUp);
  }
  void Again() { ran().emplace_back(-id, Engine::current().time().gameTime); }
  static void describe(TypeBuilder<Marker>& t) { t.op("Mark", &Marker::Mark).op("Again", &Marker::Again); }
};

TEST_F(Timing, DelayedCallsRunByDueTimeThenInTheOrderTheyWereScheduled) {
  TypeRegistry::global().add<Marker>("Marker");
  // Many calls over few distinct delays, scheduled over several frames:
  // ties in due time are common and must keep their scheduling order. The
  // delays run from none to far beyond what the queue keeps close at hand
  // (seconds to minutes), and the second run plays at fifty times the speed,
  // so that frames jump over many seconds at once.
  const float delays[] = {0, 0.001f, 0.05f, 0.1f, 0.3f, 3.9f, 7.99f, 8.5f, 20, 100};
  for (float timeScale : {1.0f, 50.0f}) {
    SCOPED_TRACE(timeScale);
    Engine e;
    e.time().scale = timeScale;
    Marker::ran().clear();
    std::vector<Marker*> markers;
    for (int i = 0; i < 3000; ++i) {
      markers.push_back(e.createObject("M")->addComponent<Marker>());
      markers.back()->id = i + 1;
    }
    struct Scheduled { double due; int order; int id; };
    std::vector<Scheduled> expected;
    std::uint32_t rng = 12345;
    int order = 0;
    for (int frame = 0; frame < 4; ++frame) {
      // Steps of four starting at the frame number schedule each marker exactly once over the four
      // frames, 750 in each.
      for (int i = frame; i < 3000; i += 4) {
        rng = rng * 1664525u + 1013904223u;
        const float delay = delays[(rng >> 16) % std::size(delays)];
        markers[i]->invoke("Mark", delay);
        // Ties are compared exactly below, so the due time is worked out in double from the game
        // time before the frame runs, and order numbers the calls as they are made.
        expected.push_back({e.time().gameTime + delay, order++, i + 1});
      }
      e.frame(1.0 / 60);
    }
    // The last calls are made before the fourth frame and the longest delay is 100 s, so 101 s
    // counted from after that frame outlasts them all.
    runGameSeconds(e, 101);
    std::stable_sort(expected.begin(), expected.end(), [](const Scheduled& a, const Scheduled& b) {
      return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    ASSERT_EQ(Marker::ran().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(Marker::ran()[i].first, expected[i].id) << "call " << i;
      EXPECT_GE(Marker::ran()[i].second + 1e-9, expected[i].due);
    }
    EXPECT_EQ(e.pendingInvokes(), 0u);
  }
}

// A repeat shorter than a frame runs once a frame, whatever it is; a repeat
// of minutes comes back each time it is due.
TEST_F(Timing, RepeatsShorterThanAFrameAndLongerThanMinutesKeepTheirPace) {
  auto* fast = engine.createObject("Fast")->addComponent<Probe>();
  auto* slow = engine.createObject("Slow")->addComponent<Probe>();
  // This repeat would come due about 33 times in one frame of 1/60 s. Some 60 ticks in a second,
  // not 2000, show that missed repeats are not made up.
  fast->invokeRepeating("Tick", 0.0f, 0.0005f);
  slow->invokeRepeating("Tick", 10.0f, 90.0f);
  runGameSeconds(engine, 1.0);
  EXPECT_GE(fast->ticks, 59);
  EXPECT_LE(fast->ticks, 61);
  fast->cancelInvoke();
  runGameSeconds(engine, 200.0);
  EXPECT_EQ(slow->ticks, 3) << "at 10, 100 and 190 s";
  EXPECT_TRUE(slow->isInvoking("Tick"));
  EXPECT_FALSE(fast->isInvoking());
}

TEST_F(Timing, ACallScheduledWithoutDelayByARunningCallWaitsForTheNextFrame) {
  TypeRegistry::global().add<Marker>("Marker");
  Marker::ran().clear();
  auto* a = engine.createObject("A")->addComponent<Marker>();
  auto* b = engine.createObject("B")->addComponent<Marker>();
  a->id = 1;
  a->followUp = 0;
  b->id = 2;
  a->invoke("Mark", 0.09f);
  b->invoke("Mark", 0.09f);
  auto* c = engine.createObject("C")->addComponent<Marker>();
  c->id = 3;
  c->invoke("Mark", 0.095f);  // due later, but run in the same frame as a and b (at 0.1)
  while (Marker::ran().empty()) engine.frame(1.0 / 60);
  // The follow-up of a is due at 0.09, before c, but it waits for the next frame.
  ASSERT_EQ(Marker::ran().size(), 3u);
  EXPECT_EQ(Marker::ran()[0].first, 1);
  EXPECT_EQ(Marker::ran()[1].first, 2);
  EXPECT_EQ(Marker::ran()[2].first, 3);
  EXPECT_TRUE(a->isInvoking("Again"));
  const double firstFrame = Marker::ran()[0].second;
  engine.frame(1.0 / 60);
  ASSERT_EQ(Marker::ran().size(), 4u);
  EXPECT_EQ(Marker::ran()[3].first, -1);
  EXPECT_GT(Marker::ran()[3].second, firstFrame);
  EXPECT_FALSE(a->isInvoking());
}

TEST_F(Timing, UnknownOperationIsLoggedAndNothingIsScheduled) {
  auto* p = engine.createObject("O")->addComponent<Probe>();
  p->invoke("NoSuchThing", 0.1f);
  EXPECT_EQ(engine.pendingInvokes(), 0u);
  EXPECT_TRUE(Log::contains("delayed call: Probe has no operation NoSuchThing"));
}

TEST_F(Timing, RoutineWaitsInOrderAndEndOfFrameComesAfterTheFrameSteps) {
  struct Late : Behaviour {
    std::vector<std::string>* out = nullptr;
    void onAfterFrame() override { out->push_back("after-frame"); }
  };
  std::vector<std::string> order;
  auto* l = engine.createObject("O")->addComponent<Late>();
  l->out = &order;
  auto body = [&]() -> Routine {
    order.push_back("start");
    co_await endOfFrame();
    order.push_back("end-of-frame");
    co_await nextFrame();
    order.push_back("next-frame");
    // Frame 1 leaves three entries and frame 2 adds "next-frame" and "after-frame", making five.
    // The test in frame 3 still sees five, and that frame's "after-frame" makes six, so the wait
    // ends in frame 4.
    co_await waitUntil([&] { return order.size() >= 6; });
    order.push_back("until");
  };
  RoutineHandle h = l->startRoutine(body());
  EXPECT_TRUE(h.running());
  engine.runFrames(4);
  EXPECT_EQ(order, (std::vector<std::string>{"start", "after-frame", "end-of-frame", "next-frame", "after-frame",
                                             "after-frame", "until", "after-frame"}));
  EXPECT_FALSE(h.running());
}

TEST_F(Timing, StoppedRoutineNeverResumes) {
  auto* p = engine.createObject("O")->addComponent<Probe>();
  int n = 0;
  auto body = [&]() -> Routine { for (;;) { co_await nextFrame(); ++n; } };
  RoutineHandle h = p->startRoutine(body());
  engine.runFrames(2);
  p->stopRoutine(h);
  engine.runFrames(2);
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(h.running());
}

TEST_F(Timing, SeededRandomRepeatsAndKeepsItsRanges) {
  Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    int x = a.range(3, 7);
    EXPECT_EQ(x, b.range(3, 7));
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 7);
    float f = a.range(-2.0f, 2.0f);
    EXPECT_EQ(f, b.range(-2.0f, 2.0f));
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 2.0f);
    Vec2 p = a.insideUnitCircle();
    // The result is dropped, but b must make the same draw as a, or the two would be out of step
    // in the next round.
    b.insideUnitCircle();
    EXPECT_LE(p.x * p.x + p.y * p.y, 1.0f);
  }
  EXPECT_EQ(a.range(5, 5), 5);
}

}  // namespace
}  // namespace sl::test
