// The training course: layouts, the checks that move on or repeat, the fixed bomb stage, and
// the end of the course.
#include <cmath>
#include <tuple>

#include "enemies_fixture.h"
#include "game/play/levels.h"

namespace enemies_test {
namespace {

// SKILL 0 selects the training course, and a ship is placed at the centre. Even levels lay a stage
// out and step to the next odd level. Odd levels are checks that wait for every pickup to go, then
// move to level + 1 on enough pickups or back to level - 1.
class Training : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    SKILL = 0;
    Ship(512, 384);
  }
  // Runs the stage `stage` once.
  void Step(int stage) {
    STATS->level = stage;
    LevelUpdate();
  }
  // Removes the roids as if picked up. It leaves "pickups collected" alone, so each test sets that
  // count itself.
  void CollectAll() {
    for (const TRoidPtr& r : Roids()) r->Remove();
  }
  static std::vector<std::tuple<float, float, int>> Pickups() {
    std::vector<std::tuple<float, float, int>> out;
    for (const TRoidPtr& r : Roids()) out.emplace_back(r->position.x, r->position.y, r->pickup);
    return out;
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const TParticlePtr& p : Texts()) out.push_back(p->text);
    return out;
  }
};

// From level 0 the layout clears a stale count of 7, forbids shooting and turns the ship to
// heading 270. It places pickups 1, 2 and 3 and shows three lines, the first at y 324.
TEST_F(Training, FirstStageLaysOutThreePickupsWithItsText) {
  STATS->Set("pickups collected", 7);
  LevelUpdate();
  EXPECT_EQ(STATS->level, 1);
  EXPECT_EQ(STATS->Get("pickups collected"), 0);
  EXPECT_EQ(PLAYER->canShoot, 0);
  EXPECT_EQ(PLAYER->heading, 270);
  EXPECT_EQ(Pickups(), (std::vector<std::tuple<float, float, int>>{
                           {200, 200, 1}, {824, 200, 2}, {512, 568, 3}}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Collect the Red, Green and Blue Rocks",
                                               "before they vanish,", "No shooting."}));
  EXPECT_EQ(Texts()[0]->position.y, 324);
}

TEST_F(Training, ChecksWaitForEveryPickupThenMoveOnOrRepeat) {
  struct Case {
    int stage;
    int collected;
    int next;
  };
  // A stage's need, e.g. stage 3: 5 collected goes back to 2, 6 goes on to 4. Stage 9 with 3
  // returns to 8. Stage 11 with 0 returns to 10.
  const Case cases[] = {{1, 2, 0}, {1, 3, 2}, {3, 5, 2}, {3, 6, 4},   {5, 3, 4},
                        {5, 4, 6}, {7, 4, 8}, {9, 3, 8}, {11, 4, 12}, {11, 0, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    SCOPED_TRACE(c.collected);
    // A stray pickup keeps the check open for one update, which the first expectation relies on.
    TRoid::CreatePickup(100, 100, 1);
    STATS->Set("pickups collected", c.collected);
    Step(c.stage);
    EXPECT_EQ(STATS->level, c.stage);  // a pickup is still about
    CollectAll();
    LevelUpdate();
    EXPECT_EQ(STATS->level, c.next);
  }
}

TEST_F(Training, TwoOfThreeRepeatsTheFirstStageWithItsTextAgain) {
  LevelUpdate();
  STATS->Add("pickups collected", 2);
  CollectAll();
  // The old text is cleared so the counts below cover only the repeated layout.
  TParticle::Reset();
  LevelUpdate();  // check: back to stage 0
  LevelUpdate();  // laid out again
  EXPECT_EQ(STATS->level, 1);
  EXPECT_EQ(Pickups().size(), 3u);
  EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(Training, RingsLieOnACircleAndMoveOutwardsFromStageFour) {
  Step(2);
  auto still = Roids();
  ASSERT_EQ(still.size(), 6u);
  // Pickup i sits at 60·i degrees on radius 300, x by sine and y by cosine. For example, i = 1
  // gives x ≈ 512 + 259.8 = 771.8 and y = 384 + 150 = 534.
  for (size_t i = 0; i < 6; ++i) {
    const double a = 60.0 * i * M_PI / 180;
    EXPECT_NEAR(still[i]->position.x, 512 + 300 * std::sin(a), 1e-3);
    EXPECT_NEAR(still[i]->position.y, 384 + 300 * std::cos(a), 1e-3);
    EXPECT_EQ(still[i]->velocity.GetLength(), 0);
  }
  EXPECT_EQ(Lines(), std::vector<std::string>{"Again"});

  CollectAll();
  TEnemyPtr leftover = Still(TEnemy::kBum, 10, 10);
  Step(4);
  EXPECT_FALSE(leftover->link.Linked());  // layouts from stage 4 on clear the enemies
  auto moving = Roids();
  ASSERT_EQ(moving.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    // Stage 4 sends the same ring outwards at speed 2 along each pickup's own angle.
    const TVector v = TVector::CreateFromAngle(60.0f * i, 2.0f);
    EXPECT_NEAR(moving[i]->velocity.x, v.x, 1e-5);
    EXPECT_NEAR(moving[i]->velocity.y, v.y, 1e-5);
  }
}

// The ship is placed on its fields: no capture, so its drawn position is the old one.
TEST_F(Training, RoomStagesPlaceTheShipAndBuildTheWalls) {
  struct Case {
    int stage;
    float x;
    float heading;
    size_t pickups;
    int roomShape;
  };
  // Stage 6 puts the ship at x 700 facing 180 with 4 pickups and room shape 7. Stage 8 puts it at
  // x 828 facing 270 with 6 pickups and shape 8.
  for (const Case& c : {Case{6, 700, 180, 4, 7}, Case{8, 828, 270, 6, 8}}) {
    SCOPED_TRACE(c.stage);
    // The ship starts elsewhere and moving, so the placement and the stop are visible.
    PLAYER->SetPosition(100, 100);
    PLAYER->velocity.Set(3, 3);
    CollectAll();
    Step(c.stage);
    EXPECT_EQ(PLAYER->position.x, c.x);
    EXPECT_EQ(PLAYER->position.y, 384);
    EXPECT_EQ(PLAYER->velocity.GetLength(), 0);
    EXPECT_EQ(PLAYER->heading, c.heading);
    EXPECT_EQ(PLAYER->ox, 100);
    EXPECT_EQ(Roids().size(), c.pickups);
    const auto rooms = Enemies(TEnemy::kRoom);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0]->poly->count, TEnemy::mPoly[c.roomShape]->count);
  }
}

// The first room's top wall runs along y = 384 - 280 = 104 from x = 197 to 547. A ship flying
// up into it bounces back down at 0.9 of its speed and pays the room's damage of 5.
TEST_F(Training, WallsBounceTheShipAndCostItsShield) {
  Step(6);
  TEnemyPtr room = Enemies(TEnemy::kRoom).at(0);
  // The ship sits 14 pixels below the wall at y 104 and moves up at 3. Its bounce gives 3 × 0.9 =
  // 2.7 downwards.
  PLAYER->SetPosition(400, 118);
  PLAYER->velocity.Set(0, -3);
  const int shield = PLAYER->hp;

  room->Update();

  EXPECT_EQ(PLAYER->hp, shield - 5);
  EXPECT_NEAR(PLAYER->velocity.x, 0, 1e-4);
  EXPECT_NEAR(PLAYER->velocity.y, 2.7f, 1e-4);
  EXPECT_GT(PLAYER->position.y, 118);
  EXPECT_EQ(room->hp, 999);
  EXPECT_TRUE(room->link.Linked());
  EXPECT_EQ(room->position.x, 512);  // walls never move

  // The ship now moves away from the wall, so no second charge is taken.
  room->Update();  // clear of the wall now
  EXPECT_EQ(PLAYER->hp, shield - 5);
}

TEST_F(Training, BombStageIsTheSameOnEveryAttempt) {
  auto layout = [this] {
    TEnemy::Reset();
    CollectAll();
    // The seed changes between attempts, yet two layouts still match. The bomb stage therefore
    // does not depend on this seed.
    platform::SeedRnd(platform::MilliSecs());
    Step(10);
    std::vector<std::tuple<float, float, int>> out = Pickups();
    for (const TEnemyPtr& b : Enemies(TEnemy::kBomb)) {
      EXPECT_GE(b->life, 600);
      EXPECT_LE(b->life, 850);
      EXPECT_GE(b->position.x, 1);
      EXPECT_LE(b->position.x, 1024);
      EXPECT_GE(b->position.y, 1);
      EXPECT_LE(b->position.y, 768);
      out.emplace_back(b->position.x, b->position.y, b->life);
    }
    return out;
  };
  PLAYER->SetPosition(10, 10);
  const auto first = layout();
  // Six pickups and 31 bombs; the ship is also moved from (10, 10) back to x 512.
  EXPECT_EQ(first.size(), 6u + 31u);
  EXPECT_EQ(PLAYER->position.x, 512);
  EXPECT_EQ(Lines().back(), "Get 4 before the bombs do!");
  EXPECT_EQ(layout(), first);
}

TEST_F(Training, AfterTheLastCheckTheCourseClosesAndReturnsToTheMenu) {
  STATS->Set("pickups collected", 4);
  Step(11);
  EXPECT_EQ(STATS->level, 12);
  // After the last check at level 12, each update adds one with no text: 12 + 88 = 100. The next
  // update reaches 101 and shows the closing line.
  for (int i = 0; i < 88; ++i) LevelUpdate();
  EXPECT_EQ(STATS->level, 100);
  EXPECT_TRUE(Texts().empty());
  LevelUpdate();
  EXPECT_EQ(STATS->level, 101);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Nice Job, All Done!"});

  // At 3000 ms the game is still playing. The next 600 ms end the course, remove the ship and
  // return to the menu, with the level left at 101.
  headless->clock->Advance(3000);
  LevelUpdate();
  EXPECT_EQ(GAMESTATE, kStatePlaying);
  EXPECT_TRUE(PLAYER->link.Linked());
  headless->clock->Advance(600);
  LevelUpdate();
  EXPECT_EQ(GAMESTATE, kStateMenu);
  EXPECT_FALSE(PLAYER->link.Linked());  // so the menu offers no "Resume"
  EXPECT_EQ(STATS->level, 101);
}

TEST_F(Training, TheShipCannotShootAnywhereInTheCourse) {
  // Each layout stage clears canShoot again, even after the test sets it back to 1.
  for (int stage : {0, 2, 4, 6, 8, 10}) {
    PLAYER->canShoot = 1;
    Step(stage);
    EXPECT_EQ(PLAYER->canShoot, 0) << stage;
  }
}

}  // namespace
}  // namespace enemies_test
