#pragma once
// The one libcurl multi handle of the process. Requests add their transfers
// to it; poll() moves every transfer on without blocking and ends the ones
// that are complete. Only web_request.cpp uses it.
#include <cstddef>

namespace sl {

class WebRequest;

class WebClient {
 public:
  static WebClient& shared();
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
