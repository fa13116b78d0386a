#pragma once
// The automation console: one command a line in, one JSON reply a line out.
// Every reply has "ok"; what a command reads is in "value", what went wrong
// in "error". A bad command never stops the run.
//
//   wait SECONDS               run frames until SECONDS of real time passed
//                              (at most kMaxWaitSeconds)
//   frames N                   run N frames (at most kMaxFrames)
//   key down|up|tap CODE       CODE: a key code number or a key name
//   axis NAME VALUE            hold a named axis at VALUE
//   pointer X Y [down|up [B]]  move the pointer, press or release button B (0)
//   click PATH                 press a button through the UI layer
//   find PATH                  what the object is
//   get PATH COMPONENT FIELD[.FIELD...]
//   set PATH COMPONENT FIELD[.FIELD...] JSON
//   call PATH COMPONENT OPERATION [ARG]
//   prefs get KEY | prefs set KEY int|float VALUE | prefs dump
//   log                        log lines since the previous `log` (first: all kept)
//   scene                      the loaded scene and the kept objects
//   time                       frame count, game and real time, time scale
//   screenshot FILE            through the renderer; FILE ends in .png and
//                              replaces no file that is not a PNG picture
//   sounds                     sounds started since the previous `sounds`
//                              (first: all kept), with their volumes, and the master volume
//   stats                      the last scene load in milliseconds; frames since the
//                              previous `stats` and their mean CPU microseconds per part
//   quit
//
// Layers and platform kinds add commands of their own with addCommand
// (`notifications`: the pending notifications; `render`: what the last drawn
// frame cost the renderer, in draws and triangles of the views and of the
// shadow map, what culling left out, and the merged and instanced batches).
//
// PATH is an object path from a scene root ("Canvas/PausePanel"), in the
// loaded or the kept scene, or "@ClassName" for the object of the first
// behaviour of that class. COMPONENT "Object" names the object itself
// (fields active, name, tag, path, position, rotation, scale). A dotted FIELD
// follows a reference to another object ("pausePanel.active").
// Empty lines and lines starting with '#' get no reply.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sl {

class Engine;
class Object;
using Json = nlohmann::json;

// Why a screenshot may not be written to `file` ("" when it may): the name
// must end in .png, and a file already there must be a PNG picture.
std::string screenshotFileProblem(const std::string& file);

class Console {
 public:
  // The longest a script may make the game run in one command: an hour of
  // play, 216,000 frames at 60 frames a second. A longer count is refused, so
  // a typo never leaves a run that does not come back.
  static constexpr double kMaxWaitSeconds = 3600;
  static constexpr long long kMaxFrames = 216000;

  // Layers that exist only in some builds plug in here.
  using ClickHandler = std::function<bool(Object& target, std::string& error)>;
  using ScreenshotHandler = std::function<bool(const std::string& file, std::string& error)>;
  static void setClickHandler(ClickHandler h);
  static void setScreenshotHandler(ScreenshotHandler h);
  // A command of its own: the handler gets the rest of the line and returns
  // the reply's value; an exception it throws becomes the reply's error. A
  // later handler of the same name replaces the earlier one; the built-in
  // commands cannot be replaced.
  using CommandHandler = std::function<Json(std::string_view args)>;
  static void addCommand(const std::string& name, CommandHandler h);

  // `runFrame` runs one frame of the game (default: a fixed 1/60 s frame).
  explicit Console(Engine& engine, std::function<void()> runFrame = {});

  // Runs one command line; nullopt for an empty or comment line.
  std::optional<Json> execute(std::string_view line);
  // Reads commands until `quit`, the end of input, or the game quitting.
  void run(std::istream& in, std::ostream& out);
  bool finished() const { return finished_; }

 private:
  Json dispatch(const std::string& cmd, std::string_view rest);
  Json wait(std::string_view rest);
  Json frames(std::string_view rest);
  Json key(std::string_view rest);
  Json axis(std::string_view rest);
  Json pointer(std::string_view rest);
  Json click(std::string_view rest);
  Json find(std::string_view rest);
  Json get(std::string_view rest);
  Json set(std::string_view rest);
  Json call(std::string_view rest);
  Json prefs(std::string_view rest);
  Json log();
  Json scene();
  Json time();
  Json screenshot(std::string_view rest);
  Json sounds();
  Json stats();
  bool stopRequested() const;

  Engine& engine_;
  std::function<void()> runFrame_;
  std::size_t logMark_;
  std::size_t soundMark_ = 0;
  bool finished_ = false;
};

}  // namespace sl
