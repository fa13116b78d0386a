#include "platform/syslib/shared_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace sl {
namespace {

// The registry, its lock and the opening lock are never destroyed: objects
// destroyed at exit (a notifier letting go of its last notification, say)
// still call into the libraries, whatever order the exit handlers run in.
std::mutex& registryMutex() {
  static auto* m = new std::mutex;
  return *m;
}

std::mutex& openingMutex() {
  static auto* m = new std::mutex;
  return *m;
}

[[noreturn]] void giveUp(const std::string& what) {
  // As the dynamic loader does for a library missing at start-up.
  std::fprintf(stderr, "stuntline: %s\n", what.c_str());
  std::fflush(stderr);
  std::_Exit(127);
}

}  // namespace

SharedLibrary& SharedLibrary::named(const char* soname) {
  static auto* libraries = new std::map<std::string, std::unique_ptr<SharedLibrary>>;
  std::lock_guard<std::mutex> lock(registryMutex());
  auto& slot = (*libraries)[soname];
  if (!slot) slot.reset(new SharedLibrary(soname));
  return *slot;
}

bool SharedLibrary::tryOpen() {
  // One opening at a time; the handle is kept for the whole process.
  std::lock_guard<std::mutex> lock(openingMutex());
  if (handle_) return true;
  if (tried_) return false;
  // Its own functions are looked up through this handle only, so nothing of
  // it is added to the process's global symbol scope.
  void* h = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char* why = dlerror();
    failure_ = std::string("cannot open ") + soname_ + ": " + (why ? why : "not found");
    tried_ = true;
    return false;
  }
  handle_ = h;
  return true;
}

void SharedLibrary::open() {
  if (!tryOpen()) giveUp(failure_);
}

bool SharedLibrary::available(std::string& why) {
  if (tryOpen()) return true;
  why = failure_;
  return false;
}

void* SharedLibrary::symbol(const char* name) {
  open();
  dlerror();
  void* p = dlsym(handle_, name);
  if (!p) giveUp(std::string(soname_) + " has no function " + name);
  return p;
}

BackgroundOpen::BackgroundOpen(SharedLibrary& library) {
  // A failure is kept for the first real use to report.
  thread_ = std::thread([&library] {
    std::string why;
    library.available(why);
  });
}

BackgroundOpen::~BackgroundOpen() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace sl
