// The stored key bindings and the touch-button choice: binding swaps keys
// between actions and refuses keys with a job of their own; the key map
// makes a rebound key drive as the action's own key; bad stored values fall
// back with a log line and leave the profile as it was.
#include <gtest/gtest.h>

#include <string>

#include "flow/control_bindings.h"
#include "platform/core/log.h"
#include "platform/input/key_codes.h"
#include "platform/prefs/pref_store.h"

namespace flow::controls {
namespace {

namespace keys = sl::keys;
// No action has this as its own key, so binding it takes nothing from another action.
constexpr int M = keys::letter('m');

// Every test begins with an in-memory store and an empty log, so bindings or errors of one test
// cannot reach the next.
class ControlBindings : public ::testing::Test {
 protected:
  void SetUp() override {
    sl::Prefs::useInMemory();
    sl::Log::clear();
  }
  static std::size_t errorsWith(const std::string& part) {
    std::size_t n = 0;
    // The comparison adds 1 for each line that is an error and contains the text.
    for (const sl::LogLine& l : sl::Log::lines()) n += l.level == sl::LogLevel::Error && l.text.find(part) != std::string::npos;
    return n;
  }
};

TEST_F(ControlBindings, DefaultsAreTheOwnKeysWithAnEmptyMap) {
  const auto k = boundKeys();
  for (int a = 0; a < kActionCount; ++a) EXPECT_EQ(k[static_cast<std::size_t>(a)], actions()[static_cast<std::size_t>(a)].ownKey);
  // The map lists only keys that must act as something else, so it is empty while each action sits
  // on its own key.
  EXPECT_TRUE(keyMap().empty());
  EXPECT_EQ(boundKey(Brake), keys::Space);
  EXPECT_EQ(keyLabel(keys::Space), "SPACE");
  EXPECT_EQ(keyLabel(keys::LeftAlt), "LEFT ALT");
}

TEST_F(ControlBindings, BindingStoresSwapsAndBuildsTheKeyMap) {
  ASSERT_TRUE(bind(Gas, M));
  EXPECT_EQ(sl::Prefs::getInt("KeyGas", 0), M);
  EXPECT_EQ(boundKey(Gas), M);
  // The map goes from the pressed key to the key it acts as. M now acts as W, and W itself is
  // mapped to None, or it would still accelerate beside M.
  EXPECT_EQ(keyMap(), (std::map<int, int>{{M, keys::W}, {keys::W, keys::None}}));

  // Taking another action's key hands it the old one.
  ASSERT_TRUE(bind(Nitro, M));
  EXPECT_EQ(boundKey(Nitro), M);
  EXPECT_EQ(boundKey(Gas), keys::N);
  // Nitro's own key is N, so M acts as N; Gas received N in the swap, so N acts as W; W belongs to
  // no action any more and stays silent.
  EXPECT_EQ(keyMap(), (std::map<int, int>{{M, keys::N}, {keys::N, keys::W}, {keys::W, keys::None}}));

  // Two own keys swapped: each gives the other's code.
  ASSERT_TRUE(resetAll());
  ASSERT_TRUE(bind(SteerLeft, keys::D));
  EXPECT_EQ(boundKey(SteerRight), keys::letter('a'));
  // Both keys are still in use after the swap, so neither is mapped to None.
  EXPECT_EQ(keyMap(), (std::map<int, int>{{keys::D, keys::letter('a')}, {keys::letter('a'), keys::D}}));

  ASSERT_TRUE(resetAll());
  EXPECT_TRUE(keyMap().empty());
}

TEST_F(ControlBindings, KeysWithAJobOfTheirOwnAreRefusedAndNothingChanges) {
  // One action is rebound first, so the loop can check that a refusal leaves both a default and a
  // changed binding alone.
  ASSERT_TRUE(bind(Gas, M));
  // Besides keys with a fixed job, the list holds None and numbers that are no key codes; they are
  // refused by the same call, each with a reason.
  const int refused[] = {keys::Escape, keys::UpArrow, keys::LeftArrow, keys::F1 + 10, keys::Mouse0, keys::None, 9999, -1};
  for (int code : refused) {
    EXPECT_FALSE(canBind(code)) << code;
    EXPECT_FALSE(refusal(code).empty()) << code;
    EXPECT_FALSE(bind(Brake, code)) << code;
    EXPECT_EQ(boundKey(Brake), keys::Space) << code;
    EXPECT_EQ(boundKey(Gas), M) << code;
  }
  EXPECT_EQ(refusal(keys::Escape), "ESC is kept for pause and back");
  EXPECT_TRUE(canBind(keys::LeftShift));
}

TEST_F(ControlBindings, BadStoredKeysFallBackToTheDefaultsWithALogLine) {
  struct Case { const char* what; int gas, reverse; int wantGas, wantReverse; const char* logged; } cases[] = {
      {"not a key code", 9999, keys::S, keys::W, keys::S, "stored key 9999 of KeyGas"},
      {"a refused key", keys::Escape, keys::S, keys::W, keys::S, "stored key 27 of KeyGas"},
      {"two actions on one key", M, M, keys::W, keys::S, "to two actions"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new store and log, so an error logged by the case before cannot satisfy
    // this one.
    sl::Prefs::useInMemory();
    sl::Log::clear();
    sl::Prefs::setInt("KeyGas", c.gas);
    sl::Prefs::setInt("KeyReverse", c.reverse);
    EXPECT_EQ(boundKey(Gas), c.wantGas);
    EXPECT_EQ(boundKey(Reverse), c.wantReverse);
    EXPECT_TRUE(keyMap().empty());
    // At least one, since the stored values are read several times above and each reading may log.
    EXPECT_GE(errorsWith(c.logged), 1u);
    EXPECT_EQ(sl::Prefs::getInt("KeyGas", 0), c.gas) << "the profile is left as it was";
  }
}

TEST_F(ControlBindings, TouchButtonsShowByTheSettingAndTheLastDevice) {
  using D = sl::InputDevice;
  struct Case { TouchButtons setting; D last; bool shown; } cases[] = {
      {TouchButtons::Auto, D::Unknown, true},  {TouchButtons::Auto, D::Touch, true},
      {TouchButtons::Auto, D::Keyboard, false}, {TouchButtons::Auto, D::Gamepad, false},
      {TouchButtons::Always, D::Keyboard, true}, {TouchButtons::Always, D::Gamepad, true},
      {TouchButtons::Never, D::Touch, false},   {TouchButtons::Never, D::Unknown, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(showTouchButtons(c.setting, c.last), c.shown)
        << "setting " << static_cast<int>(c.setting) << " device " << static_cast<int>(c.last);

  EXPECT_EQ(touchButtons(), TouchButtons::Auto);
  setTouchButtons(TouchButtons::Never);
  EXPECT_EQ(sl::Prefs::getInt("TouchControls", -1), 2);
  EXPECT_EQ(touchButtons(), TouchButtons::Never);
  // A number that is no setting reads as Auto and is logged once, without being overwritten.
  sl::Prefs::setInt("TouchControls", 7);
  EXPECT_EQ(touchButtons(), TouchButtons::Auto);
  EXPECT_EQ(errorsWith("TouchControls 7"), 1u);
  EXPECT_EQ(sl::Prefs::getInt("TouchControls", -1), 7) << "left as it was";
}

}  // namespace
}  // namespace flow::controls
