/*
 * Drives the text console against a small scene held in memory. A command line goes through
 * execute(), which finds objects, fields and operations by the names the type registry knows, and
 * answers with JSON: ok with a value, or not ok with an error text. The fixture's value() and
 * error() wrap the two outcomes. Handlers, preferences, input state and the log are static, so
 * SetUp puts them in a known state before it loads the scene. Input is queued and takes effect
 * with the next frame, while the sounds, stats and log commands answer only what is new since
 * their last call.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>

#include "platform/app/console.h"
#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/prefs/pref_store.h"
#include "profile/data_container.h"
#include "profile/register.h"

namespace {

struct Controller : sl::Behaviour {
  int lives = 3;
  float speed = 1.5f;
  std::string label = "go";
  sl::Ref<sl::Object> pausePanel;
  void Add(int n) { lives += n; }
  void Reset() { lives = 3; }
  void Rename(std::string s) { label = std::move(s); }
  // The names given here are the ones that commands and scene data use. A member left out of this
  // list cannot be reached from the console, whatever its C++ access.
  static void describe(sl::TypeBuilder<Controller>& t) {
    t.field("lives", &Controller::lives)
        .field("speed", &Controller::speed)
        .field("label", &Controller::label)
        .field("pausePanel", &Controller::pausePanel)
        .op("Add", &Controller::Add)
        .op("Reset", &Controller::Reset)
        .op("Rename", &Controller::Rename);
  }
};

// Spends about `micros` of this thread's CPU time.
void burn(double micros) {
  // Measures CPU time and not the clock on the wall, so being paused by the system does not
  // shorten the work and the cost checks below stay meaningful on a busy machine.
  const double until = sl::threadCpuMicros() + micros;
  // Volatile keeps the compiler from dropping a loop whose result is never used.
  volatile double x = 1;
  while (sl::threadCpuMicros() < until) x = x * 1.0000001 + 1e-9;
}

// Burns CPU in its frame step.
struct Busy : sl::Behaviour {
  void onFrame() override { burn(300); }
};

// Burns CPU in its fixed step: the first half as the physics world's work
// done from the step (as a car's wheels are), the rest as its own.
struct BusyDriver : sl::Behaviour {
  void onPhysicsStep() override {
    sl::Engine& e = sl::Engine::current();
    // The call returns the part that was being counted before, and that part is restored after the
    // first burn. Without this the second burn would count as physics too.
    const sl::FrameCost was = e.countCostIn(sl::FrameCost::Physics);
    burn(300);
    e.countCostIn(was);
    burn(300);
  }
};

// A system that burns CPU where it says its work is counted.
struct BusySystem : sl::System {
  sl::FrameCost part;
  explicit BusySystem(sl::FrameCost p) : part(p) {}
  sl::FrameCost frameCost() const override { return part; }
  // An instance does its work in just one place: the physics one in the fixed step, the others
  // while rendering. Its cost can therefore be told apart in the figures.
  void physicsStep(float) override {
    if (part == sl::FrameCost::Physics) burn(300);
  }
  void render() override {
    if (part != sl::FrameCost::Physics) burn(300);
  }
};

class ConsoleTest : public ::testing::Test {
 protected:
  // The types must be registered before the scene is loaded, because the scene names its
  // components by type. Preferences are kept in memory, so the tests neither read nor change a
  // saved profile.
  void SetUp() override {
    sl::Prefs::useInMemory();
    sl::registerProfileTypes();
    sl::TypeRegistry::global().add<Controller>("Controller");
    // Without handlers, click and screenshot answer that they are not available, and the
    // bad-command test relies on that.
    sl::Console::setClickHandler(nullptr);
    sl::Console::setScreenshotHandler(nullptr);
    sl::Input::state().reset();
    sl::Log::clear();
    engine.addSystem(&input);
    engine.content().put("scenes/index", {{"scenes", {"Menu"}}});
    // The panel starts inactive and is referred to by its path, which gives the tests a reference
    // to follow and a flag to change.
    engine.content().put("scenes/Menu", sl::Json::parse(R"({"objects": [
      {"name": "Canvas", "children": [
        {"name": "PausePanel", "active": false},
        {"name": "Play"}]},
      {"name": "Game", "components": [{"type": "Controller", "pausePanel": {"ref": "Canvas/PausePanel"}}]},
      {"name": "Keeper", "components": [{"type": "Data_Container"}]}]})"));
    ASSERT_TRUE(engine.loadSceneNow("Menu"));
    controller = engine.findFirst<Controller>();
    ASSERT_NE(controller, nullptr);
  }

  // execute() may give no answer at all; that fails the test here but returns an empty value, so
  // the helpers can go on and report the line.
  sl::Json run(const std::string& line) {
    auto r = console.execute(line);
    EXPECT_TRUE(r.has_value()) << line;
    return r ? *r : sl::Json();
  }
  // Runs a command that must succeed and returns its value.
  sl::Json value(const std::string& line) {
    sl::Json r = run(line);
    EXPECT_EQ(r["ok"], true) << line << " -> " << r.dump();
    // A command that succeeds without a result gives null here.
    return r.value("value", sl::Json());
  }
  // Runs a command that must fail; returns the error text.
  std::string error(const std::string& line) {
    sl::Json r = run(line);
    EXPECT_EQ(r["ok"], false) << line << " -> " << r.dump();
    EXPECT_TRUE(r["error"].is_string()) << line;
    return r.value("error", "");
  }

  sl::Engine engine;
  sl::InputSystem input;
  sl::Console console{engine};
  Controller* controller = nullptr;
};

}  // namespace

TEST_F(ConsoleTest, SoundsAnswersWhatStartedSinceTheLastCall) {
  auto device = std::make_unique<sl::SilentAudioDevice>();
  // The device's ownership passes to install(), so this plain pointer is valid only until another
  // device, or none, is installed.
  sl::SilentAudioDevice* d = device.get();
  sl::AudioDevice::install(std::move(device));
  auto clip = [](const std::string& name) {
    auto c = std::make_shared<sl::SoundClip>();
    c->name = name;
    c->samples = {0.1f, 0.2f};
    return c;
  };
  value("sounds");  // what earlier cases started
  d->setMasterVolume(0.5f);
  d->play(clip("Chime"), 0.25f, sl::SoundChannel::Effect, false);
  d->play(clip("Theme"), 0.7f, sl::SoundChannel::Music, true);
  // A sound is reported at the volume it was played with, not multiplied by the master volume:
  // 0.25 stays 0.25 and does not become 0.125 under a master of 0.5.
  sl::Json v = value("sounds");
  EXPECT_EQ(v["device"], "silent");
  EXPECT_FLOAT_EQ(v["master"].get<float>(), 0.5f);
  ASSERT_EQ(v["started"].size(), 2u) << v.dump();
  EXPECT_EQ(v["started"][0]["name"], "Chime");
  EXPECT_EQ(v["started"][0]["kind"], "effect");
  EXPECT_FLOAT_EQ(v["started"][0]["volume"].get<float>(), 0.25f);
  EXPECT_EQ(v["started"][0]["loop"], false);
  EXPECT_EQ(v["started"][1]["name"], "Theme");
  EXPECT_EQ(v["started"][1]["kind"], "music");
  EXPECT_EQ(v["started"][1]["loop"], true);
  // Answering empties the list, so a second call in a row has nothing to report.
  EXPECT_TRUE(value("sounds")["started"].empty()) << "nothing new since the last call";
  error("sounds now");
  // Takes the device out again, since it is shared by the whole process.
  sl::AudioDevice::install(nullptr);
}

TEST_F(ConsoleTest, StatsAnswersTheLastLoadAndEachPartsCostSinceTheLastCall) {
  sl::Json v = value("stats");
  EXPECT_EQ(v["load"]["scene"], "Menu");
  EXPECT_GT(v["load"]["ms"].get<double>(), 0.0);
  EXPECT_EQ(v["measured"], false) << "measuring is off until switched on";

  engine.setFrameCostsMeasured(true);
  BusySystem physics(sl::FrameCost::Physics), ui(sl::FrameCost::Ui), drawing(sl::FrameCost::Drawing);
  for (sl::System* s : std::initializer_list<sl::System*>{&physics, &ui, &drawing}) engine.addSystem(s);
  engine.createObject("Worker")->addComponent<Busy>();
  // 12 frames at 1/60 s are 0.2 s, which holds ten 50 Hz steps; physics therefore works in fewer
  // frames than the others, yet still has to show up in the average.
  value("frames 12");
  v = value("stats");
  EXPECT_EQ(v["frames"], 12);
  const sl::Json& per = v["cpuMicrosPerFrame"];
  for (const char* part : {"physics", "behaviours", "ui", "drawing", "other"})
    EXPECT_TRUE(per[part].is_number()) << part;
  // Each part's own work lands in that part (physics runs most frames at 60 Hz
  // with its 50 Hz step); "other" has none of it.
  for (const char* part : {"physics", "behaviours", "ui", "drawing"})
    EXPECT_GT(per[part].get<double>(), per["other"].get<double>()) << part << ": " << per.dump();
  // The first answer starts a new count, so no frames have been counted by now.
  EXPECT_EQ(value("stats")["frames"], 0) << "counted since the last call";
  // The three systems are locals and the engine outlives this function, so they must be taken out
  // before they go out of scope.
  for (sl::System* s : std::initializer_list<sl::System*>{&physics, &ui, &drawing}) engine.removeSystem(s);
  error("stats please");
}

// A behaviour's fixed step is counted as behaviours, but for the work it
// hands to the physics world, which is counted as physics.
TEST_F(ConsoleTest, StatsCountThePhysicsWorkOfABehavioursStepAsPhysics) {
  engine.setFrameCostsMeasured(true);
  engine.createObject("Driver")->addComponent<BusyDriver>();
  value("frames 12");
  const sl::Json per = value("stats")["cpuMicrosPerFrame"];
  // About 250 us a frame each (ten 50 Hz steps in twelve frames).
  EXPECT_GT(per["physics"].get<double>(), 150.0) << per.dump();
  // The limits sit well below the expected 250 us to allow for noise, yet above what remains if
  // the two halves were counted in the wrong part.
  EXPECT_GT(per["behaviours"].get<double>(), 150.0) << "back to behaviours after: " << per.dump();
  EXPECT_LT(per["other"].get<double>(), 100.0) << per.dump();
}

// A console waits for its next line between frames: the waiting is no frame's
// work, and must not thin out the frames' own figures either.
TEST_F(ConsoleTest, StatsKeepEachFramesCostWhenTheThreadIdlesBetweenFrames) {
  engine.setFrameCostsMeasured(true);
  engine.createObject("Worker")->addComponent<Busy>();  // 300 us of CPU a frame
  // This frame and the stats call after it clear the count, so the four frames below are measured
  // alone.
  value("frames 1");
  value("stats");
  for (int i = 0; i < 4; ++i) {
    // Sleeping between commands stands for a console waiting for input. Counted in, it would add
    // about 20000 us a frame, far above the 5000 us limit below; averaged over, it would push the
    // figure under 200.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    value("frames 1");
  }
  const sl::Json v = value("stats");
  EXPECT_EQ(v["frames"], 4);
  const double behaviours = v["cpuMicrosPerFrame"]["behaviours"].get<double>();
  EXPECT_GT(behaviours, 200.0) << v.dump();
  EXPECT_LT(behaviours, 5000.0) << "the idle time is no part's: " << v.dump();
}

TEST_F(ConsoleTest, BadCommandsNameWhatWasWrongAndChangeNothing) {
  struct Case { const char* line; const char* mentions; };
  // A line holds one mistake, paired with a part of the message that must name it. Matching only a
  // part leaves the wording free to change.
  const Case cases[] = {
      {"fly away", "unknown command 'fly'"},
      {"frames", "missing frame count"},
      {"frames x", "frame count"},
      {"frames -3", "negative"},
      {"wait soon", "seconds"},
      {"key press 110", "down, up or tap"},
      {"key down 99999", "99999"},
      {"key down", "missing key code"},
      {"key down Esc", "no key named 'Esc'"},
      {"axis Throttle 1", "Throttle"},
      {"pointer 1", "missing y"},
      {"get Canvas/Nowhere Controller lives", "Canvas/Nowhere"},
      {"get Game Missing lives", "Missing"},
      {"get Game Data_Container Coins", "has no Data_Container"},
      {"get Game Controller nothing", "no field 'nothing'"},
      {"get Game Controller lives.more", "not a reference"},
      {"get @Nobody Nobody x", "Nobody"},
      {"set Game Controller lives \"many\"", "expected an integer"},
      {"set Game Controller lives {bad json", "not a JSON value"},
      {"set Game Controller pausePanel {\"ref\": \"Canvas/Gone\"}", "Canvas/Gone"},
      {"set Game Controller lives", "missing value"},
      {"call Game Controller Explode", "no operation 'Explode'"},
      {"call Game Controller Add lots", "takes"},
      {"call Game Controller Reset 3", "takes"},
      {"prefs get", "missing key"},
      {"prefs set Coins text 3", "int or float"},
      {"prefs set Coins int 99999999999", "range"},
      {"prefs set Coins int 1.5", "integer"},
      {"prefs wipe", "get, set or dump"},
      {"click Canvas/Play", "not available"},
      {"screenshot out.png", "not available"},
      {"scene now", "unexpected"},
  };
  for (const auto& c : cases) {
    std::string e = error(c.line);
    EXPECT_NE(e.find(c.mentions), std::string::npos) << c.line << " -> " << e;
  }
  // Some of the refused lines name a real field or key, so these checks make sure that the value
  // is judged before anything is written.
  EXPECT_EQ(controller->lives, 3);
  EXPECT_EQ(controller->pausePanel.get(), engine.find("Canvas/PausePanel"));
  EXPECT_FALSE(sl::Prefs::has("Coins"));
}

TEST_F(ConsoleTest, CountsCodesAndFilesPastTheirBoundsAreRefused) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("sl-console-bounds-" + std::to_string(::getpid()));
  // A folder with a picture's name: the ending alone would let it pass, so the command has to look
  // at what is there.
  fs::create_directories(dir / "folder.png");
  std::ofstream(dir / "notes.png") << "not a picture";
  // Starts with the eight bytes that open a PNG file, which is enough for the command to accept it
  // as an earlier picture and replace it.
  std::ofstream(dir / "old.png", std::ios::binary) << "\x89PNG\r\n\x1a\n....";
  std::vector<std::string> written;
  // The handler only notes the name and writes no file, so the list shows exactly which requests
  // got past the checks.
  sl::Console::setScreenshotHandler([&](const std::string& f, std::string&) {
    written.push_back(f);
    return true;
  });

  struct Case { std::string line; const char* mentions; };
  // The large numbers aim at narrowing. 4294967406 is 2^32 + 110 and 4294967296 is 2^32, which cut
  // to 32 bits would become key 110 and button 0. 1e300 fits a double but not a float. The limit
  // of 216000 frames is the same hour as 3600 s, at 60 frames a second.
  const Case refused[] = {
      {"wait 1e17", "at most 3600"},
      {"wait 3600.5", "at most 3600"},
      {"frames 99999999999", "at most 216000"},
      {"frames 216001", "at most 216000"},
      {"frames 99999999999999999999999", "integer"},
      {"key down 4294967406", "out of range"},  // would wrap onto 110, the N key
      {"pointer 1 1 down 4294967296", "out of range"},
      {"prefs set Volume float 1e300", "float range"},
      {"screenshot shot.jpg", "ending in .png"},
      {"screenshot shot", "ending in .png"},
      {"screenshot " + (dir / "notes.png").string(), "not a PNG picture"},
      {"screenshot " + (dir / "folder.png").string(), "not a file"},
  };
  for (const auto& c : refused) {
    std::string e = error(c.line);
    EXPECT_NE(e.find(c.mentions), std::string::npos) << c.line << " -> " << e;
  }
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(written.empty()) << "a refused screenshot wrote " << written.front();
  EXPECT_EQ(engine.time().frameCount, 0u) << "a refused count ran no frame";
  EXPECT_FALSE(sl::Prefs::has("Volume"));
  std::ifstream notes(dir / "notes.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(notes), {}), "not a picture");

  // Within the bounds: an earlier picture is replaced, a new name written.
  value("screenshot " + (dir / "old.png").string());
  // The ending is matched without regard to case, and a name that does not exist yet needs no look
  // at its content.
  value("screenshot " + (dir / "NEW.PNG").string());
  EXPECT_EQ(written.size(), 2u);
  EXPECT_EQ(value("frames 3")["frames"], 3);
  fs::remove_all(dir);
}

TEST_F(ConsoleTest, FieldsByPathClassAndReference) {
  EXPECT_EQ(value("get Game Controller lives"), 3);
  // @Controller finds an object by a component it carries, so no path is needed.
  EXPECT_EQ(value("get @Controller Controller label"), "go");
  // A dot after a reference goes on to the object it points to, so this reads the panel's own
  // state; the set below writes it the same way.
  EXPECT_EQ(value("get @Controller Controller pausePanel.active"), false);
  EXPECT_EQ(value("get Canvas/PausePanel Object activeInHierarchy"), false);
  EXPECT_EQ(value("set @Controller Controller pausePanel.active true"), true);
  EXPECT_TRUE(engine.find("Canvas/PausePanel")->activeSelf());
  EXPECT_EQ(value("set Game Controller lives 7"), 7);
  EXPECT_EQ(controller->lives, 7);
  // A reference is given by path and looked up at once, so the field holds the object itself
  // afterwards.
  value("set Game Controller pausePanel {\"ref\": \"Canvas/Play\"}");
  EXPECT_EQ(controller->pausePanel.get(), engine.find("Canvas/Play"));
  sl::Json found = value("find Canvas");
  EXPECT_EQ(found["children"], sl::Json::array({"PausePanel", "Play"}));
  // The kept object is found across scenes.
  EXPECT_EQ(value("find @Data_Container")["path"], "Keeper");
}

TEST_F(ConsoleTest, CallsGoThroughTheRegistry) {
  value("call Game Controller Add 5");
  EXPECT_EQ(controller->lives, 8);
  value("call Game Controller Reset");
  EXPECT_EQ(controller->lives, 3);
  value("call Game Controller Rename \"two words\"");
  EXPECT_EQ(controller->label, "two words");
  // One call has three effects that are checked in turn: the saved preference, the field read
  // through the component and a line in the log.
  value("call @Data_Container Data_Container CoinsAddition 100");
  EXPECT_EQ(value("prefs get Coins"), 100);
  EXPECT_EQ(value("get Keeper Data_Container Coins"), 100);
  sl::Json lines = value("log");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "100 Coins Added"), lines.end()) << lines.dump();
  EXPECT_EQ(value("log"), sl::Json::array());  // only lines since the previous call
}

TEST_F(ConsoleTest, PrefsAndInputCommands) {
  value("prefs set CurrentVolume float 0.5");
  value("prefs set SelectedEnvironment int 2");
  EXPECT_EQ(value("prefs get SelectedEnvironment"), 2);
  // A missing key answers null and is not created by asking, as the dump below shows.
  EXPECT_EQ(value("prefs get NotThere"), nullptr);
  EXPECT_EQ(value("prefs dump"), (sl::Json{{"CurrentVolume", 0.5}, {"SelectedEnvironment", 2}}));

  value("key down 110");
  value("key tap space");
  // The axis name itself contains a space, so the last word is the value and what stands before it
  // is the name.
  value("axis Mouse X 0.25");
  value("pointer 10 20 down");
  EXPECT_FALSE(sl::Input::key(110));  // input lands with the next frame
  EXPECT_EQ(value("frames 1")["frames"], 1);
  EXPECT_TRUE(sl::Input::keyPressed(110));
  // A tap is down for one frame only: space, code 32, is held here and released after the next
  // frame without a key up command.
  EXPECT_TRUE(sl::Input::key(32));
  EXPECT_TRUE(sl::Input::buttonPressed(0));
  EXPECT_FLOAT_EQ(sl::Input::axis("Mouse X"), 0.25f);
  EXPECT_FLOAT_EQ(sl::Input::pointer().y, 20);
  value("key up 110");
  value("frames 1");
  EXPECT_TRUE(sl::Input::keyReleased(110));
  EXPECT_FALSE(sl::Input::key(32));
}

TEST_F(ConsoleTest, TimeFramesAndWait) {
  value("frames 4");
  sl::Json t = value("time");
  EXPECT_EQ(t["frame"], 4);
  // 0.5 s at 1/60 s a frame is 30 frames, which with the 4 already run makes frame 34 below.
  EXPECT_EQ(value("wait 0.5")["frames"], 30);  // fixed 1/60 s frames
  EXPECT_EQ(value("time")["frame"], 34);
  EXPECT_EQ(value("scene")["name"], "Menu");
  EXPECT_EQ(value("scene")["kept"], sl::Json::array({"Keeper"}));
}

// A windowed run's clock keeps going while the console waits for its next
// line, so the first frame of a command carries all of that idle time.
TEST_F(ConsoleTest, WaitRunsItsSecondsAfterTheConsoleSatIdle) {
  bool first = true;
  sl::Console idleConsole(engine, [&] {
    // The first frame reports 5 s. Counting that in full would end the one-second wait after a
    // single frame; more than 30 frames, with about 1 s of game time passed, show that the idle
    // time was not taken for waiting.
    engine.frame(first ? 5.0 : 1.0 / 60.0);
    first = false;
  });
  const double before = engine.time().gameTime;
  auto r = idleConsole.execute("wait 1");
  ASSERT_TRUE(r && (*r)["ok"] == true);
  EXPECT_GT((*r)["value"]["frames"].get<long long>(), 30);
  EXPECT_NEAR(engine.time().gameTime - before, 1.0, 0.05);
}

TEST_F(ConsoleTest, HooksOfLaterLayers) {
  std::string clicked;
  // The console looks the object up by its path before it calls the handler, so an unknown path is
  // refused and the handler receives a real object.
  sl::Console::setClickHandler([&](sl::Object& o, std::string&) {
    clicked = o.path();
    return true;
  });
  value("click Canvas/Play");
  EXPECT_EQ(clicked, "Canvas/Play");
  error("click Canvas/Nope");
  sl::Console::setScreenshotHandler([](const std::string& f, std::string& e) {
    // A handler that returns false passes its text on as the command's error, unchanged.
    e = "cannot write " + f;
    return false;
  });
  EXPECT_EQ(error("screenshot /x.png"), "cannot write /x.png");

  // A command of a later layer answers its value, or its failure's text.
  sl::Console::addCommand("echo", [](std::string_view args) {
    // An exception thrown by a command is turned into an error reply and does not leave execute().
    if (args.empty()) throw std::runtime_error("nothing to echo");
    return sl::Json(std::string(args));
  });
  EXPECT_EQ(value("echo a b"), "a b");
  EXPECT_NE(error("echo").find("nothing to echo"), std::string::npos);
  // A built-in name cannot be taken over: quit still ends the console, as finished() shows.
  sl::Console::addCommand("quit", [](std::string_view) { return sl::Json("not the real quit"); });
  EXPECT_TRUE(run("quit")["ok"].get<bool>());
  EXPECT_TRUE(console.finished());
}

TEST_F(ConsoleTest, AStreamRunsOnPastErrorsAndStopsAtQuit) {
  // The comment and the blank line give no reply, so the replies are those to bogus, frames 2 and
  // quit. What follows quit is not run, which leaves the frame count at 2.
  std::istringstream in("# a comment\n\nbogus\nframes 2\nquit\nframes 5\n");
  std::ostringstream out;
  console.run(in, out);
  std::istringstream replies(out.str());
  std::vector<sl::Json> got;
  // Replies are one JSON value per line, so a reader on the other side can split them at line
  // ends.
  for (std::string line; std::getline(replies, line);) got.push_back(sl::Json::parse(line));
  ASSERT_EQ(got.size(), 3u) << out.str();
  EXPECT_EQ(got[0]["ok"], false);
  EXPECT_EQ(got[1]["ok"], true);
  EXPECT_EQ(got[2]["ok"], true);
  EXPECT_EQ(engine.time().frameCount, 2u);
  EXPECT_TRUE(console.finished());
}
