// Opening addresses with the system's opener program.
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "platform/app/app.h"
#include "platform/core/log.h"

// POSIX leaves this declaration to the program. posix_spawnp takes the child's environment as an
// argument, so passing this gives the opener the variables of this process.
extern char** environ;

namespace sl {
namespace {

// When `replace` is set it gets the whole argument list, program first, and runs in place of a new
// process; its result becomes openAddress's result.
struct Opener {
  std::string program = "xdg-open";
  std::function<bool(const std::vector<std::string>&)> replace;
};

Opener& opener() {
  static Opener o;
  return o;
}

// The address as it may appear in a log line: control characters shown as '?'.
std::string printable(std::string_view s) {
  std::string out;
  // The cast keeps bytes from 0x80 up out of the control range, since a signed char would make
  // them negative. A 305-byte address comes out as 300 characters and "...".
  for (char c : s.substr(0, 300)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  if (s.size() > 300) out += "...";
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool isAppId(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') return false;
  return true;
}

// The value of `key` in a query string "a=1&id=x", or nullopt.
std::optional<std::string_view> queryValue(std::string_view query, std::string_view key) {
  // The first match wins and a part without '=' is passed over: for "id", "x&id=a.b&id=c" gives
  // "a.b", while "id=" gives an empty value, not nullopt. Nothing is percent-decoded, and the
  // result points into `query`.
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view part = query.substr(0, amp);
    auto eq = part.find('=');
    if (eq != std::string_view::npos && part.substr(0, eq) == key) return part.substr(eq + 1);
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

bool spawnOpener(const std::vector<std::string>& args) {
  // These pointers borrow the strings in `args`, which must hold at least the program name. The
  // null entry ends the list for the new process.
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The program is searched for in PATH. The call returns its error number, so the message uses rc
  // and not errno.
  int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    Log::error("open address: cannot start " + args[0] + ": " + std::strerror(rc));
    return false;
  }
  // The opener usually hands over to a browser and ends; collect it so no
  // finished child is left behind. The waiting thread runs no game code.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

// Each refusal fills `why` for the log line in openAddress; on success `why` is left as it was.
std::optional<std::string> App::resolveAddress(std::string_view address, std::string& why) {
  for (char c : address)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
      why = "it contains spaces or control characters";
      return std::nullopt;
    }
  auto colon = address.find(':');
  if (colon == std::string_view::npos) {
    why = "it has no scheme";
    return std::nullopt;
  }
  const std::string scheme = lower(address.substr(0, colon));
  std::string_view rest = address.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    // The size test must come before rest[2], which would otherwise read past the end of a bare
    // "//".
    if (rest.substr(0, 2) != "//" || rest.size() == 2 || rest[2] == '/') {
      why = "it names no host";
      return std::nullopt;
    }
    return std::string(address);
  }
  if (scheme == "market") {
    constexpr std::string_view details = "//details?";
    if (rest.substr(0, details.size()) != details) {
      why = "only market details addresses are opened";
      return std::nullopt;
    }
    auto id = queryValue(rest.substr(details.size()), "id");
    if (!id || !isAppId(*id)) {
      why = "the market address names no valid application id";
      return std::nullopt;
    }
    const std::string& page = settings().storeDetailsPage;
    if (page.empty()) {
      why = "no store details page is set in the app settings";
      return std::nullopt;
    }
    // The id is appended as it stands, so the configured page has to end exactly where the id
    // belongs.
    return page + std::string(*id);
  }
  why = "only http, https and market addresses are opened";
  return std::nullopt;
}

bool App::openAddress(std::string_view address) {
  std::string why;
  auto target = resolveAddress(address, why);
  if (!target) {
    Log::error("open address refused: " + printable(address) + " (" + why + ")");
    return false;
  }
  std::vector<std::string> argv = {opener().program, *target};
  if (opener().replace) return opener().replace(argv);
  return spawnOpener(argv);
}

void App::setOpenerProgram(std::string program) { opener().program = std::move(program); }
void App::setOpener(std::function<bool(const std::vector<std::string>&)> fn) { opener().replace = std::move(fn); }

}  // namespace sl
