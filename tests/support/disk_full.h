#pragma once
// A disk that takes no more bytes, for as long as the object lives: no file
// of this process may grow (the size limit of the process is 0 and the
// signal for passing it is ignored), so every write of the preference store
// fails the way it does on a full disk. Lifted again when it goes.
#include <sys/resource.h>

#include <csignal>

namespace sl::test {

class DiskFull {
 public:
  DiskFull() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    none.rlim_cur = 0;
    ok_ = setrlimit(RLIMIT_FSIZE, &none) == 0;
  }
  ~DiskFull() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  DiskFull(const DiskFull&) = delete;
  DiskFull& operator=(const DiskFull&) = delete;
  bool ok() const { return ok_; }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
  bool ok_ = false;
};

}  // namespace sl::test
