#pragma once
// Starting another program with an argument vector (never through a shell)
// and waiting for it, with a time limit after which it is killed.
#include <chrono>
#include <string>
#include <vector>

namespace sl {

struct ProgramResult {
  bool started = false;    // false: not found or could not be started (`output` says why)
  bool timedOut = false;
  int exitCode = -1;       // the exit status when it ended normally
  std::string output;      // what it wrote to standard output and error (the first 4 KiB)
};

// argv[0] is looked up in PATH.
ProgramResult runProgram(const std::vector<std::string>& argv, std::chrono::milliseconds limit);
// Whether `name` is an executable file in one of PATH's folders.
bool programOnPath(const std::string& name);

}  // namespace sl
