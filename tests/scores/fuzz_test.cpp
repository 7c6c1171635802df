// Generated inputs for the score-line reader, the Base64 decoder and the scrambler. In the
// sanitizer build any out-of-bounds access or undefined behaviour fails the run; the checks
// here only add the bounds the results must keep.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "scores/httppost.h"
#include "tests/scores/score_service.h"
#include "tests/scores/test_support.h"

namespace scores_test {
namespace {

// Deterministic inputs, biased toward the bytes that mean something to the readers.
class Inputs {
 public:
  explicit Inputs(uint64_t seed) : state_(seed) {}

  std::string Next(size_t maxLength) {
    // The explicit length of 20 keeps the embedded NUL and the characters after it. Built from the
    // literal alone, the string would stop at the NUL.
    static const std::string kSpecial = std::string("=+/\x1F\x1A\r\n\0 -0123456789", 20);
    // Lengths run from 0 to maxLength inclusive, so empty texts are drawn too.
    std::string text(Below(maxLength + 1), '\0');
    for (char& c : text) {
      // One character in four comes from kSpecial and one in four is any byte value. The other
      // half come from the Base64 alphabet.
      switch (Below(4)) {
        case 0:
          c = kSpecial[Below(kSpecial.size())];
          break;
        case 1:
          c = static_cast<char>(Below(256));
          break;
        default:
          c = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[Below(64)];
      }
    }
    return text;
  }

 private:
  // Returns a value in [0, n). n must be nonzero, since a modulo by zero is undefined. Each call
  // advances state_ exactly once, so the same seed always gives the same texts.
  size_t Below(size_t n) {
    state_ += 0x9E3779B97F4A7C15ULL;  // splitmix64
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<size_t>((z ^ (z >> 31)) % n);
  }
  uint64_t state_;
};

TEST(FuzzTest, DecoderScramblerAndLineReaderTakeAnyBytes) {
  const std::string key = BuildScoreKey();
  TScore::Key(key);
  Inputs inputs(1);
  for (int round = 0; round < 10000; ++round) {
    const std::string text = inputs.Next(200);
    // Each four input characters yield at most three bytes. A 200-character text decodes to at
    // most 150 bytes, and a 7-character one to at most 3.
    EXPECT_LE(DecodeBase64(text).size(), text.size() / 4 * 3);
    EXPECT_LE(StringDeCrypt(text, key).size(), text.size() / 4 * 3);
    EXPECT_EQ(StringUnShuffle(text).size(), text.size());
    const ScorePtr record = TScore::Create(text);
    EXPECT_LE(record->sig.size(), text.size());
    EXPECT_LE(record->level.size(), text.size());
  }
}

class FuzzFileTest : public ScratchFolder {};

TEST_F(FuzzFileTest, ScoreFilesOfAnyBytesLoadAndSave) {
  Inputs inputs(2);
  const std::string file = Path("highscores");
  for (int round = 0; round < 100; ++round) {
    WriteBytes(file, inputs.Next(2000));
    auto table = TScoreTable::Create("", file, 80);
    // The file exists, so Load has to cope with whatever bytes it holds instead of throwing.
    ASSERT_NO_THROW(table->Load("", 0, 0));
    ASSERT_NO_THROW(table->AddScore("n", round, "v", "t", "1"));
    // AddScore has just saved the table, so a Load of that file sees at most ten records, whatever
    // the file held before.
    EXPECT_LE(table->Load("", 0, 0).Count(), 10u);
  }
}

TEST(FuzzReplyTest, RepliesOfAnyBytesGiveATable) {
  TScore::Key(BuildScoreKey());
  const ExchangeBounds saved = CurrentExchangeBounds();
  SetExchangeBounds({1000, 400, 1500});
  TestScoreService service;
  auto table = TScoreTable::Create("127.0.0.1", "/quarrix/highscore.php", service.Port());
  Inputs inputs(3);
  for (int round = 0; round < 40; ++round) {
    service.SetReplyBody(inputs.Next(4000));
    // EXPECT rather than ASSERT lets every round run, so the bounds are always restored after the
    // loop.
    EXPECT_NO_THROW(table->Load("", 0, 0));
    EXPECT_NO_THROW(table->AddScore("n", round, "v", "t", "1"));
  }
  SetExchangeBounds(saved);
}

}  // namespace
}  // namespace scores_test
