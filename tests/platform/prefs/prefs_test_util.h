/*
 * Builds each directory name from the process id and a random number, so test processes running
 * side by side are unlikely to share one, and deletes whatever a test left inside.
 */
#pragma once
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

// A fresh, empty profile directory per test, removed afterwards.
class ProfileDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() /
           ("sl-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

