// The name-entry page: typing, Backspace and Return in one frame, what is saved where, and the
// error road of a failed local save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/model/particle.h"
#include "game/pages/pagehelpers.h"
#include "game/pages/pages.h"
#include "platform/gfx_record.h"
#include "tests/game_pages/pages_fixture.h"

namespace {

using qxtest::PagesTest;

TEST(ScoreCommentTest, TextsAtTheirBounds) {
  struct Case {
    int score;
    const char* comment;
  };
  const Case cases[] = {{-20, "Pathetic!"},       {0, "Pathetic!"},      {500, "Pathetic!"},
                        {501, "Awful!"},          {1500, "Awful!"},      {1501, "Sad"},
                        {9001, "Acceptable"},     {61001, "Unbelievable!!"},
                        {86000, "Implausible!"},  {100000, "Unimaginable!"},
                        {100001, "Dubious?"},     {2147483647, "Dubious?"}};
  for (const Case& c : cases) EXPECT_EQ(ScoreComment(c.score), c.comment) << c.score;
}

class EntryTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    STATS->AddScore(4321);
    STATS->playTime = (5 * 60 + 3) * 1000;  // "0:5:3"
    STATS->level = 7;
    DoEnterScore(1);
  }
  // One frame with these characters typed (one is taken per frame) and keys tapped before it.
  int Frame(const std::string& typed = "", int key = 0) {
    for (char c : typed) Sink().OnChar(static_cast<unsigned char>(c));
    if (key) Tap(key);
    return DoEnterScore(0);
  }
};

TEST_F(EntryTest, TwentyCharactersAtMostEachWithItsParticle) {
  for (int i = 0; i < 21; ++i) {
    const size_t before = TParticle::list().Count();
    EXPECT_EQ(Frame(std::string(1, static_cast<char>('a' + i))), 0);
    EXPECT_EQ(TParticle::list().Count(), before + (i < 20 ? 1 : 0)) << "character " << i + 1;
  }
  // Control and non-ASCII characters are dropped too (the name is full anyway, so check on a
  // fresh page below).
  ASSERT_EQ(Frame("", 13), 1);
  const auto records = Records("highscores");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->sig, "abcdefghijklmnopqrst");
}

TEST_F(EntryTest, OneCharacterPerFrameThenBackspaceThenReturn) {
  EXPECT_EQ(Frame("xy"), 0);                    // "x"; "y" waits in the queue
  EXPECT_EQ(Frame("", 8), 0);                   // "y" typed, then removed: "x"
  EXPECT_EQ(Frame(std::string("\t\x7f"), 0), 0);  // neither is printable
  EXPECT_EQ(Frame(), 0);
  EXPECT_EQ(Frame("z", 13), 1);  // typed in the same frame as Return: part of the name
  const auto records = Records("highscores");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->sig, "xz");
  EXPECT_EQ(TGameStats::lastName, "xz");
}

TEST_F(EntryTest, SavesLocallyAndOnlineWithTheFieldsOfTheGame) {
  STATS->noHScore = 1;  // the score guard has tripped: the online table gets the negative
  ASSERT_EQ(Frame("A"), 0);
  ASSERT_EQ(Frame("", 13), 1);
  const auto local = Records("highscores");
  const auto online = Records("online");
  ASSERT_EQ(local.size(), 1u);
  ASSERT_EQ(online.size(), 1u);
  EXPECT_EQ(local[0]->score, 4321);
  EXPECT_EQ(online[0]->score, -4321);
  EXPECT_EQ(local[0]->version, "1.0.2");
  EXPECT_EQ(online[0]->version, "1.0.2MacOs");
  for (const auto& record : {local[0], online[0]}) {
    EXPECT_EQ(record->sig, "A");
    EXPECT_EQ(record->length, "0:5:3");
    EXPECT_EQ(record->level, "7");
  }
}

TEST_F(EntryTest, EmptyNameIsSavedAsAnonymousAndNotRemembered) {
  TGameStats::lastName = "Ann";
  DoEnterScore(1);  // pre-filled with the name entered last
  Frame("", 8);
  Frame("", 8);
  Frame("", 8);
  Frame("", 8);  // Backspace on an empty name does nothing
  ASSERT_EQ(Frame("", 13), 1);
  EXPECT_EQ(TGameStats::lastName, "");
  const auto records = Records("highscores");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->sig, "Anonymous");
}

TEST_F(EntryTest, FailedLocalSaveIsShownAndNothingIsSubmitted) {
  std::filesystem::create_directory("highscores");  // in the way of the score file
  // The key that ends the wait arrives after the page has flushed the keyboard.
  headless_.input->Tap(' ', 30);
  const size_t before = headless_.recorder->records.size();
  ASSERT_EQ(Frame("B", 13), 1);
  EXPECT_TRUE(headless_.input->Done());  // it waited for the key
  EXPECT_TRUE(Records("online").empty());
  // The error was drawn in red and shown with one paced flip.
  int red = 0, flips = 0;
  for (size_t i = before; i < headless_.recorder->records.size(); ++i) {
    const platform::GfxRecord& r = headless_.recorder->records[i];
    if (r.kind == platform::GfxRecord::kFlip) {
      ++flips;
      EXPECT_EQ(r.sync, -1);
    }
    if (r.kind == platform::GfxRecord::kPrimitive && r.state.colorR == 240 && r.state.colorG == 30 &&
        r.state.colorB == 30) {
      ++red;
    }
  }
  EXPECT_EQ(flips, 1);
  EXPECT_GT(red, 40);  // the error text, " (to save score)" and "press any key to continue"
}

}  // namespace
