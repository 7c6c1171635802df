// A new game, the "game over" banner, the end-of-game check against the local table, and the
// road from the ship's loss to name entry or back to the menu.
#include "game/play/newgame.h"

#include <filesystem>

#include "enemies_fixture.h"
#include "game/play/levels.h"
#include "game/play/play.h"
#include "scores/highscore.h"

namespace enemies_test {
namespace {

using NewGame = GameWorldTest;

// Fills every list a new game must empty (a ship, a shot, a still hole, a roid, a text particle)
// and dirties the level and score, so each expectation after InitGame shows a reset rather than an
// untouched default.
TEST_F(NewGame, StartsFromAnEmptyWorldWithFreshStatsAndShip) {
  TPlayerPtr old = Ship(100, 100);
  old->hp = 3;
  ShotAt(200, 200);
  Still(TEnemy::kHole, 300, 300, 100);
  TRoid::Create(400, 400, 0, 0xAA8801);
  ShowText({"x"}, 1, 1);
  STATS->level = 7;
  STATS->AddScore(500);
  // Keeps the old pointer so the test can show InitGame replaces STATS with a new object instead
  // of zeroing the old one in place.
  const auto oldStats = STATS;
  GAMESTATE = kStateNewGame;

  InitGame();

  EXPECT_EQ(GAMESTATE, kStatePlaying);
  EXPECT_NE(STATS, oldStats);
  EXPECT_EQ(STATS->level, 0);
  EXPECT_EQ(STATS->spawnCounter, 0);
  EXPECT_EQ(STATS->GetScore(), 0);
  ASSERT_TRUE(PLAYER);
  EXPECT_NE(PLAYER, old);
  EXPECT_FALSE(old->link.Linked());
  EXPECT_EQ(PLAYER->hp, 20);
  EXPECT_EQ(PLAYER->fdelay, 260);
  EXPECT_EQ(PLAYER->disperse, 4.0f);
  EXPECT_EQ(PLAYER->canShoot, 1);
  EXPECT_EQ(TPlayer::list().Count(), 1u);
  EXPECT_TRUE(TPlayerShot::list().IsEmpty());
  EXPECT_TRUE(TEnemy::list().IsEmpty());
  EXPECT_TRUE(TRoid::list().IsEmpty());
  EXPECT_EQ(TRoid::count, 0);
  EXPECT_TRUE(TParticle::list().IsEmpty());
  EXPECT_TRUE(TObject::attractList().IsEmpty());
  // elist holds every entity, so a count of one means the shot, hole, roid and text were all
  // dropped along with the old ship.
  EXPECT_EQ(TEntity::elist().Count(), 1u);  // only the new ship
}

// DoGameOver acts only from kStatePlaying. The first call leaves that state, so a second call in a
// row adds no second banner.
TEST_F(NewGame, GameOverShowsOneBannerAndOnlyInPlay) {
  GAMESTATE = kStateGameEnded;
  DoGameOver();
  EXPECT_EQ(GAMESTATE, kStateGameEnded);
  EXPECT_TRUE(Texts().empty());

  GAMESTATE = kStatePlaying;
  DoGameOver();
  DoGameOver();
  EXPECT_EQ(GAMESTATE, kStateGameOverBanner);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "game over");
  EXPECT_EQ(texts[0]->pfont, FONTTEXT);
  EXPECT_EQ(texts[0]->stationary, 1);
  EXPECT_EQ(texts[0]->position.x, 512);
  EXPECT_EQ(texts[0]->position.y, 324);
  ASSERT_EQ(texts[0]->periodList.size(), 2u);
  EXPECT_EQ(texts[0]->periodList[0].totalFrames, 30);
  EXPECT_EQ(texts[0]->periodList[1].totalFrames, 50);
  EXPECT_EQ(texts[0]->periodList[1].recycle, 1);
  // 500 updates run well past the 30 + 50 frames of its two periods; the recycle flag on the last
  // period keeps the banner linked.
  for (int i = 0; i < 500; ++i) TParticle::UpdateAll();
  EXPECT_TRUE(texts[0]->link.Linked());  // it stays up
}

// Points HSFILE at a fresh table over the "highscores" path, which is removed before and after
// each test. The previous HSFILE is kept and restored in TearDown.
class ScoreCheck : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    std::filesystem::remove_all("highscores");
    kept = HSFILE;
    HSFILE = TScoreTable::Create("", "highscores", 80);
  }
  void TearDown() override {
    std::filesystem::remove_all("highscores");
    HSFILE = kept;
    GameWorldTest::TearDown();
  }
  std::shared_ptr<TScoreTable> kept;
  // Writes a file of `records` scores: lowest, lowest + 10, ...
  static void Table(int records, int lowest) {
    // The writer is a second table object over the same file. What it adds is what CheckScore
    // later reads from disk.
    auto writer = TScoreTable::Create("", "highscores", 80);
    for (int i = 0; i < records; ++i) writer->AddScore("p", lowest + 10 * i, "v", "0:0:1", "1");
  }
  // Gives CheckScore fresh stats holding only `score` and returns its 1 or 0.
  int CheckWith(int score) {
    STATS = std::make_shared<TGameStats>();
    STATS->AddScore(score);
    return CheckScore();
  }
};

TEST_F(ScoreCheck, QualifiesInAnEmptyOrShortTableOrAboveTheLowest) {
  struct Case {
    int records;
    int lowest;
    int score;
    int qualifies;
  };
  // Ten records make a full table. With nine, any score qualifies, even 0 under a lowest of 50.
  // With ten, the score must be strictly above the lowest: against a lowest of 50, 50 fails and 51
  // passes, and {10, 0, 0} fails because 0 only equals the lowest.
  const Case cases[] = {
      {0, 0, 0, 1},    {9, 50, 0, 1},   {9, 50, 49, 1}, {10, 50, 50, 0},
      {10, 50, 51, 1}, {10, 50, 10, 0}, {10, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.records << " records from " << c.lowest << ", score " << c.score);
    // The file goes each round so Table writes exactly c.records scores.
    std::filesystem::remove("highscores");
    Table(c.records, c.lowest);
    EXPECT_EQ(CheckWith(c.score), c.qualifies);
  }
}

// SKILL 0 is the training course, where even a huge score gives 0.
TEST_F(ScoreCheck, TrainingNeverQualifies) {
  SKILL = 0;
  EXPECT_EQ(CheckWith(100000), 0);
}

// The table is re-read at the end of each game; an unreadable file keeps the last good records.
TEST_F(ScoreCheck, RereadsTheFileAndKeepsTheOldListWhenItCannotBeRead) {
  EXPECT_EQ(CheckWith(10), 1);  // no file yet
  Table(10, 50);
  EXPECT_EQ(CheckWith(10), 0);  // the new file counts
  std::filesystem::remove("highscores");
  // A directory under the file's name makes the path unreadable as a table.
  std::filesystem::create_directory("highscores");
  EXPECT_EQ(CheckWith(10), 0);  // still the ten of the last load
  EXPECT_EQ(HSFILE->list.Count(), 10u);
}

class EndOfGame : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    std::filesystem::remove_all("highscores");
  }
  // A normal game whose ship has just been lost, played until PlayGame returns.
  uint32_t PlayToTheEnd(int score) {
    TEntity::doSnd = 0;
    SKILL = 1;
    GAMESTATE = kStateNewGame;
    InitGame();
    STATS->AddScore(score);
    PLAYER->hp = 0;
    PLAYER->Remove();
    // Each clock read moves time on by 2 ms, so PlayGame's timed waits end after a finite number
    // of reads.
    headless->clock->SetAdvancePerRead(2);
    const uint32_t start = headless->clock->Now();
    PlayGame();
    return headless->clock->Now() - start;
  }
};

// With no file, a score of 30 qualifies. The game-over pause lies between 5.5 s and 12.5 s before
// name entry.
TEST_F(EndOfGame, QualifyingScoreGoesToNameEntryAfterTheGameOverPause) {
  const uint32_t ms = PlayToTheEnd(30);
  EXPECT_EQ(GAMESTATE, kStateNameEntry);
  EXPECT_GE(ms, 5500u);
  EXPECT_LT(ms, 12500u);
  EXPECT_TRUE(ADelay("endgame"));
}

// Ten records, 30 to 39, so a score of 30 only ties the lowest. The road back to the menu takes at
// least 12.5 s longer than the name-entry bound.
TEST_F(EndOfGame, ScoreEqualToTheLowestOfAFullTableReturnsToTheMenu) {
  {
    auto writer = TScoreTable::Create("", "highscores", 80);
    for (int i = 0; i < 10; ++i) writer->AddScore("p", 30 + i, "v", "0:0:1", "1");
  }
  const uint32_t ms = PlayToTheEnd(30);
  EXPECT_EQ(GAMESTATE, kStateMenu);
  EXPECT_GE(ms, 5500u + 12500u);
}

}  // namespace
}  // namespace enemies_test
