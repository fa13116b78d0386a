#pragma once
// A connection ping: a TCP connection attempt to a numeric address and port,
// polled without blocking. It is done when the host answers (the connection
// is made or refused: either way the host is there) or when its own timeout
// runs out; its time is the time to the answer.
#include <chrono>
#include <memory>
#include <string>

namespace sl {

class Ping {
 public:
  virtual ~Ping() = default;
  // Polls the attempt; true once it has an outcome.
  virtual bool done() = 0;
  // Whether the host answered (false after a timeout or a local failure).
  virtual bool answered() const = 0;
  // Milliseconds from the start to the answer (to the timeout without one).
  virtual int timeMs() const = 0;

  // Starts a ping to an IPv4 or IPv6 address in numeric form; no name is
  // looked up. A bad address gives a ping that is done at once, unanswered.
  static std::unique_ptr<Ping> start(const std::string& address, int port, double timeoutSeconds);
};

}  // namespace sl
