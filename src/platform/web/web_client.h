#pragma once
// The one libcurl multi handle of the process. Requests add their transfers
// to it; poll() moves every transfer on without blocking and ends the ones
// that are complete. Only web_request.cpp uses it (and the executable, to
// open libcurl early).
#include <cstddef>
#include <memory>

#include "platform/syslib/shared_library.h"

namespace sl {

class WebRequest;

class WebClient {
 public:
  static WebClient& shared();
  // Opens libcurl on a thread of its own, so that the first download finds it
  // loaded; the returned object waits for that thread when it goes.
  static std::unique_ptr<BackgroundOpen> openLibraryEarly();
  // Moves every running transfer on; never waits.
  void poll();
  std::size_t running() const { return running_; }

  void add(WebRequest& r, void* easy);
  void remove(void* easy);

 private:
  WebClient();
  ~WebClient();
  void* multi_ = nullptr;
  std::size_t running_ = 0;
  bool polling_ = false;
};

}  // namespace sl
