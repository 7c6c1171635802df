// The menu's background world: the text scroll, the enemy limit and the random kills, the
// button sparkles, the fireworks of the name-entry state and the mouse trail.
#include "game/menu/background.h"

#include <gtest/gtest.h>

#include <set>

#include "game/actors/enemy.h"
#include "game/app/startup.h"
#include "game/menu/menu.h"
#include "game/model/particle.h"
#include "platform/clock.h"
#include "tests/game_menu/menu_fixture.h"

namespace {

using platform::InputEvent;

class Background : public qxtest::AtlasFixture {
 protected:
  void SetUp() override {
    StartUp();  // the enemy shapes and the sparkle image
    AtlasFixture::SetUp();
    SwitchLists(1);
    TEXTSCROLL = 0;
    Pointer(0, 0);
    ResetMouseTrail();
  }
  void TearDown() override {
    SwitchLists(0);
    AtlasFixture::TearDown();
  }
  void Hold(int button) {
    h.input->Add(InputEvent::MouseDown(button));
    platform::PollSystem();
  }
  static size_t Particles() { return TParticle::list().Count(); }
};

TEST_F(Background, TextScrollFollowsTheMouseButtonsInTheMenuOnly) {
  struct Case {
    int state;
    std::vector<int> held;
    float change;
  } cases[] = {{0, {}, -0.5f}, {0, {1}, -1.5f}, {0, {2}, 1.0f}, {0, {1, 2}, 0.0f}, {6, {1}, 0.0f}};
  for (const Case& c : cases) {
    GAMESTATE = c.state;
    for (int b : c.held) Hold(b);
    TEXTSCROLL = 100;
    MenuUpdate();
    EXPECT_FLOAT_EQ(TEXTSCROLL - 100, c.change) << c.state << " " << c.held.size();
    for (int b : c.held) h.input->Add(InputEvent::MouseUp(b));
    platform::PollSystem();
  }
}

TEST_F(Background, EnemiesStayFewAndStationaryOnesAreNeverHit) {
  // Over a long run the world never holds more than ten enemies, and enemies come and go.
  size_t most = 0;
  int appeared = 0, vanished = 0;
  for (int step = 0; step < 6000; ++step) {  // 100 s of menu
    const size_t before = TEnemy::list().Count();
    MenuLogic();
    const size_t after = TEnemy::list().Count();
    most = std::max(most, after);
    appeared += after > before;
    vanished += after < before;
  }
  EXPECT_LE(most, 10u);
  EXPECT_GT(appeared, 8);
  EXPECT_GT(vanished, 3);

  // Ten stationary enemies: none is hit and no eleventh comes, however long it runs.
  TEnemy::Reset();
  std::vector<TEnemyPtr> still;
  for (int i = 0; i < 10; ++i) {
    still.push_back(TEnemy::Create(TEnemy::kFighter, -1, 0, 0));
    still.back()->hp = 1;
    still.back()->SetStationary(1);
  }
  for (int step = 0; step < 5000; ++step) MenuUpdate();
  EXPECT_EQ(TEnemy::list().Count(), 10u);
  for (const TEnemyPtr& e : still) EXPECT_EQ(e->hp, 1);
}

TEST_F(Background, NewEnemiesEnterFarOutWithTheirMassAndReach) {
  int seen = 0;
  for (int step = 0; step < 5000 && seen < 6; ++step) {
    const size_t before = TEnemy::list().Count();
    MenuUpdate();
    if (TEnemy::list().Count() == before) continue;
    ++seen;
    TEnemyPtr e = std::static_pointer_cast<TEnemy>(TEnemy::list().Last());
    ASSERT_TRUE(e->kind == TEnemy::kBum || e->kind == TEnemy::kHole) << e->kind;
    EXPECT_EQ(e->hp, 1);
    EXPECT_NEAR(e->GetDistance(512, 384), 0.7f * 768, 0.5f);
    if (e->kind == TEnemy::kBum) {
      EXPECT_EQ(e->mass, -0.1f);
      EXPECT_EQ(e->adist, 40);
    } else {
      EXPECT_GE(e->mass, 1);
      EXPECT_LT(e->mass, 2);
      EXPECT_EQ(e->adist, 200);
    }
    TEnemy::Reset();
  }
  EXPECT_EQ(seen, 6);
}

TEST_F(Background, OneSparkleAStepAroundTheHighlightedButton) {
  auto screen = std::make_shared<ButtonList>();
  TMButtonPtr b = TMButton::Create(screen, "b", "Instructions", 512, 300, 1, 1, 0);
  float x, y, w, hgt;
  b->GetXYWH(x, y, w, hgt);
  for (int step = 0; step < 200; ++step) {
    const size_t before = Particles();
    MenuUpdate();
    ASSERT_EQ(Particles(), before + 1);
    TParticlePtr p = std::static_pointer_cast<TParticle>(TParticle::list().Last());
    EXPECT_GE(p->GetX(), x + 0.15f * w - 0.5f);
    EXPECT_LE(p->GetX(), x + 0.85f * w + 0.5f);
    EXPECT_NEAR(p->GetY(), y + hgt / 2, 0.5f);
    EXPECT_EQ(p->pframeMultiplyer, 1.0f);
    EXPECT_TRUE(p->pImg == nullptr || p->pImg == DOTB);
  }
  // The name-entry state makes no sparkles.
  GAMESTATE = kStateNameEntry;
  h.clock->SetAdvancePerRead(0);
  h.clock->Set(359 * 1000 + 270);  // sine -1: a firework only 1 in 62 steps
  const size_t before = Particles();
  MenuUpdate();
  EXPECT_LE(Particles() - before, 77u);
}

TEST_F(Background, FireworksComeInFiveShapesOfFixedSize) {
  GAMESTATE = kStateNameEntry;
  h.clock->SetAdvancePerRead(0);
  h.clock->Set(1);  // Int(60 sin 1 degree) = 1: a firework every step
  std::set<size_t> sizes;
  for (int step = 0; step < 200; ++step) {
    const size_t before = Particles();
    MenuUpdate();
    sizes.insert(Particles() - before);
    for (TEntityPtr e : TParticle::list()) {
      EXPECT_EQ(std::static_pointer_cast<TParticle>(e)->doContain, 0);
    }
    TParticle::Reset();
  }
  // The flash alone; a blue burst; a face (outline, mouth, eyes); a ring; each with its flash.
  EXPECT_EQ(sizes, (std::set<size_t>{4, 4 + 27, 4 + 36, 4 + 73}));
  EXPECT_EQ(TEnemy::list().Count(), 0u);
}

TEST_F(Background, TheMouseTrailNeedsBothCoordinatesToChange) {
  GAMESTATE = kStateNameEntry;
  h.clock->SetAdvancePerRead(0);
  h.clock->Set(270);  // sine -1: keep fireworks rare
  struct Step {
    int x, y;
    size_t sparks;
  } steps[] = {{100, 100, 4}, {200, 100, 0}, {300, 100, 0},
               {300, 150, 4}, {300, 150, 0}, {310, 200, 4}};
  for (const Step& s : steps) {
    Pointer(s.x, s.y);
    TParticle::Reset();
    platform::SeedRnd(7);  // a seed whose first draw makes no firework
    MenuUpdate();
    size_t trail = 0;
    for (TEntityPtr e : TParticle::list()) {
      trail += e->GetDistance(static_cast<float>(s.x + 3), static_cast<float>(s.y + 10)) < 1;
    }
    EXPECT_EQ(trail, s.sparks) << s.x << "," << s.y;
  }
}

}  // namespace
