// Start-up as a player sees it: the banner's fade in, "Loading...", the hold and the fade out,
// with the resources in place afterwards; and the fatal road for a missing image.
#include <gtest/gtest.h>

#include <fstream>

#include "game/actors/player.h"
#include "game/app/startup.h"
#include "game/core/display.h"
#include "game/core/globals.h"
#include "game/core/stats.h"
#include "game/model/entity.h"
#include "platform/stream.h"
#include "tests/common/headless.h"

namespace {

using platform::GfxRecord;

struct Frame {
  int sync;
  std::vector<const GfxRecord*> primitives;
};

// Groups the recording into frames, each ended by its flip.
std::vector<Frame> Frames(const platform::RecordingBackend& rec) {
  std::vector<Frame> frames(1);
  for (const GfxRecord& r : rec.records) {
    if (r.kind == GfxRecord::kFlip) {
      frames.back().sync = r.sync;
      frames.emplace_back();
    } else if (r.kind == GfxRecord::kPrimitive) {
      frames.back().primitives.push_back(&r);
    }
  }
  frames.pop_back();  // whatever follows the last flip was never shown
  return frames;
}

TEST(StartUp, BannerFadesInHoldsAndFadesOutOverVerticalBlankFrames) {
  qxtest::Headless h;
  const uint32_t begin = h.clock->Now();
  StartUp();

  const std::vector<Frame> frames = Frames(*h.recorder);
  // 51 frames in, "Loading...", the banner once more, 51 frames out.
  ASSERT_EQ(frames.size(), 51u + 1u + 1u + 51u);
  for (size_t i = 0; i < frames.size(); ++i) {
    const int expected = (i == 51) ? -1 : 1;
    EXPECT_EQ(frames[i].sync, expected) << "frame " << i;
  }
  // Fade-in alphas grow by 0.02 in single precision: the first is 0, the last just below 1.
  const float firstAlpha = frames[0].primitives.back()->state.alpha;
  const float lastAlpha = frames[50].primitives.back()->state.alpha;
  EXPECT_EQ(firstAlpha, 0.0f);
  EXPECT_LT(lastAlpha, 1.0f);
  EXPECT_GT(lastAlpha, 0.97f);
  // "Loading..." is drawn without clearing, with alpha blending, its bottom right corner at the
  // screen's.
  const Frame& loading = frames[51];
  ASSERT_FALSE(loading.primitives.empty());
  float maxX = 0, maxY = 0;
  for (const GfxRecord* p : loading.primitives) {
    if (p->blend != platform::ALPHABLEND) continue;
    for (const auto& v : p->vertices) {
      maxX = std::max(maxX, v.x);
      maxY = std::max(maxY, v.y);
    }
  }
  EXPECT_NEAR(maxX, 1024, 3);
  EXPECT_NEAR(maxY, 768, 8);

  // Without input the banner is held until 4000 ms after the fade-in.
  EXPECT_GE(h.clock->Now() - begin, 4000u);

  EXPECT_TRUE(STATS);
  EXPECT_TRUE(TPlayer::imgThrust);
  EXPECT_TRUE(QUARRIX);
  EXPECT_EQ(QUARRIX->color, 0xAA8801);
  EXPECT_NE(TEntity::sndDie[3], TEntity::sndDie[4]);
  EXPECT_NE(TEntity::sndDie[3]->snd, 0);
  EXPECT_EQ(TGameStats::highScore, 0);  // no local score file in a fresh folder
}

TEST(StartUp, AKeyPressedDuringLoadingEndsTheHoldAtOnce) {
  qxtest::Headless h;
  const uint32_t begin = h.clock->Now();
  // Space pressed and released during the fade-in, after start-up's flush.
  h.input->AddAt(begin + 100, platform::InputEvent::KeyDown(32));
  h.input->AddAt(begin + 150, platform::InputEvent::KeyUp(32));
  StartUp();
  EXPECT_LT(h.clock->Now() - begin, 4000u);
}

TEST(StartUp, AMissingImageIsFatalWithItsPath) {
  qxtest::Headless h;
  try {
    StartUp([] { platform::UnregisterEmbedded("gfx/thrust.png"); });
    FAIL() << "start-up went on without the thrust image";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "The following image failed to load: incbin::gfx/thrust.png");
  }
}

// Without a display the game must not run on unseen: the fatal road names what failed, at
// start-up and when the options page reopens the display.
TEST(StartUp, ADisplayThatCannotOpenIsFatalWithItsReason) {
  qxtest::Headless h;
  h.recorder->failOpen = "no video device (SDL: No available video device)";
  try {
    StartUp();
    FAIL() << "start-up went on without a display";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "The display could not be opened: no video device (SDL: No "
                           "available video device)");
  }
  EXPECT_EQ(h.recorder->Count(platform::GfxRecord::kFlip), 0);

  h.recorder->failOpen.clear();
  ASSERT_EQ(SetFullScreen(0), 0);
  h.recorder->failOpen = "the window could not be made";
  EXPECT_THROW(SetFullScreen(1), FatalError);
}

}  // namespace
