// A test that runs the real game with the files the build made: it works in their folder, as
// the game does, and goes back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

namespace kl::test {

class InGameFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(KL_GAME_DIR);
  }
  void TearDown() override { std::filesystem::current_path(cwd_); }

 private:
  std::filesystem::path cwd_;
};

}  // namespace kl::test
