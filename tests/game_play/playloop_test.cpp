// The play loop as a player meets it: leaving with Escape or a suspend before anything is drawn,
// a terminate request finishing its frame, the logic rate of each game type, the play time,
// the loss of the ship, the debug keys, the F11 screenshot and the head-up display's gauges.
#include <algorithm>
#include <filesystem>

#include "game/play/play.h"
#include "platform/gfx_record.h"
#include "play_fixture.h"

namespace {

using platform::GfxRecord;
using platform::InputEvent;

constexpr int kEscape = 27, kP = 80, kF11 = 122, kF12 = 123;

class PlayLoopTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    clock->SetAdvancePerRead(1);  // the loop only goes on while the clock moves
    t0 = clock->Now();
    // A still roid far from the ship keeps the level director from opening a level.
    marker = StillRoid(100, 100, 0);
    marker->velocity.Set(1, 0);
  }
  int Flips() const { return headless->recorder->Count(GfxRecord::kFlip); }
  // Logic steps run so far, read from the marker roid's drift of 1 pixel per step.
  int Steps() const { return platform::Int(marker->position.x - 100 + 0.5f); }

  uint32_t t0 = 0;
  std::shared_ptr<TRoid> marker;
};

TEST_F(PlayLoopTest, EscapeOrSuspendLeavesForTheMenuBeforeAnythingIsDrawn) {
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "escape" : "suspend");
    SetUp();
    if (escape) {
      input->Tap(kEscape);
    } else {
      input->Add(InputEvent::Focus(true)).Add(InputEvent::Focus(false));
    }
    for (int state : {2, 3, 5}) {
      GAMESTATE = state;
      PlayGame();
      EXPECT_EQ(GAMESTATE, kStateMenu);
      EXPECT_EQ(Flips(), 0);
      EXPECT_TRUE(headless->recorder->Primitives().empty());
      EXPECT_EQ(Steps(), 0);
      if (escape) input->Tap(kEscape);
    }
  }
}

TEST_F(PlayLoopTest, ATerminateRequestFinishesItsFrameThatOnlyTakesThePlayTimeStamp) {
  input->Add(InputEvent::Terminate());
  clock->Advance(5000);
  PlayGame();
  EXPECT_EQ(GAMESTATE, kStateQuit);
  EXPECT_EQ(Flips(), 1);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(STATS->playTime, 0) << "the first frame only takes the stamp";
}

TEST_F(PlayLoopTest, LogicRunsAt50StepsASecondInTrainingAnd60InANormalGame) {
  for (const auto& [skill, rate] : {std::pair{0, 50}, {1, 60}}) {
    SCOPED_TRACE(skill);
    SetUp();
    SKILL = skill;
    input->AddAt(t0 + 1000, InputEvent::KeyDown(kEscape));
    PlayGame();
    EXPECT_EQ(GAMESTATE, kStateMenu);
    EXPECT_NEAR(Steps(), rate, 2);
    EXPECT_GT(Flips(), 1);
    EXPECT_NEAR(static_cast<double>(STATS->playTime), 1000, 50);
  }
}

TEST_F(PlayLoopTest, LosingTheShipRestartsTrainingAtOnce) {
  SKILL = 0;
  PLAYER->hp = 0;
  PlayGame();
  EXPECT_EQ(GAMESTATE, kStateNewGame);
  EXPECT_EQ(Flips(), 1) << "the frame that sets state 1 is finished and drawn";
}

TEST_F(PlayLoopTest, LosingTheShipInANormalGameShowsGameOverThenJudgesTheScore) {
  PLAYER->hp = 0;
  PLAYER->Remove();
  const uint32_t lost = clock->Now();
  PlayGame();
  // The empty local table takes any score: the name-entry page.
  EXPECT_EQ(GAMESTATE, kStateNameEntry);
  EXPECT_GE(clock->Now() - lost, 5500u);
  EXPECT_LT(clock->Now() - lost, 5600u);
  EXPECT_TRUE(ADelay("endgame"));
  EXPECT_GT(Steps(), 5500 * 60 / 1000 - 5);
}

TEST_F(PlayLoopTest, DebugKeysWaitUntilDebugModeIsOn) {
  const int particlesOn = TParticle::on;
  input->Tap(kP);
  input->AddAt(t0 + 50, InputEvent::KeyDown(kEscape));
  PlayGame();
  EXPECT_EQ(TParticle::on, particlesOn);
  EXPECT_EQ(Debug, 0);
  EXPECT_EQ(platform::KeyHit(kP), 1) << "the P hit is still pending";

  SetUp();
  input->Tap(kP).Tap(kF12);
  input->AddAt(t0 + 50, InputEvent::KeyDown(kEscape));
  PlayGame();
  EXPECT_EQ(Debug, 1);
  EXPECT_EQ(TParticle::on, 1 - particlesOn);
  TParticle::on = particlesOn;
  Debug = 0;
}

TEST_F(PlayLoopTest, DebugModeDrawsTheOverlayInTheConsoleFontAfterTheDisplay) {
  Debug = 1;
  platform::SetImageFont(nullptr);  // the world's primitives then carry no font
  input->Add(InputEvent::Terminate());
  PlayGame();
  Debug = 0;
  const auto prims = headless->recorder->Primitives();
  auto firstIn = [&](const platform::ImageFontPtr& font) {
    return std::find_if(prims.begin(), prims.end(),
                        [&](const GfxRecord* p) { return p->state.font == font; });
  };
  ASSERT_NE(firstIn(FONTCON), prims.end());
  ASSERT_NE(firstIn(FONTSM), prims.end());
  EXPECT_GT(firstIn(FONTCON), firstIn(FONTSM));
  EXPECT_TRUE(dinfo::list.empty()) << "the queued lines were drawn";
}

TEST_F(PlayLoopTest, F11SavesAScreenshotOnlyIntoAnExistingFolder) {
  namespace fs = std::filesystem;
  fs::remove_all("ScreenShots");
  input->Tap(kF11);
  input->AddAt(t0 + 50, InputEvent::KeyDown(kEscape));
  PlayGame();
  EXPECT_FALSE(fs::exists("ScreenShots")) << "the folder is never created";
  EXPECT_EQ(GAMESTATE, kStateMenu) << "the game went on to the Escape";

  SetUp();
  fs::create_directory("ScreenShots");
  input->Tap(kF11);
  input->AddAt(t0 + 50, InputEvent::KeyDown(kEscape));
  PlayGame();
  std::vector<fs::path> shots;
  for (const auto& entry : fs::directory_iterator("ScreenShots")) shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 1u);
  const std::string name = shots[0].filename().string();
  EXPECT_EQ(name.rfind("shot-", 0), 0u) << name;
  EXPECT_EQ(shots[0].extension(), ".png");
  fs::remove_all("ScreenShots");
}

// --- Head-up display --------------------------------------------------------------------------

struct Bar {
  float x, w;
};
// Horizontal extents of the quads drawn in colour (r, g, b), in order.
std::vector<Bar> BarsIn(const platform::RecordingBackend& rec, int r, int g, int b) {
  std::vector<Bar> bars;
  for (const GfxRecord* p : rec.Primitives()) {
    if (p->primitive != platform::Primitive::kQuads || p->image) continue;
    if (p->state.colorR != r || p->state.colorG != g || p->state.colorB != b) continue;
    float lo = 1e9f, hi = -1e9f;
    for (const auto& v : p->vertices) {
      lo = std::min(lo, v.x);
      hi = std::max(hi, v.x);
    }
    bars.push_back({lo, hi - lo});
  }
  return bars;
}

TEST_F(PlayLoopTest, GaugesShowShieldFireDelayWithIntegerDivisionAndSpread) {
  PLAYER->hp = 12;
  PLAYER->fdelay = 259;  // (300 - 259) / 3 = 13 in integers, not 13.67
  PLAYER->disperse = 5;
  DrawHUD();
  const auto& rec = *headless->recorder;
  struct Expect {
    int r, g, b;
    std::vector<Bar> bars;  // background then value, per gauge
  };
  const Expect expects[] = {
      {68, 68, 255, {{306, 180}, {450, 36}, {538, 180}, {538, 36}}},
      {170, 68, 68, {{386, 60}, {433, 13}}},
      {68, 170, 68, {{578, 60}, {578, 15}}},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(testing::Message() << e.r << "," << e.g << "," << e.b);
    const auto bars = BarsIn(rec, e.r, e.g, e.b);
    ASSERT_EQ(bars.size(), e.bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
      EXPECT_NEAR(bars[i].x, e.bars[i].x, 1e-3) << "bar " << i;
      EXPECT_NEAR(bars[i].w, e.bars[i].w, 1e-3) << "bar " << i;
    }
  }
  // Bars are 4.5 pixels high (height 9 at scale 0.5), and the display's state is left as said.
  const GfxRecord* last = rec.Primitives().back();
  float top = 1e9f, bottom = -1e9f;
  for (const auto& v : last->vertices) {
    top = std::min(top, v.y);
    bottom = std::max(bottom, v.y);
  }
  EXPECT_NEAR(top, 768 - 12 + 6, 1e-3);
  EXPECT_NEAR(bottom - top, 4.5f, 1e-3);
  float sx, sy;
  platform::GetScale(sx, sy);
  EXPECT_EQ(sx, 1);
  EXPECT_EQ(sy, 1);
  EXPECT_FLOAT_EQ(platform::GetAlpha(), 0.4f);
}

TEST_F(PlayLoopTest, ALowShieldPulsesTheShieldGaugesOnly) {
  clock->SetAdvancePerRead(0);
  clock->Set(90);  // sin(90 degrees) = 1: red and green at 136
  PLAYER->hp = 10;
  DrawHUD();
  EXPECT_EQ(BarsIn(*headless->recorder, 68, 68, 255).size(), 0u);
  EXPECT_EQ(BarsIn(*headless->recorder, 136, 136, 255).size(), 4u);
  EXPECT_EQ(BarsIn(*headless->recorder, 170, 68, 68).size(), 2u);
  headless->recorder->Clear();
  clock->Set(270);  // sin = -1: both at 0
  DrawHUD();
  EXPECT_EQ(BarsIn(*headless->recorder, 0, 0, 255).size(), 4u);
}

}  // namespace
