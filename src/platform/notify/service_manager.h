#pragma once
// Handing notifications to the user's service manager, so they are shown
// while the game is closed: each one becomes a transient timer started with
// `systemd-run --user`, whose service runs a given command (the game's own
// delivery mode) at the delivery time; stopping the unit cancels it. Both
// programs are started with argument vectors, never through a shell, so
// titles and bodies travel as plain data.
//
// The commands run one after another on a worker thread of this class, so
// scheduling never waits for them; what went wrong is collected there and
// written to the log by takeFailures() on the main thread.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/notify/notification.h"

namespace sl {

struct TimerHandoff {
  std::string unit;                  // unit name without suffix
  std::string description;
  TimePoint due{};
  std::vector<std::string> command;  // run by the timer's service
};

class UserServiceManager {
 public:
  // Whether a user service manager answers: systemd-run is on PATH and
  // `systemctl --user is-system-running` reports a running manager. `why`
  // says what was missing.
  static bool probe(std::string& why);

  UserServiceManager() = default;
  // Starts probing on the worker at once, so the caller does not wait for
  // the answer. Until it comes, commands queue up; when no manager answers,
  // they are dropped and so is every later one.
  struct ProbeFirst {};
  explicit UserServiceManager(ProbeFirst);
  ~UserServiceManager();  // runs what is queued, then ends the worker

  // For a manager made with ProbeFirst: whether the probe has answered, and
  // (waiting for it) whether a manager answered; `why` as for probe().
  bool probed();
  bool waitForProbe(std::string& why);
  UserServiceManager(const UserServiceManager&) = delete;
  UserServiceManager& operator=(const UserServiceManager&) = delete;

  // Stops a unit of the same name first, so a new hand-off replaces an old one.
  void start(const TimerHandoff& h);
  // Stops the timer and service of each unit; a pattern ("name-*") stops
  // every loaded unit it matches.
  void stop(const std::vector<std::string>& units);
  // Waits until every queued command has run.
  void flush();
  // Failures since the last call, as log lines.
  std::vector<std::string> takeFailures();

  static std::vector<std::string> startArguments(const TimerHandoff& h);
  static std::vector<std::string> stopArguments(const std::vector<std::string>& units);

 private:
  struct Job {
    std::vector<std::string> argv;
    bool mustSucceed;
    std::string what;
  };
  void enqueue(Job j);
  void work();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  std::vector<std::string> failures_;
  bool busy_ = false, quit_ = false;
  enum class Probe { NotAsked, Running, Up, Down };
  Probe probe_ = Probe::NotAsked;
  std::string probeWhy_;
  std::condition_variable probed_;
  std::thread worker_;
};

}  // namespace sl
