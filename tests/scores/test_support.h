// Helpers shared by the score tests: a scratch folder, whole-file bytes, the build's score key.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "score_settings.h"
#include "scores/highscore.h"

namespace scores_test {

// The score key the game builds at start-up. Compare it with EXPECT_TRUE, never print it.
inline std::string BuildScoreKey() {
  return StringDeCrypt(QX_KEY_SEALED, StringUnShuffle(QX_KEY_SHUFFLED));
}

inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A fresh folder per test, removed afterwards; the build's score key is set.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qx_scores_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    TScore::Key(BuildScoreKey());
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
};

}  // namespace scores_test
