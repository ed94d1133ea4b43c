// A test that runs the real game with the files the build made: it works in their folder, as
// the game does, and goes back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace kl::test {

class InGameFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char* was = getcwd(nullptr, 0);
    ASSERT_NE(was, nullptr);
    cwd_ = was;
    free(was);
    ASSERT_EQ(chdir(KL_GAME_DIR), 0) << KL_GAME_DIR;
  }
  void TearDown() override { ASSERT_EQ(chdir(cwd_.c_str()), 0); }

 private:
  std::string cwd_;
};

}  // namespace kl::test
