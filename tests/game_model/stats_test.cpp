// Game statistics: named counters and stopwatches on the last map, play time text, the dump
// order and file, and the score guard.
#include "game/core/stats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "model_fixture.h"

namespace {

class StatsTest : public ModelTest {};

// Get of an unknown name is 0, and Add sums onto Set. Replacing STATS appends a fresh map to
// levels: Get reads only the newest map, while map 0 still holds a=3.
TEST_F(StatsTest, CountersOnTheLastMap) {
  EXPECT_EQ(STATS->Get("never"), 0);
  STATS->Add("a", 3);
  EXPECT_EQ(STATS->Get("a"), 3);
  STATS->Set("b", 0);
  STATS->Add("b", 1);
  EXPECT_EQ(STATS->Get("b"), 1);
  auto old = STATS;
  STATS = std::make_shared<TGameStats>();  // a new game: a fresh map
  STATS->Add("a", 5);
  EXPECT_EQ(STATS->Get("a"), 5);
  EXPECT_EQ(std::get<SLong>(TGameStats::levels[0]->at("a")).value, 3);
  EXPECT_EQ(TGameStats::levels.size(), 2u);
}

// TimeStop adds the time since the last TimeStart without clearing that start. The first stop adds
// 30 and the second adds 40, so the total is 70 and the longest span is 40. A second TimeStart
// replaces the start, so only 5 ms are added, giving 75.
TEST_F(StatsTest, Stopwatches) {
  STATS->TimeStart("pu");
  clock->Advance(30);
  STATS->TimeStop("pu");
  clock->Advance(10);
  STATS->TimeStop("pu");  // counts from the same start again
  const TTime& t = std::get<TTime>(TGameStats::levels.back()->at("pu"));
  EXPECT_EQ(t.value, 30 + 40);
  EXPECT_EQ(t.msMax, 40);
  STATS->TimeStart("pu");
  clock->Advance(100);
  STATS->TimeStart("pu");  // a restart drops the earlier start
  clock->Advance(5);
  STATS->TimeStop("pu");
  EXPECT_EQ(t.value, 75);
  STATS->TimeStop("never started");  // changes nothing
  EXPECT_EQ(TGameStats::levels.back()->count("never started"), 0u);
  // A name that holds a stopwatch is left as one by Add, and Get reads it as 0.
  STATS->Add("pu", 4);  // a stopwatch name is not a counter
  EXPECT_EQ(STATS->Get("pu"), 0);
}

// The 40 ms span crosses the point where the clock wraps, yet both the stopwatch and the play time
// still measure 40 ms. That is shown as 0:0:0 because only whole seconds are printed.
TEST_F(StatsTest, TimesAcrossTheClockWrap) {
  clock->Set(0x7FFFFFF0u);  // 16 ms before the signed 32-bit reading wraps
  const int64_t start = platform::MilliSecs();
  STATS->TimeStart("eu");
  clock->Advance(40);
  STATS->TimeStop("eu");
  EXPECT_EQ(std::get<TTime>(TGameStats::levels.back()->at("eu")).value, 40);
  STATS->UpdateTime(start);
  EXPECT_EQ(STATS->playTime, 40);
  EXPECT_EQ(STATS->GetPlayTime(), "0:0:0");
}

// Play time prints as hours:minutes:seconds with no zero padding, and leftover milliseconds are
// dropped. For example, 3725000 ms is 1 h 2 min 5 s, 59999 ms gives 59 s, and hours do not wrap at
// 24, so 396000000 ms gives 110.
TEST_F(StatsTest, PlayTimeText) {
  const std::pair<int64_t, const char*> cases[] = {{0, "0:0:0"},
                                                   {3725000, "1:2:5"},
                                                   {75 * 60000, "1:15:0"},
                                                   {59999, "0:0:59"},
                                                   {36000000LL * 11, "110:0:0"}};
  for (auto [ms, want] : cases) {
    STATS->playTime = ms;
    EXPECT_EQ(STATS->GetPlayTime(), want);
  }
}

// UpdateTime adds the time since start to playTime and returns the current clock reading. It
// raises the high score only above its old value, so 100 leaves 150 and 200 replaces it. Writing
// score directly, without AddScore, makes GetScore set noHScore.
TEST_F(StatsTest, ScoreHighScoreAndTheGuard) {
  TGameStats::highScore = 150;
  STATS->AddScore(100);
  EXPECT_EQ(STATS->GetScore(), 100);
  const int64_t start = platform::MilliSecs();
  clock->Advance(250);
  EXPECT_EQ(STATS->UpdateTime(start), platform::MilliSecs());
  EXPECT_EQ(STATS->playTime, 250);
  EXPECT_EQ(TGameStats::highScore, 150);
  STATS->AddScore(100);
  STATS->UpdateTime(platform::MilliSecs());
  EXPECT_EQ(TGameStats::highScore, 200);
  EXPECT_EQ(STATS->noHScore, 0);
  STATS->score += 1000;  // changed from outside the program
  STATS->GetScore();
  EXPECT_NE(STATS->noHScore, 0);
}

TEST_F(StatsTest, DumpOrderAndFile) {
  STATS->Add("pickups lost", 2);
  STATS->TimeStart("eu");
  clock->Advance(7);
  STATS->TimeStop("eu");
  STATS = std::make_shared<TGameStats>();
  STATS->Add("pickups collected", 1);
  STATS->Add("Zed", 9);
  STATS->playerShots = 12;
  // Each map gives an identity line followed by its entries in byte order, so "eu" comes before
  // "pickups lost" and "Zed" before "pickups" in the second map. The playerShots field comes last,
  // which makes 3 + 3 + 1 = 7 lines.
  std::vector<std::string> lines = STATS->Lines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], "eu: 7, max: 7");
  EXPECT_EQ(lines[2], "pickups lost: 2");
  EXPECT_EQ(lines[4], "Zed: 9");  // character codes: capitals first
  EXPECT_EQ(lines[5], "pickups collected: 1");
  EXPECT_EQ(lines[6], "player shots: 12");
  EXPECT_NE(lines[0], lines[3]);  // one identity per map

  const std::string path = ::testing::TempDir() + "quarrix_stats_test.txt";
  STATS->DumpToFile("v1.0.2 header", path);
  // The file is read in binary mode, so the CR LF ending written after the header and after every
  // line is compared exactly.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string expected = "v1.0.2 header\r\n";
  for (const std::string& line : lines) expected += line + "\r\n";
  EXPECT_EQ(bytes.str(), expected);
  std::remove(path.c_str());
  STATS->DumpToFile("x", "/nonexistent-dir/stats.txt");  // nothing written, no failure
}

}  // namespace
