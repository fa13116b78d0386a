#pragma once
// The command line of the stuntline executable.
#include <optional>
#include <string>
#include <vector>

#include "platform/app/run_layer.h"

namespace sl {

extern const char* const kUsage;

// Parses the arguments (without the program name). nullopt with `error` set
// on a bad command line; `help` set when --help was asked for.
std::optional<RunOptions> parseCommandLine(const std::vector<std::string>& args, bool& help, std::string& error);

}  // namespace sl
