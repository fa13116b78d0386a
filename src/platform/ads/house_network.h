#pragma once
// The house ad network: the studio's own network that promotes its other
// titles. Initialisation and every load are answered on a worker thread of
// its own after the latency of its settings; a load fills or fails by the
// fill rate (draws from its seed) and a filled one carries a creative of
// the catalogue with its picture decoded. Answers go into the event queue,
// which the main loop delivers.
//
// The network's clock is the game's real time as the main loop gives it at
// the start of each frame: before the frame delivers events, the worker
// answers everything that is due by then, so a headless run with its fixed
// frame time sees the same answers in the same frames every time.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ad_types.h"
#include "platform/ads/event_queue.h"
#include "platform/ads/house_settings.h"
#include "platform/render/image.h"

namespace sl::ads {

// A creative with its picture, decoded on the worker.
struct LoadedCreative {
  Creative creative;
  Image picture;  // empty when the picture could not be read
};

struct LoadAnswer {
  bool filled = false;
  std::string error;  // why it did not fill
  std::shared_ptr<const LoadedCreative> creative;
  // A second creative, for custom native template ads (their two pictures).
  std::shared_ptr<const LoadedCreative> second;
};

class HouseNetwork {
 public:
  HouseNetwork(HouseSettings settings, Catalogue catalogue, std::filesystem::path contentRoot, AdPolicy policy,
               EventQueue& answers);
  ~HouseNetwork();
  HouseNetwork(const HouseNetwork&) = delete;
  HouseNetwork& operator=(const HouseNetwork&) = delete;

  // ---- main loop only ------------------------------------------------------
  // Read when a request is made; changes apply to later requests.
  HouseSettings& settings() { return settings_; }
  const Catalogue& catalogue() const { return catalogue_; }
  AdPolicy policy() const { return policy_; }
  void setPolicy(AdPolicy p) { policy_ = p; }

  // Completes after the init latency (never under the never-init policy).
  void initialize(std::function<void(const InitStatus&)> done);
  // Answers a load after the load latency. `templateId` is for custom
  // native template ads ("" otherwise).
  void load(AdFormat format, const std::string& adUnitId, const std::string& templateId,
            std::function<void(const LoadAnswer&)> done);
  // Moves the clock to `now` and waits until the worker has answered
  // everything due by then.
  void advanceClock(double now);
  double now() const;
  // Requests not answered yet.
  std::size_t waiting() const;

 private:
  struct Job {
    double due;
    std::uint64_t seq;
    std::function<void()> work;  // runs on the worker
  };
  struct Later {
    bool operator()(const Job& a, const Job& b) const { return a.due > b.due || (a.due == b.due && a.seq > b.seq); }
  };
  void schedule(double latency, std::function<void()> work);
  void workerLoop();
  // Worker only.
  LoadAnswer answer(AdFormat format, bool knownUnit, bool two, double fillRate, const std::string& failure);
  std::shared_ptr<const LoadedCreative> creativeAt(std::size_t index);

  HouseSettings settings_;
  const Catalogue catalogue_;
  const std::filesystem::path contentRoot_;
  AdPolicy policy_;
  EventQueue& answers_;

  // Worker state: touched by the worker thread only.
  std::mt19937_64 rng_;
  std::map<std::size_t, std::shared_ptr<const LoadedCreative>> decoded_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;     // the worker: a job is due, or stop
  std::condition_variable answered_; // the main loop: the worker caught up
  std::priority_queue<Job, std::vector<Job>, Later> jobs_;
  std::uint64_t nextSeq_ = 0;
  double now_ = 0;
  bool busy_ = false;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace sl::ads
