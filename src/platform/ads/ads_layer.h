#pragma once
// The advertising layer of a run: the house network with the content's
// settings and catalogue, and the run's ad policy (--ads). Headless runs
// get a simulated player who treats full-screen ads by the policy.
#include <memory>
#include <string>

#include "platform/app/run_layer.h"

namespace sl::ads {

class AdsSystem;

std::unique_ptr<RunLayer> startAdsLayer(Engine& engine, const RunOptions& options, std::string& error);

}  // namespace sl::ads
