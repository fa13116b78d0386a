#pragma once
// Real HTTP servers on 127.0.0.1 for the download tests: a cpp-httplib
// server on a free port running on its own thread, a port where nothing
// listens (connection refused) and a socket that takes connections and never
// answers (timeouts).
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace sl::test {

class LocalServer {
 public:
  LocalServer() {
    // One request a connection, so stopping never waits on an idle one.
    server.set_keep_alive_max_count(1);
    port_ = server.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server.listen_after_bind(); });
    for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~LocalServer() {
    server.stop();
    if (thread_.joinable()) thread_.join();
  }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return base() + path; }

  // Serves `body` at `path` with a content type.
  void serve(const std::string& path, std::string body, std::string type = "application/json", int status = 200) {
    server.Get(path, [body = std::move(body), type = std::move(type), status](const httplib::Request&,
                                                                               httplib::Response& res) {
      res.status = status;
      res.set_content(body, type.c_str());
    });
  }

  httplib::Server server;

 private:
  int port_ = 0;
  std::thread thread_;
};

// A bound, listening TCP socket on 127.0.0.1 that never accepts: the system
// completes the connection and nothing is ever sent back.
class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~SilentServer() { ::close(fd_); }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// An address on 127.0.0.1 where nothing listens: a port that was free a
// moment ago.
inline std::string refusedUrl(const std::string& path) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  const int port = ntohs(a.sin_port);
  ::close(fd);
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace sl::test
