/*
 * Measures how long a host takes to answer a TCP connection attempt, without blocking the caller.
 * The constructor starts the attempt and may settle it at once; otherwise the caller keeps calling
 * done(), which polls the socket and checks the deadline. Either way finish() fixes the outcome
 * and time and closes the socket.
 */
#include "platform/app/ping.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sl {

namespace {

class TcpPing : public Ping {
 public:
  TcpPing(const std::string& address, int port, double timeoutSeconds)
      : start_(Clock::now()), deadline_(start_ + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(timeoutSeconds))) {
    sockaddr_storage addr{};
    socklen_t len = 0;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&addr);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&addr);
    // IPv4 is tried first, then IPv6. A port outside 1..65535 fails both branches and ends the
    // ping before a socket exists.
    if (port > 0 && port < 65536 && inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
      v4->sin_family = AF_INET;
      v4->sin_port = htons(static_cast<std::uint16_t>(port));
      len = sizeof(sockaddr_in);
    } else if (port > 0 && port < 65536 && inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
      v6->sin6_family = AF_INET6;
      v6->sin6_port = htons(static_cast<std::uint16_t>(port));
      len = sizeof(sockaddr_in6);
    } else {
      finish(false);
      return;
    }
    fd_ = socket(addr.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
      finish(false);
      return;
    }
    if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), len) == 0) finish(true);
    else if (errno == ECONNREFUSED) finish(true);
    else if (errno != EINPROGRESS) finish(false);
  }
  ~TcpPing() override { closeSocket(); }

  bool done() override {
    if (done_) return true;
    pollfd p{fd_, POLLOUT, 0};
    // A zero timeout makes poll return immediately. The socket is looked at before the deadline,
    // so an answer found by a late call still counts.
    if (poll(&p, 1, 0) > 0) {
      int err = 0;
      socklen_t n = sizeof err;
      // Writable only means that the attempt has ended; SO_ERROR tells whether it connected or why
      // it failed.
      getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &n);
      finish(err == 0 || err == ECONNREFUSED);
    } else if (Clock::now() >= deadline_) {
      finish(false);
    }
    return done_;
  }
  bool answered() const override { return answered_; }
  int timeMs() const override { return ms_; }

 private:
  using Clock = std::chrono::steady_clock;
  void finish(bool answered) {
    done_ = true;
    answered_ = answered;
    ms_ = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count());
    closeSocket();
  }
  void closeSocket() {
    if (fd_ >= 0) close(fd_);
    // Resetting to -1 keeps the destructor from closing the descriptor again after finish().
    fd_ = -1;
  }

  Clock::time_point start_, deadline_;
  int fd_ = -1;
  bool done_ = false, answered_ = false;
  int ms_ = 0;
};

}  // namespace

std::unique_ptr<Ping> Ping::start(const std::string& address, int port, double timeoutSeconds) {
  return std::make_unique<TcpPing>(address, port, timeoutSeconds);
}

}  // namespace sl
