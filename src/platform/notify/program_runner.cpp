/*
 * Looks programs up on PATH and runs one to its end under a single deadline. The child gets an
 * empty standard input and one pipe for both output streams; the parent reads that pipe until it
 * closes, then collects the exit status. Past the deadline the child is killed and still waited
 * for, so it does not remain as a zombie.
 */
#include "platform/notify/program_runner.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sl {

bool programOnPath(const std::string& name) {
  // A name with a slash is tested as a path itself, without searching PATH.
  if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // The comparison includes p.size() so that a trailing empty entry counts: for "/bin:" the second
  // round starts at 5, the string's length, and looks in the current folder.
  while (start <= p.size()) {
    std::size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    // An empty entry stands for the current folder.
    std::filesystem::path dir = end > start ? std::filesystem::path(p.substr(start, end - start)) : ".";
    std::filesystem::path full = dir / name;
    // Folders usually carry the execute bit too, so they are ruled out separately.
    if (::access(full.c_str(), X_OK) == 0 && !std::filesystem::is_directory(full)) return true;
    start = end + 1;
  }
  return false;
}

ProgramResult runProgram(const std::vector<std::string>& args, std::chrono::milliseconds limit) {
  ProgramResult r;
  if (args.empty()) return r;
  int fds[2];
  // Close-on-exec keeps the pipe's own descriptors out of started programs. The copies made by
  // dup2 lack that flag, so the child's output stays open.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    r.output = std::string("cannot make a pipe: ") + std::strerror(errno);
    return r;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns its error code, hence strerror(rc) below rather than errno.
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  // The parent must also close its write end, or read() would not report the end of output once
  // the child exits.
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    r.output = "cannot start " + args[0] + ": " + std::strerror(rc);
    return r;
  }
  r.started = true;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool open = true;
  char buf[512];
  while (open) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      r.timedOut = true;
      break;
    }
    pollfd pfd{fds[0], POLLIN, 0};
    int n = ::poll(&pfd, 1, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) continue;
    // A poll timeout loops back to the deadline check, which sets timedOut.
    if (n <= 0) continue;
    ssize_t got = ::read(fds[0], buf, sizeof buf);
    // Output past the limit is still read but dropped, so the child does not block on a full pipe.
    // The size is tested before appending, so 4095 bytes can grow to 4607.
    if (got <= 0) open = false;
    else if (r.output.size() < 4096) r.output.append(buf, static_cast<std::size_t>(got));
  }
  ::close(fds[0]);
  int status = 0;
  if (r.timedOut) {
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return r;
  }
  // Output closed: the program ended (or closed its output); wait what is left of the limit.
  while (true) {
    pid_t w = ::waitpid(pid, &status, WNOHANG);
    if (w == pid) break;
    if (w < 0 && errno != EINTR) return r;
    if (std::chrono::steady_clock::now() >= deadline) {
      r.timedOut = true;
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return r;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A child ended by a signal has no exit status, so exitCode stays -1.
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  return r;
}

}  // namespace sl
