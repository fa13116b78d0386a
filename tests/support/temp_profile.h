#pragma once
// A fresh on-disk player profile for one test: the prefs store is opened in a
// folder of its own under the temp directory and installed as the process's
// store; close() goes back to an in-memory store and removes the folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/prefs/pref_store.h"

namespace sl::test {

class TempProfile {
 public:
  TempProfile() = default;
  TempProfile(const TempProfile&) = delete;
  TempProfile& operator=(const TempProfile&) = delete;
  ~TempProfile() { close(); }

  // Opens the store in "<prefix><pid>_<test>_<n>" (n counts the profiles of
  // the process, so a case may open several in a row).
  ::testing::AssertionResult open(const std::string& prefix) {
    close();
    static int opened = 0;
    std::string test = "outside_a_test";
    if (auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) test = info->name();
    std::replace(test.begin(), test.end(), '/', '_');  // parameterised names carry a slash
    dir_ = std::filesystem::temp_directory_path() /
           (prefix + std::to_string(::getpid()) + "_" + test + "_" + std::to_string(++opened));
    std::filesystem::remove_all(dir_);
    std::string error;
    auto store = sl::PrefStore::open(dir_, error);
    if (!store) return ::testing::AssertionFailure() << "profile at " << dir_ << ": " << error;
    sl::Prefs::use(std::move(store));
    return ::testing::AssertionSuccess();
  }

  void close() {
    if (dir_.empty()) return;
    sl::Prefs::useInMemory();
    std::filesystem::remove_all(dir_);
    dir_.clear();
  }

  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace sl::test
