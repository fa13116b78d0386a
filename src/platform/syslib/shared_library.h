#pragma once
// System libraries the game opens when it first calls them rather than at
// start-up. A process that never opens a window, plays through a sound
// device, downloads or shows a desktop notification (a headless run, a test)
// then never loads them, nor the dozens of libraries they bring along:
// loading those is most of what starting the program costs.
//
// Each such library has a file of entry points here, one per function the
// platform calls, with the library's own name and signature: the code that
// calls it is written as if the library were linked. An entry point opens
// the library on its first call and forwards to the real function. A
// function the platform starts calling needs a line in that file (the link
// fails with the function named until it has one).
//
// The code that starts a library's use (opening the sound device, a window,
// the first download or notification) asks available() first and fails as it
// does for any other reason when the library cannot be opened: that feature
// is then off, with a line saying why, and the run goes on. A call that gets
// past that and still finds no library or function ends the program with a
// line naming it, as a missing library would at start-up.

#include <string>
#include <thread>

namespace sl {

class SharedLibrary {
 public:
  // The library of that file name (its soname), opened on first use. Safe to
  // call from any thread; the first caller opens it, the others wait.
  static SharedLibrary& named(const char* soname);
  // Opens it now (on the calling thread), so that a later first call finds it ready.
  void open();
  // Whether it opens (opening it now if need be); `why` says what failed.
  // Never ends the program.
  bool available(std::string& why);
  // The address of a function of the library (or of one it depends on).
  void* symbol(const char* name);

 private:
  explicit SharedLibrary(const char* soname) : soname_(soname) {}
  bool tryOpen();
  const char* soname_;
  void* handle_ = nullptr;
  bool tried_ = false;     // an opening has failed: it is not tried again
  std::string failure_;    // what the failed opening said
};

// Opens a library on a thread of its own; the destructor waits for it. For a
// library the run will need soon, so that opening it overlaps other work. A
// library that does not open is left to its first use to report.
class BackgroundOpen {
 public:
  explicit BackgroundOpen(SharedLibrary& library);
  ~BackgroundOpen();
  BackgroundOpen(const BackgroundOpen&) = delete;
  BackgroundOpen& operator=(const BackgroundOpen&) = delete;

 private:
  std::thread thread_;
};

}  // namespace sl

// The entry point `name` of the library `lib` (a SharedLibrary&): forwards
// the arguments to the real function, found on the first call.
#define SL_FORWARD(lib, ret, name, params, args)                                              \
  extern "C" ret name params {                                                                \
    static const auto real = reinterpret_cast<decltype(&::name)>((lib).symbol(#name)); \
    return real args;                                                                         \
  }
