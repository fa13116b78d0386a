/*
 * Queues systemd commands and runs them in order on one worker thread, so callers do not wait for
 * them. start() and stop() build argument vectors and enqueue them; work() takes them off, runs
 * them without holding the lock and records failures for takeFailures(). The mutex guards the
 * queue, the probe state and the failure list. A manager made with ProbeFirst asks whether systemd
 * answers before running anything, and a negative answer empties the queue and refuses later jobs.
 */
#include "platform/notify/service_manager.h"

#include <utility>

#include "platform/notify/program_runner.h"
#include "platform/notify/time_text.h"

namespace sl {
namespace {

constexpr auto kProbeLimit = std::chrono::milliseconds(3000);
constexpr auto kCommandLimit = std::chrono::milliseconds(15000);

std::string firstLine(const std::string& s) {
  std::string line = s.substr(0, s.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

}  // namespace

bool UserServiceManager::probe(std::string& why) {
  if (!programOnPath("systemd-run")) {
    why = "systemd-run is not installed";
    return false;
  }
  ProgramResult r = runProgram({"systemctl", "--user", "is-system-running"}, kProbeLimit);
  if (!r.started) {
    why = r.output;
    return false;
  }
  // The printed word decides rather than the exit status, because is-system-running exits non-zero
  // for a degraded manager.
  const std::string state = firstLine(r.output);
  // A manager that is up answers with its state even when some unit failed.
  for (const char* up : {"running", "degraded", "starting", "initializing"})
    if (state == up) return true;
  why = r.timedOut ? "the user service manager did not answer"
                   : "the user service manager is " + (state.empty() ? std::string("not reachable") : state);
  return false;
}

// --collect unloads the unit even after a failure, which frees its name for reuse. AccuracySec
// narrows systemd's default window of a minute, and "--" keeps the command's own arguments from
// being read as options.
std::vector<std::string> UserServiceManager::startArguments(const TimerHandoff& h) {
  std::vector<std::string> argv = {"systemd-run",
                                   "--user",
                                   "--quiet",
                                   "--collect",
                                   "--unit=" + h.unit,
                                   "--description=" + h.description,
                                   "--on-calendar=" + serviceManagerCalendarText(h.due),
                                   "--timer-property=AccuracySec=1s",
                                   "--"};
  argv.insert(argv.end(), h.command.begin(), h.command.end());
  return argv;
}

// Stopping the timer prevents a later run, and stopping the service ends one in progress. Unit "a"
// gives "a.timer" and "a.service".
std::vector<std::string> UserServiceManager::stopArguments(const std::vector<std::string>& units) {
  std::vector<std::string> argv = {"systemctl", "--user", "stop", "--"};
  for (const auto& u : units) {
    argv.push_back(u + ".timer");
    argv.push_back(u + ".service");
  }
  return argv;
}

UserServiceManager::UserServiceManager(ProbeFirst) {
  // The new thread's first step is to take this lock, so it cannot look at the state before the
  // constructor is done with it.
  std::lock_guard<std::mutex> lock(mutex_);
  probe_ = Probe::Running;
  worker_ = std::thread([this] { work(); });
}

bool UserServiceManager::probed() {
  std::lock_guard<std::mutex> lock(mutex_);
  return probe_ != Probe::Running;
}

// A default-constructed manager is in state NotAsked, so this returns true at once with an empty
// reason.
bool UserServiceManager::waitForProbe(std::string& why) {
  std::unique_lock<std::mutex> lock(mutex_);
  probed_.wait(lock, [this] { return probe_ != Probe::Running; });
  why = probeWhy_;
  return probe_ != Probe::Down;
}

UserServiceManager::~UserServiceManager() {
  {
    // Setting quit_ under the lock means the worker cannot miss it between testing its condition
    // and going to sleep. The join happens after release, since the worker needs the lock to
    // finish.
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

// The order matters: systemd-run refuses a unit name that is still loaded, so the stop has to run
// first. The single worker keeps the two jobs in sequence.
void UserServiceManager::start(const TimerHandoff& h) {
  // Stopping a unit that is not there fails harmlessly.
  enqueue({stopArguments({h.unit}), false, ""});
  enqueue({startArguments(h), true, "handing notification unit " + h.unit + " to the user service manager"});
}

void UserServiceManager::stop(const std::vector<std::string>& units) {
  if (!units.empty()) enqueue({stopArguments(units), false, ""});
}

void UserServiceManager::enqueue(Job j) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (probe_ == Probe::Down) return;  // no manager to hand anything to
    jobs_.push_back(std::move(j));
    // A default-constructed manager gets its thread with the first job.
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  }
  wake_.notify_one();
}

void UserServiceManager::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (probe_ == Probe::Running) {
    // The probe may take seconds, so the lock is released for it and enqueue() can go on adding
    // jobs meanwhile.
    lock.unlock();
    std::string why;
    const bool up = probe(why);
    lock.lock();
    probe_ = up ? Probe::Up : Probe::Down;
    probeWhy_ = why;
    if (!up) jobs_.clear();
    probed_.notify_all();
    if (jobs_.empty()) idle_.notify_all();
  }
  while (true) {
    wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
    // The wait also ends on quit_, but the loop returns only once the queue is empty, so jobs
    // queued before destruction still run.
    if (jobs_.empty()) return;  // quitting with nothing left to run
    Job j = std::move(jobs_.front());
    jobs_.pop_front();
    // The job has left the queue but is not finished; without this flag flush() could return while
    // it runs.
    busy_ = true;
    lock.unlock();
    ProgramResult r = runProgram(j.argv, kCommandLimit);
    lock.lock();
    busy_ = false;
    // Stop commands are queued with mustSucceed false, so their failures go unrecorded. A start
    // that exits with 1 and prints nothing is reported as "exit status 1".
    if (j.mustSucceed && (!r.started || r.timedOut || r.exitCode != 0)) {
      std::string why = !r.started ? r.output : r.timedOut ? "it did not finish in time" : firstLine(r.output);
      if (why.empty()) why = "exit status " + std::to_string(r.exitCode);
      failures_.push_back(j.what + " failed: " + why);
    }
    if (jobs_.empty()) idle_.notify_all();
  }
}

void UserServiceManager::flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_ && probe_ != Probe::Running; });
}

std::vector<std::string> UserServiceManager::takeFailures() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(failures_, {});
}

}  // namespace sl
