// The score pages: rows built from a table (ranks, skipped zero scores, padded play times, the
// highlighted row of the game just named) and the cycling colour codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/pages/pagehelpers.h"
#include "game/pages/pages.h"
#include "game/ui/atlastext.h"
#include "tests/game_pages/pages_fixture.h"

namespace {

using qxtest::PagesTest;

std::vector<TColorStringPtr> Rows() {
  std::vector<TColorStringPtr> rows;
  for (TColorStringPtr row : ScoreRows()) rows.push_back(row);
  return rows;
}

TEST(PadDurationTest, PartsShorterThanTwoGetOneZero) {
  const std::pair<const char*, const char*> cases[] = {
      {"0:5:3", "00:05:03"}, {"12:30:7", "12:30:07"}, {"100:00:00", "100:00:00"},
      {"", "0"},             {"::", "0:0:0"},         {"1", "01"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(PadDuration(in), out) << in;
}

class ColorShiftTest : public ::testing::Test {
 protected:
  qxtest::Headless headless_{100000, 0};  // the clock moves only when the test says so
};

TEST_F(ColorShiftTest, PhaseStepsOncePerCallAfterTenMilliseconds) {
  ResetColorShift();
  EXPECT_EQ(ColorShift(0, 0), "\\$3232F8");  // the first call never steps
  headless_.clock->Advance(10);
  EXPECT_EQ(ColorShift(0, 0), "\\$3232F8");  // 10 ms is not more than 10 ms
  headless_.clock->Advance(500);
  const std::string stepped = ColorShift(0, 0);  // one step, however long it has been
  EXPECT_EQ(ColorShift(0, 0), stepped);          // no time has passed since the step
  ResetColorShift();
  EXPECT_EQ(ColorShift(-1, 0), stepped);  // phase -1 is offset -1 at phase 0
  // setColor makes it the drawing colour; every channel stays within 50..255.
  for (int offset = 0; offset < 360; offset += 7) {
    ColorShift(offset, 1);
    int r, g, b;
    platform::GetColor(r, g, b);
    for (int c : {r, g, b}) EXPECT_TRUE(c >= 50 && c <= 255) << offset;
  }
}

class ScorePagesTest : public PagesTest {
 protected:
  void Add(const std::string& name, int score, const std::string& time) {
    ASSERT_NE(HSFILE->AddScore(name, score, "1.0.2", time, "3"), nullptr);
  }
};

TEST_F(ScorePagesTest, ZeroScoresAreSkippedWithoutUsingARank) {
  Add("first", 900, "0:5:3");
  Add("zero", 0, "0:0:1");
  Add("third", 100, "1:2:3");
  DisplayHighScore(1);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->str.substr(0, 13), "  1 00:05:03 ");
  EXPECT_NE(rows[0]->str.find("first"), std::string::npos);
  EXPECT_EQ(rows[1]->str.substr(0, 13), "  2 01:02:03 ");
  EXPECT_NE(rows[1]->str.find("third"), std::string::npos);
  for (const auto& row : rows) EXPECT_EQ(row->mark, 0);
}

TEST_F(ScorePagesTest, RowOfTheGameJustNamedIsHighlighted) {
  STATS->AddScore(500);
  STATS->playTime = 62000;  // "0:1:2"
  TGameStats::lastName = "Ann";
  Add("Ann", 500, "0:1:2");
  Add("Ann", 500, "0:1:2");      // an identical record flickers too
  Add("ann", 500, "0:1:2");      // names compare exactly
  Add("Ann", 500, "0:1:3");      // another play time
  Add("Ann", 501, "0:1:2");      // another score
  Add("Anonymous", 500, "0:1:2");
  DisplayHighScore(1);
  int marked = 0;
  for (const auto& row : Rows()) marked += row->mark;
  EXPECT_EQ(marked, 2);
  TEXTSCROLL = 123;
  DisplayHighScore(0);
  EXPECT_EQ(TEXTSCROLL, 0);  // the local page never scrolls
}

TEST_F(ScorePagesTest, UnreadableTableKeepsThePreviousRows) {
  Add("kept", 10, "0:0:1");
  DisplayHighScore(1);
  ASSERT_EQ(Rows().size(), 1u);
  std::filesystem::remove("highscores");
  std::filesystem::create_directory("highscores");
  DisplayHighScore(1);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_NE(Rows()[0]->str.find("kept"), std::string::npos);
}

TEST_F(ScorePagesTest, OnlinePageWithoutAnyRowsRestartsTheScroll) {
  HSONLINE = TScoreTable::Create("127.0.0.1", "/quarrix/highscore.php", 1);  // nobody there
  DisplayHighScore(2);
  EXPECT_TRUE(Rows().empty());
  TEXTSCROLL = 17;
  DisplayHighScore(0);
  EXPECT_EQ(TEXTSCROLL, 290);
}

}  // namespace
