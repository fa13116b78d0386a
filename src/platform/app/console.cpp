/*
 * Runs a line-based automation language against the engine: each command line gives one JSON
 * reply. A line goes from run through execute to dispatch, which picks a method; that method reads
 * its words off the front of the line, acts, and wraps its result with ok. Any mistake is thrown
 * as Failure and becomes an error reply in execute, so one bad line does not end the session.
 * Clicks, screenshots and extra commands come from handlers that other layers install, shared by
 * all consoles in the process. Commands that report news keep a mark of what they have already
 * told.
 */
#include "platform/app/console.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>

#include "platform/app/app.h"
#include "platform/app/console_fields.h"
#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/input/input_state.h"
#include "platform/prefs/pref_store.h"

namespace sl {

using console_detail::Failure;

namespace {

struct Hooks {
  Console::ClickHandler click;
  Console::ScreenshotHandler screenshot;
  std::map<std::string, Console::CommandHandler, std::less<>> commands;
};
// A function-local static, so a handler can be installed at any point, even before the first
// Console exists.
Hooks& hooks() {
  static Hooks h;
  return h;
}

// The carriage return counts as blank so that scripts with Windows line ends read the same.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Takes the next word off the front of `s`.
std::string_view word(std::string_view& s) {
  s = trim(s);
  auto end = s.find_first_of(" \t");
  std::string_view w = s.substr(0, end);
  // What is left is trimmed too, so an empty view means there are no more words. From "key down n"
  // the first call gives "key" and leaves "down n".
  s = end == std::string_view::npos ? std::string_view{} : trim(s.substr(end));
  return w;
}

// The throw lets a command read its words in sequence without testing each one; execute turns it
// into the error reply.
std::string_view need(std::string_view& s, const char* what) {
  std::string_view w = word(s);
  if (w.empty()) throw Failure(std::string("missing ") + what);
  return w;
}

// Commands call this before they act, so a line with surplus words is refused without having
// changed anything.
void noMore(std::string_view rest) {
  if (!trim(rest).empty()) throw Failure("unexpected '" + std::string(trim(rest)) + "'");
}

long long integer(std::string_view w, const char* what) {
  long long v = 0;
  auto r = std::from_chars(w.data(), w.data() + w.size(), v);
  // Both tests are needed: ec catches text that is no number or exceeds long long, and ptr catches
  // leftovers, as in "12abc" or "1.5".
  if (r.ec != std::errc() || r.ptr != w.data() + w.size())
    throw Failure(std::string(what) + " must be an integer, not '" + std::string(w) + "'");
  return v;
}

// An integer that must fit an int (key codes, buttons): a larger one is
// refused rather than wrapped onto some other code.
int smallInteger(std::string_view w, const char* what) {
  long long v = integer(w, what);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    throw Failure(std::string(what) + " " + std::string(w) + " is out of range");
  return static_cast<int>(v);
}

double number(std::string_view w, const char* what) {
  // strtod needs a terminating zero, which a view into the middle of a line does not have, hence
  // the copy.
  std::string s(w);
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The finiteness test refuses "inf" and "nan", which strtod accepts, and also "1e999", which
  // overflows to infinity.
  if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v))
    throw Failure(std::string(what) + " must be a number, not '" + s + "'");
  return v;
}

Json parseJson(std::string_view text) {
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) throw Failure("not a JSON value: " + std::string(text));
  return j;
}

Json ok(Json value = nullptr) {
  Json r = {{"ok", true}};
  // A null value is left out, giving just {"ok":true}. A command that has to report null builds
  // its reply itself, as prefs get does.
  if (!value.is_null()) r["value"] = std::move(value);
  return r;
}

Json prefValue(const PrefValue& v) {
  if (auto* i = std::get_if<long long>(&v)) return *i;
  if (auto* d = std::get_if<double>(&v)) return *d;
  return std::get<std::string>(v);
}

}  // namespace

// Gives the reason why a screenshot must not be written to this file, or an empty string when it
// may. The command line and the screenshot command share it, so both refuse the same names. It
// only reads; nothing is created or changed.
std::string screenshotFileProblem(const std::string& file) {
  namespace fs = std::filesystem;
  if (file.empty()) return "missing file name";
  std::string ext = fs::path(file).extension().string();
  // tolower is undefined for a negative char, so the value passes through unsigned char first.
  // This makes ".PNG" as good as ".png".
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != ".png") return "a screenshot is written to a file ending in .png, not '" + file + "'";
  std::error_code ec;
  // The error_code form reports trouble without throwing. A path with nothing there is the
  // ordinary case and has no problem.
  const fs::file_status st = fs::status(file, ec);
  if (!fs::exists(st)) return "";
  if (!fs::is_regular_file(st)) return "'" + file + "' exists and is not a file; it is left as it is";
  // Only an earlier picture is replaced: a file of anything else keeps its data.
  static constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  unsigned char head[8] = {};
  std::ifstream in(file, std::ios::binary);
  // A file shorter than eight bytes fails the read, so an empty file is kept as well.
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) || !std::equal(head, head + 8, kPngSignature))
    return "'" + file + "' exists and is not a PNG picture; it is left as it is";
  return "";
}

void Console::setClickHandler(ClickHandler h) { hooks().click = std::move(h); }
void Console::setScreenshotHandler(ScreenshotHandler h) { hooks().screenshot = std::move(h); }
void Console::addCommand(const std::string& name, CommandHandler h) { hooks().commands[name] = std::move(h); }

Console::Console(Engine& engine, std::function<void()> runFrame)
    : engine_(engine), runFrame_(std::move(runFrame)), logMark_(0) {
  // Without a frame function of its own the console steps the engine by 1/60 s. The lambda
  // captures this, so it is valid only while this Console stays in place.
  if (!runFrame_) runFrame_ = [this] { engine_.frame(1.0 / 60.0); };
}

// The engine and App each keep a quit request of their own; either one stops the console and its
// longer commands.
bool Console::stopRequested() const { return engine_.quitRequested() || App::quitRequested(); }

std::optional<Json> Console::execute(std::string_view line) {
  line = trim(line);
  // Blank lines and # comments get no reply at all, so a driver must not wait for one.
  if (line.empty() || line[0] == '#') return std::nullopt;
  std::string_view rest = line;
  std::string cmd(word(rest));
  // A Failure carries a message fit for the reader as it is. Any other exception gets the
  // command's name in front, since its own text may not tell where it came from.
  try {
    return dispatch(cmd, rest);
  } catch (const Failure& f) {
    return Json{{"ok", false}, {"error", f.what()}};
  } catch (const std::exception& e) {
    return Json{{"ok", false}, {"error", cmd + " failed: " + e.what()}};
  }
}

void Console::run(std::istream& in, std::ostream& out) {
  std::string line;
  // The stop tests come before getline, so after a quit no further line is taken and the console
  // does not block waiting for one.
  while (!finished_ && !stopRequested() && std::getline(in, line)) {
    // Each reply is one line and flushed at once, so a driver on a pipe can read it before sending
    // its next command. Text that is not valid UTF-8 is replaced, where dump would otherwise throw
    // outside execute's handlers.
    if (auto reply = execute(line))
      out << reply->dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
  }
  finished_ = true;
}

// Built-in names are compared first, so an added command cannot take the place of one of them.
Json Console::dispatch(const std::string& cmd, std::string_view rest) {
  if (cmd == "wait") return wait(rest);
  if (cmd == "frames") return frames(rest);
  if (cmd == "key") return key(rest);
  if (cmd == "axis") return axis(rest);
  if (cmd == "pointer") return pointer(rest);
  if (cmd == "click") return click(rest);
  if (cmd == "find") return find(rest);
  if (cmd == "get") return get(rest);
  if (cmd == "set") return set(rest);
  if (cmd == "call") return call(rest);
  if (cmd == "prefs") return prefs(rest);
  // A log or sounds command moves its mark forward, so surplus words are refused before that
  // happens and no news is lost to a faulty line.
  if (cmd == "log") { noMore(rest); return log(); }
  if (cmd == "scene") { noMore(rest); return scene(); }
  if (cmd == "time") { noMore(rest); return time(); }
  if (cmd == "screenshot") return screenshot(rest);
  if (cmd == "sounds") { noMore(rest); return sounds(); }
  if (cmd == "stats") { noMore(rest); return stats(); }
  if (cmd == "quit") {
    noMore(rest);
    // Only marks this console as finished; run still writes the reply and then leaves its loop.
    finished_ = true;
    return ok();
  }
  // A name registered with an empty handler counts as unknown. The handler receives the rest of
  // the line unchecked and has to refuse surplus words itself.
  if (auto it = hooks().commands.find(cmd); it != hooks().commands.end() && it->second) return ok(it->second(rest));
  throw Failure("unknown command '" + cmd + "'");
}

// Runs frames until their real time adds up to the given seconds. For "wait 0.5" at 1/60 s a frame
// that is 30 frames: the 1e-9 taken off the target keeps a rounding error in the sum from costing
// a 31st, and the cap stands at 510. "wait 0" runs none.
Json Console::wait(std::string_view rest) {
  double seconds = number(need(rest, "seconds"), "seconds");
  noMore(rest);
  if (seconds < 0) throw Failure("seconds must not be negative");
  if (seconds > kMaxWaitSeconds)
    throw Failure("seconds must be at most " + std::to_string(static_cast<int>(kMaxWaitSeconds)));
  // Counts each frame's own real time (clamped by the engine), not the
  // clock's distance: in a windowed run the first frame after the console
  // sat waiting for this line carries all of that idle time, and would end
  // the wait at once after a fraction of a second of play.
  const double until = seconds - 1e-9;
  // A frame that does not advance real time would never end the wait.
  const long long cap = static_cast<long long>(seconds * 1000) + 10;
  long long n = 0;
  double elapsed = 0;
  while (elapsed < until && n < cap && !stopRequested()) {
    runFrame_();
    // Read after the frame has run, so it is the delta of that frame and not of the one before.
    elapsed += engine_.time().unscaledDelta;
    ++n;
  }
  return ok({{"frames", n}, {"realTime", engine_.time().realTime}});
}

Json Console::frames(std::string_view rest) {
  long long n = integer(need(rest, "frame count"), "frame count");
  noMore(rest);
  if (n < 0) throw Failure("frame count must not be negative");
  if (n > kMaxFrames) throw Failure("frame count must be at most " + std::to_string(kMaxFrames));
  long long ran = 0;
  // A quit request ends the loop early, so the reply gives the number of frames that ran, which
  // may be less than asked for.
  for (; ran < n && !stopRequested(); ++ran) runFrame_();
  return ok({{"frames", ran}, {"frame", engine_.time().frameCount}});
}

Json Console::key(std::string_view rest) {
  std::string_view action = need(rest, "down, up or tap");
  std::string_view codeText = trim(rest);
  if (codeText.empty()) throw Failure("missing key code");
  int code = 0;
  // Names are tried before numbers, so text that fromName recognises is never read as a code.
  if (auto named = keys::fromName(codeText)) {
    code = *named;
  } else {
    // This only picks the better message: text with other characters is reported as an unknown
    // name, while text such as "5-3" passes here and is refused as an integer.
    const bool digits = codeText.find_first_not_of("-0123456789") == std::string_view::npos;
    if (!digits)
      throw Failure("no key named '" + std::string(codeText) + "': give a key code or a name such as escape, up, space or n");
    code = smallInteger(codeText, "key code");
  }
  // Checked before the input state is touched, so a code that is not valid changes nothing.
  if (!keys::valid(code)) throw Failure("no key code " + std::to_string(code));
  InputState& in = Input::state();
  if (action == "down") in.keyDown(code);
  else if (action == "up") in.keyUp(code);
  else if (action == "tap") in.tapKey(code);
  else throw Failure("key takes down, up or tap, not '" + std::string(action) + "'");
  if (action != "up") in.noteDevice(InputDevice::Keyboard);  // as a key of the keyboard would
  return ok({{"code", code}});
}

Json Console::axis(std::string_view rest) {
  rest = trim(rest);
  // An axis name may contain blanks, so the split is at the last one: "axis Mouse X 0.5" gives the
  // name "Mouse X" and the value 0.5. The trim before it matters, as a trailing blank would leave
  // the value empty.
  auto lastSpace = rest.find_last_of(" \t");
  if (lastSpace == std::string_view::npos) throw Failure("usage: axis NAME VALUE");
  std::string name(trim(rest.substr(0, lastSpace)));
  double v = number(rest.substr(lastSpace + 1), "axis value");
  if (!Input::state().setAxis(name, static_cast<float>(v))) throw Failure("no axis named '" + name + "'");
  // The value is read back from the input state, so the reply shows what the game will see.
  return ok({{"axis", name}, {"value", Input::state().axis(name)}});
}

Json Console::pointer(std::string_view rest) {
  double x = number(need(rest, "x"), "x"), y = number(need(rest, "y"), "y");
  std::string_view action = word(rest);
  int button = 0;
  if (!action.empty() && action != "down" && action != "up")
    throw Failure("pointer takes down or up, not '" + std::string(action) + "'");
  // A button can only follow down or up, because the word before it has already been checked. Left
  // out, it is button 0.
  if (std::string_view b = word(rest); !b.empty()) button = smallInteger(b, "button");
  noMore(rest);
  if (button < 0 || button >= InputState::kPointerButtons) throw Failure("no pointer button " + std::to_string(button));
  // The move comes before the press or release, so the button acts at the new position. All checks
  // are done by now, so a refused line does not move the pointer.
  Input::state().pointerMove(static_cast<float>(x), static_cast<float>(y));
  if (!action.empty()) Input::state().pointerButton(button, action == "down");
  return ok({{"x", x}, {"y", y}});
}

Json Console::click(std::string_view rest) {
  // The whole rest is the path, so it may contain blanks here and in find. In get, set and call
  // the path is a single word, because more words follow it.
  std::string_view path = trim(rest);
  Object& o = console_detail::resolveObject(engine_, path);
  if (!hooks().click) throw Failure("click is not available: no UI layer in this build");
  std::string error;
  // The handler's own message is preferred; the general one covers a handler that fails without
  // giving a reason.
  if (!hooks().click(o, error)) throw Failure(error.empty() ? "click on '" + o.path() + "' did nothing" : error);
  return ok();
}

Json Console::find(std::string_view rest) {
  return ok(console_detail::describeObject(console_detail::resolveObject(engine_, trim(rest))));
}

Json Console::get(std::string_view rest) {
  std::string_view path = need(rest, "object path");
  std::string_view comp = need(rest, "component");
  std::string_view field = need(rest, "field");
  noMore(rest);
  Object& o = console_detail::resolveObject(engine_, path);
  return ok(console_detail::readField(engine_, o, comp, field));
}

Json Console::set(std::string_view rest) {
  std::string_view path = need(rest, "object path");
  std::string_view comp = need(rest, "component");
  std::string_view field = need(rest, "field");
  if (trim(rest).empty()) throw Failure("missing value");
  // The value is everything left on the line, so JSON with blanks inside works, and a string needs
  // its quotes. It is parsed before the object is looked up, so malformed text writes nothing.
  Json value = parseJson(trim(rest));
  Object& o = console_detail::resolveObject(engine_, path);
  console_detail::writeField(engine_, o, comp, field, value);
  // Answers with the field as it reads after the write, which shows any change made to the value
  // on the way in.
  return ok(console_detail::readField(engine_, o, comp, field));
}

Json Console::call(std::string_view rest) {
  std::string_view path = need(rest, "object path");
  std::string_view compName = need(rest, "component");
  std::string opName(need(rest, "operation"));
  std::string_view argText = trim(rest);
  Object& o = console_detail::resolveObject(engine_, path);
  Component& c = console_detail::componentOf(o, compName);
  const OperationInfo* op = c.typeInfo()->operation(opName);
  if (!op) throw Failure(c.typeName() + " has no operation '" + opName + "'");
  Arg arg;
  // A string argument in quotes is read as JSON, so it can carry escapes and blanks at its ends.
  // Any other argument, an unquoted string included, goes to parseArg as it stands.
  if (op->param == ParamKind::String && !argText.empty() && argText.front() == '"') {
    Json j = parseJson(argText);
    if (!j.is_string()) throw Failure("argument is not a string");
    arg = j.get<std::string>();
  } else if (!parseArg(argText, op->param, arg)) {
    throw Failure(c.typeName() + "." + opName + " takes " + paramKindName(op->param) +
                  (argText.empty() ? "" : ", not '" + std::string(argText) + "'"));
  }
  if (!TypeRegistry::global().call(c, opName, arg)) throw Failure("call of " + c.typeName() + "." + opName + " failed");
  return ok();
}

// Reads and writes the preference store. A set takes the key as one word and needs the kind
// spelled out, since the text 1 could be stored as an int or as a float.
Json Console::prefs(std::string_view rest) {
  std::string_view sub = need(rest, "get, set or dump");
  if (sub == "dump") {
    noMore(rest);
    Json all = Json::object();
    for (auto& [k, v] : Prefs::store().all()) all[k] = prefValue(v);
    return ok(all);
  }
  if (sub == "get") {
    std::string key(need(rest, "key"));
    noMore(rest);
    auto v = Prefs::store().get(key);
    // Built by hand because ok would drop a null: a key that is not stored answers with "value"
    // null, which a driver can tell apart from an error.
    Json r = {{"ok", true}, {"value", v ? prefValue(*v) : Json()}};
    return r;
  }
  if (sub == "set") {
    std::string key(need(rest, "key"));
    std::string_view kind = need(rest, "int or float");
    std::string_view text = need(rest, "value");
    noMore(rest);
    bool stored = false;
    Json value;
    if (kind == "int") {
      long long v = integer(text, "value");
      // The text was read as long long, so a value beyond 32 bits is still intact here and can be
      // refused before the cast narrows it.
      if (v < INT32_MIN || v > INT32_MAX) throw Failure("value out of the 32-bit range");
      stored = Prefs::setInt(key, static_cast<int>(v));
      value = v;
    } else if (kind == "float") {
      const double d = number(text, "value");
      // Converting a double beyond the float range is undefined, so this test has to come before
      // the cast.
      if (std::abs(d) > std::numeric_limits<float>::max()) throw Failure("value out of the float range");
      float v = static_cast<float>(d);
      stored = Prefs::setFloat(key, v);
      // Reports the narrowed float and not the typed text: 0.1 comes back as 0.10000000149011612.
      value = v;
    } else {
      throw Failure("prefs set takes int or float, not '" + std::string(kind) + "'");
    }
    if (!stored) throw Failure("the store did not take the value (see the log)");
    return ok(value);
  }
  throw Failure("prefs takes get, set or dump, not '" + std::string(sub) + "'");
}

Json Console::log() {
  Json lines = Json::array();
  for (const auto& l : Log::since(logMark_))
    lines.push_back(l.level == LogLevel::Error ? "[error] " + l.text : l.text);
  // Moving the mark to the total makes the next log command start after the lines reported here.
  logMark_ = Log::total();
  return ok(lines);
}

Json Console::scene() {
  // Either scene pointer may be null, which gives an empty list rather than an error.
  auto names = [](const Scene* s) {
    Json a = Json::array();
    if (s)
      for (auto& r : s->roots()) a.push_back(r->name());
    return a;
  };
  return ok({{"name", engine_.sceneName()},
             {"index", engine_.sceneIndex()},
             {"roots", names(engine_.loadedScene())},
             {"kept", names(engine_.persistentScene())},
             {"switchPending", engine_.sceneSwitchPending()}});
}

Json Console::time() {
  // The utc value comes through App, so a pinned time appears here, while the other values are the
  // engine's own clock.
  const Time& t = engine_.time();
  return ok({{"frame", t.frameCount},
             {"gameTime", t.gameTime},
             {"realTime", t.realTime},
             {"scale", t.scale},
             {"delta", t.frameDelta},
             {"stepLength", t.stepLength},
             {"utc", App::unixSeconds()}});
}

Json Console::sounds() {
  Json started = Json::array();
  for (const PlayRecord& r : SoundJournal::since(soundMark_))
    started.push_back({{"name", r.name},
                       {"kind", r.channel == SoundChannel::Music ? "music" : "effect"},
                       {"volume", r.volume},
                       {"loop", r.loop}});
  // Sounds have a mark separate from the log's, so reading one does not use up the other.
  soundMark_ = SoundJournal::total();
  return ok({{"started", std::move(started)}, {"master", AudioDevice::current().masterVolume()},
             {"device", AudioDevice::current().kind()}});
}

Json Console::stats() {
  const SceneLoadTime& load = engine_.lastSceneLoad();
  const FrameCostTotals t = engine_.takeFrameCosts();
  // With no frames counted the divisor is 1, which avoids a division by zero. Otherwise each total
  // becomes an average: 600 microseconds over 30 frames is reported as 20.
  const double n = t.frames > 0 ? static_cast<double>(t.frames) : 1.0;
  Json perFrame = {{"physics", t.physicsMicros / n},
                   {"behaviours", t.behavioursMicros / n},
                   {"ui", t.uiMicros / n},
                   {"drawing", t.drawingMicros / n},
                   {"other", t.otherMicros / n}};
  return ok({{"load", {{"scene", load.scene}, {"ms", load.milliseconds}}},
             {"frames", t.frames},
             {"measured", engine_.frameCostsMeasured()},
             {"cpuMicrosPerFrame", std::move(perFrame)}});
}

Json Console::screenshot(std::string_view rest) {
  // The whole rest is the file name, so it may contain blanks and needs no quotes.
  std::string file(trim(rest));
  // The name is checked before the handler is called, so an existing file that is not a PNG
  // picture is refused before any drawing or writing.
  if (std::string why = screenshotFileProblem(file); !why.empty()) throw Failure(why);
  if (!hooks().screenshot) throw Failure("screenshot is not available: no renderer in this build");
  std::string error;
  if (!hooks().screenshot(file, error)) throw Failure(error.empty() ? "screenshot failed" : error);
  return ok({{"file", file}});
}

}  // namespace sl
