/*
 * Answers ad requests from a local catalogue on a worker thread, timed by a clock that the main
 * loop moves. initialize() and load() copy what they need into a job with a due time.
 * advanceClock() makes jobs due and blocks until workerLoop() has run them. A job posts its
 * callback to the event queue, so the requester's code runs at delivery and not on the worker. The
 * mutex guards the jobs, the clock and the busy and stop flags.
 */
#include "platform/ads/house_network.h"

#include <algorithm>

namespace sl::ads {

HouseNetwork::HouseNetwork(HouseSettings settings, Catalogue catalogue, std::filesystem::path contentRoot,
                           AdPolicy policy, EventQueue& answers)
    : settings_(std::move(settings)),
      catalogue_(std::move(catalogue)),
      contentRoot_(std::move(contentRoot)),
      policy_(policy),
      answers_(answers),
      rng_(settings_.seed) {
  // Started in the body, once all members exist, because the loop uses the mutex, the conditions
  // and the jobs at once.
  worker_ = std::thread([this] { workerLoop(); });
}

HouseNetwork::~HouseNetwork() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The worker tests this before taking a job, so jobs still waiting are discarded unanswered,
    // while one already running finishes before join() returns.
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void HouseNetwork::schedule(double latency, std::function<void()> work) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A negative latency counts as zero. At clock 10.0 a latency of 0.4 is due at 10.4; jobs due
    // at the same time run in the order of their sequence numbers.
    jobs_.push({now_ + std::max(0.0, latency), nextSeq_++, std::move(work)});
  }
  wake_.notify_all();
}

void HouseNetwork::initialize(std::function<void(const InitStatus&)> done) {
  // The policy is read at the time of the call, so changing it later does not revive a request
  // dropped here.
  if (policy_ == AdPolicy::NeverInit || !done) return;  // never answers
  schedule(settings_.initLatency, [this, done = std::move(done)] {
    InitStatus status;
    status.adapters["house"] = true;
    answers_.post([done, status] { done(status); });
  });
}

void HouseNetwork::load(AdFormat format, const std::string& adUnitId, const std::string& templateId,
                        std::function<void(const LoadAnswer&)> done) {
  if (!done) return;
  // Everything the worker needs is copied now, on the main loop.
  auto unit = settings_.units.find(adUnitId);
  // The id must be listed with this very format; a template request must also name a listed
  // template.
  bool known = unit != settings_.units.end() && unit->second == format;
  if (known && !templateId.empty())
    known = std::find(settings_.customTemplates.begin(), settings_.customTemplates.end(), templateId) !=
            settings_.customTemplates.end();
  const double fill = policy_ == AdPolicy::NoFill ? 0.0 : settings_.fillRate;
  const std::string failure = settings_.failureMessage;
  const bool two = !templateId.empty();
  schedule(settings_.loadLatency, [this, format, known, two, fill, failure, done = std::move(done)] {
    LoadAnswer a = answer(format, known, two, fill, failure);
    answers_.post([done, a] { done(a); });
  });
}

LoadAnswer HouseNetwork::answer(AdFormat format, bool knownUnit, bool two, double fillRate,
                                const std::string& failure) {
  LoadAnswer a;
  // Returns before the random draws, so a load for an unknown unit does not shift the sequence for
  // later loads.
  if (!knownUnit) {
    a.error = "Invalid ad unit id for a " + std::string(formatName(format)) + " ad";
    return a;
  }
  // One draw for the fill and one for the creative, whatever the outcome,
  // so the answers of later loads do not depend on earlier fill rates.
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double fillDraw = unit(rng_);
  const std::uint64_t pick = rng_();
  // The draw lies in [0, 1), so a rate of 1 fills whenever there are creatives and a rate of 0
  // fails even on a draw of 0.
  if (fillDraw >= fillRate || catalogue_.creatives.empty()) {
    a.error = failure;
    return a;
  }
  a.filled = true;
  const std::size_t n = catalogue_.creatives.size();
  a.creative = creativeAt(static_cast<std::size_t>(pick % n));
  // Takes the next catalogue entry, wrapping at the end: with 3 creatives and a pick of 5, the
  // first is index 2 and the second is index 0.
  if (two && n > 1) a.second = creativeAt(static_cast<std::size_t>((pick + 1) % n));
  return a;
}

std::shared_ptr<const LoadedCreative> HouseNetwork::creativeAt(std::size_t index) {
  auto it = decoded_.find(index);
  if (it != decoded_.end()) return it->second;
  auto c = std::make_shared<LoadedCreative>();
  c->creative = catalogue_.creatives[index];
  std::string error;
  c->picture = decodeImageFile((contentRoot_ / c->creative.picture).string(), &error);
  // Cached whatever the decoding gave, so a picture that could not be read is not tried again.
  decoded_[index] = c;
  return c;
}

void HouseNetwork::advanceClock(double now) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The clock never runs backwards: an earlier time leaves it where it was.
  now_ = std::max(now_, now);
  // Called every frame: the worker is woken only when a job has come due, so
  // a frame with nothing for it costs no thread switch.
  const bool due = !jobs_.empty() && jobs_.top().due <= now_;
  if (!due && !busy_) return;
  if (due) wake_.notify_all();
  // Waits for a running job too, since it has left the queue but may not have posted its answer
  // yet.
  answered_.wait(lock, [this] { return !busy_ && (jobs_.empty() || jobs_.top().due > now_); });
}

double HouseNetwork::now() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return now_;
}

std::size_t HouseNetwork::waiting() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return jobs_.size() + (busy_ ? 1 : 0);
}

void HouseNetwork::workerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || (!jobs_.empty() && jobs_.top().due <= now_); });
    if (stop_) return;
    Job job = jobs_.top();
    jobs_.pop();
    busy_ = true;
    // The job runs unlocked, so the main loop can schedule or query while a picture is being
    // decoded.
    lock.unlock();
    job.work();
    // Frees the captured callback while the mutex is free and before busy_ drops, so this is
    // finished when advanceClock() returns.
    job.work = nullptr;
    lock.lock();
    busy_ = false;
    answered_.notify_all();
  }
}

}  // namespace sl::ads
