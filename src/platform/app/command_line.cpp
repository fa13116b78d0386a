/*
 * Turns the program's arguments into a RunOptions value and holds the usage text. The parser walks
 * the list once from left to right; an option that takes a value consumes the following argument
 * too. The first bad argument ends the parse with a message in error and no options, so the caller
 * never gets a half-filled result. When an option is repeated, its last value stands.
 */
#include "platform/app/command_line.h"

#include <charconv>

#include "platform/app/console.h"

namespace sl {

// The frame limit and the ad policies are spelled out by hand in this text, while the parser tests
// against Console::kMaxFrames and its own list of policies. A change to either has to be made in
// both places.
const char* const kUsage =
    "usage: stuntline [--headless] [--autoplay] [--profile DIR] [--seed N] [--offline]\n"
    "                 [--script FILE|-] [--scene NAME] [--frames N] [--screenshot FILE]\n"
    "                 [--content DIR] [--services URL] [--ads POLICY] [--audio-out FILE.wav] [--version]\n"
    "                 [--notifications] [--help]\n"
    "  --headless        no window; fixed frame time of 1/60 s\n"
    "  --autoplay        drive the menus and the car to a level's finish\n"
    "  --profile DIR     where the preference store lives (default: the user's data directory)\n"
    "  --seed N          seed of the game's random source\n"
    "  --offline         the internet counts as not reachable\n"
    "  --script FILE|-   run automation console commands from FILE or standard input\n"
    "  --scene NAME      the first scene, a name from the content's scene list (default: the game's first scene)\n"
    "  --frames N        end after N frames (after the script, if one is given; at most 216000)\n"
    "  --screenshot FILE save a picture of the last frame at the end (FILE ends in .png)\n"
    "  --content DIR     the game's content folder (default: content/ next to the executable,\n"
    "                    else the installed content, else the source tree of this build)\n"
    "  --services URL    base address of the studio's services (default: settings/services.json)\n"
    "  --ads POLICY      ads: watch (default), close-early, no-fill or never-init;\n"
    "                    headless runs watch or close full-screen ads by it\n"
    "  --audio-out FILE  write everything the sound mixer mixes to a WAV file (headless: the\n"
    "                    mix follows the run's own clock, frame by frame)\n"
    "  --version         print the game's version and end\n"
    "  --notifications   print the profile's pending notifications as JSON and end\n"
    "  --deliver-notification ...  (run by the user's service manager: shows one\n"
    "                    handed-off notification while the game is closed)\n";

namespace {

// Accepts the string only if the number uses up all of it: "12" passes, while "12x" stops at the x
// and fails. Empty text, a leading blank or plus sign, and a value too large for T fail as well.
template <class T>
bool parseNumber(const std::string& s, T& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

std::optional<RunOptions> parseCommandLine(const std::vector<std::string>& args, bool& help, std::string& error) {
  RunOptions o;
  // Asking for help does not end the parse, so a bad argument after --help still gives nullopt,
  // with help left true.
  help = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Captures i by reference and moves it on, so the loop does not read the value as an option of
    // its own. The next argument is taken whatever it looks like, which is what lets "--script -"
    // name standard input. The pointer refers into args and no copy is made.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--content") {
      auto v = value("a directory");
      if (!v) return std::nullopt;
      // The comma operator sets the message first and then yields nullopt as the result. The
      // refusals below use the same form.
      if (v->empty()) return error = "--content needs a directory", std::nullopt;
      o.contentDir = *v;
    } else if (a == "--services") {
      auto v = value("an http or https address");
      if (!v) return std::nullopt;
      if (!(v->starts_with("http://") || v->starts_with("https://")))
        return error = "--services needs an http or https address, not '" + *v + "'", std::nullopt;
      o.servicesBase = *v;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--notifications") {
      o.notifications = true;
    } else if (a == "--profile") {
      auto v = value("a directory");
      if (!v) return std::nullopt;
      if (v->empty()) return error = "--profile needs a directory", std::nullopt;
      o.profileDir = *v;
    } else if (a == "--seed") {
      auto v = value("a number");
      if (!v) return std::nullopt;
      if (!parseNumber(*v, o.seed)) return error = "--seed needs a non-negative integer, not '" + *v + "'", std::nullopt;
    } else if (a == "--script") {
      auto v = value("a file or -");
      if (!v) return std::nullopt;
      if (v->empty()) return error = "--script needs a file or -", std::nullopt;
      o.script = *v;
    } else if (a == "--scene") {
      auto v = value("a scene name");
      if (!v) return std::nullopt;
      if (v->empty()) return error = "--scene needs a scene name", std::nullopt;
      o.scene = *v;
    } else if (a == "--frames") {
      auto v = value("a number");
      if (!v) return std::nullopt;
      // A negative count such as -5 parses as a number, so the sign needs a test of its own.
      if (!parseNumber(*v, o.frames) || o.frames < 0)
        return error = "--frames needs a non-negative integer, not '" + *v + "'", std::nullopt;
      if (o.frames > Console::kMaxFrames)
        return error = "--frames must be at most " + std::to_string(Console::kMaxFrames), std::nullopt;
    } else if (a == "--ads") {
      auto v = value("a policy");
      if (!v) return std::nullopt;
      if (*v != "watch" && *v != "close-early" && *v != "no-fill" && *v != "never-init")
        return error = "--ads needs watch, close-early, no-fill or never-init, not '" + *v + "'", std::nullopt;
      o.ads = *v;
    } else if (a == "--audio-out") {
      auto v = value("a file");
      if (!v) return std::nullopt;
      if (v->empty()) return error = "--audio-out needs a file", std::nullopt;
      o.audioOut = *v;
    } else if (a == "--screenshot") {
      auto v = value("a file");
      if (!v) return std::nullopt;
      // Checked while parsing, so an unusable file name is reported before the run and not after
      // its last frame.
      if (std::string why = screenshotFileProblem(*v); !why.empty())
        return error = "--screenshot: " + why, std::nullopt;
      o.screenshot = *v;
    } else {
      error = "unknown argument '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace sl
