// The render-state stack and the debug overlay.
#include "game/core/renderstate.h"

#include <gtest/gtest.h>

#include "model_fixture.h"
#include "platform/system.h"

namespace {

class RenderStateTest : public ModelTest {
 protected:
  // Each test starts with an empty state stack, an empty text queue and a zero peak, because all
  // three are static and would otherwise carry over from earlier tests; the 12-point font is kept
  // so tests can switch the image font.
  void SetUp() override {
    ModelTest::SetUp();
    dinfo::RenderStateList.clear();
    dinfo::list.clear();
    dinfo::peakMemory = 0;
    font = platform::LoadImageFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12);
  }
  platform::ImageFontPtr font;
};

// Every value Push saves, read from the drawing layer.
dinfo Snapshot() {
  // Push copies the current drawing state onto the static stack, and the copy is read and popped
  // at once, so the stack depth is the same before and after a Snapshot.
  dinfo::Push();
  dinfo s = dinfo::RenderStateList.back();
  dinfo::RenderStateList.pop_back();
  return s;
}

// Comparing field by field means a failure names the value that Pop did not restore.
void ExpectSame(const dinfo& a, const dinfo& b) {
  EXPECT_EQ(a.Alpha, b.Alpha);
  EXPECT_EQ(a.Blend, b.Blend);
  EXPECT_EQ(a.ClsColor_R, b.ClsColor_R);
  EXPECT_EQ(a.ClsColor_G, b.ClsColor_G);
  EXPECT_EQ(a.ClsColor_B, b.ClsColor_B);
  EXPECT_EQ(a.Color_R, b.Color_R);
  EXPECT_EQ(a.Color_G, b.Color_G);
  EXPECT_EQ(a.Color_B, b.Color_B);
  EXPECT_EQ(a.Handle_X, b.Handle_X);
  EXPECT_EQ(a.Handle_Y, b.Handle_Y);
  EXPECT_EQ(a.ImageFont, b.ImageFont);
  EXPECT_EQ(a.LineWidth, b.LineWidth);
  EXPECT_EQ(a.MaskColor_R, b.MaskColor_R);
  EXPECT_EQ(a.MaskColor_G, b.MaskColor_G);
  EXPECT_EQ(a.MaskColor_B, b.MaskColor_B);
  EXPECT_EQ(a.Origin_X, b.Origin_X);
  EXPECT_EQ(a.Origin_Y, b.Origin_Y);
  EXPECT_EQ(a.Rotation, b.Rotation);
  EXPECT_EQ(a.Scale_X, b.Scale_X);
  EXPECT_EQ(a.Scale_Y, b.Scale_Y);
  EXPECT_EQ(a.Viewport_X, b.Viewport_X);
  EXPECT_EQ(a.Viewport_Y, b.Viewport_Y);
  EXPECT_EQ(a.Viewport_Width, b.Viewport_Width);
  EXPECT_EQ(a.Viewport_Height, b.Viewport_Height);
}

// Every value depends on k, so the states for two different k differ in every field. The odd/even
// split also alternates blend and font: k=1 gives ALPHABLEND and the font, and k=2 gives
// LIGHTBLEND and no font.
void SetEverything(int k, const platform::ImageFontPtr& font) {
  using namespace platform;
  SetAlpha(0.1f * k);
  SetBlend(k % 2 ? ALPHABLEND : LIGHTBLEND);
  SetClsColor(k, k + 1, k + 2);
  SetColor(k + 3, -k, 300 + k);  // raw values outside 0..255 are kept
  SetHandle(1.5f * k, 2.5f * k);
  SetImageFont(k % 2 ? font : nullptr);
  SetLineWidth(k + 0.5f);
  SetMaskColor(k + 4, k + 5, k + 6);
  SetOrigin(3.0f * k, 4.0f * k);
  SetRotation(10.0f * k);
  SetScale(0.5f * k, 0.25f * k);
  SetViewport(k, k + 1, 100 + k, 200 + k);
}

// Two pushes nest three states. Each Pop must bring back the whole state saved by the matching
// Push, and a Pop on an empty stack must change nothing.
TEST_F(RenderStateTest, PopRestoresEveryValueAndNests) {
  ASSERT_TRUE(font);
  SetEverything(1, font);
  const dinfo first = Snapshot();
  dinfo::Push();
  SetEverything(2, font);
  const dinfo second = Snapshot();
  dinfo::Push();
  SetEverything(3, font);
  dinfo::Pop();
  ExpectSame(Snapshot(), second);
  // Only the Push made after SetEverything(1) is left, because each Snapshot pops its own entry.
  EXPECT_EQ(dinfo::RenderStateList.size(), 1u);
  dinfo::Pop();
  ExpectSame(Snapshot(), first);
  dinfo::Pop();  // empty stack: nothing
  ExpectSame(Snapshot(), first);
}

// Echo draws the memory line and then each queued line, one row apart, at (x, y) moved by the
// origin in force. SetEverything(1) sets the origin to (3, 4), so row 0 starts at y 30+4=34, row 1
// at 34+lineHeight, and no glyph lies left of 2+3=5.
TEST_F(RenderStateTest, EchoDrawsTheQueueUnderTheMemoryLineAndLeavesNoTrace) {
  platform::SetImageFont(font);
  SetEverything(1, font);
  const dinfo before = Snapshot();
  dinfo::x = 2;
  dinfo::y = 30;
  dinfo::textScale = 1;
  dinfo::textAlpha = 0.5f;
  dinfo::AddText("ships 1");
  dinfo::AddText("roids 4");
  // The recorder is cleared after queuing, so only the primitives Echo makes are counted.
  rec->Clear();
  dinfo::Echo();
  auto prims = rec->Primitives();
  ASSERT_EQ(prims.size(), 3u);  // memory line, then the two queued lines
  const int lineHeight = platform::TextHeight("O");
  for (size_t i = 0; i < prims.size(); ++i) {
    // Echo draws with textAlpha, red 255, no rotation and a zero handle, whatever SetEverything
    // left in force (red 4, rotation 10, handle 1.5).
    EXPECT_EQ(prims[i]->state.alpha, 0.5f);
    EXPECT_EQ(prims[i]->state.colorR, 255);
    EXPECT_EQ(prims[i]->state.rotation, 0);
    EXPECT_EQ(prims[i]->state.handleX, 0);
    // Each line lies in its own row, below (2, 30) moved by the origin (3, 4).
    float left = 1e9f, top = 1e9f;
    for (const auto& v : prims[i]->vertices) {
      left = std::min(left, v.x);
      top = std::min(top, v.y);
    }
    const int row = 34 + static_cast<int>(i) * lineHeight;
    EXPECT_GE(left, 5) << i;
    EXPECT_GE(top, row) << i;
    EXPECT_LT(top, row + lineHeight) << i;
  }
  // Echo empties the queue, puts back the state it found and records a peak above zero.
  EXPECT_TRUE(dinfo::list.empty());
  ExpectSame(Snapshot(), before);
  EXPECT_GT(dinfo::peakMemory, 0);
}

// The peak is preset far above any real reading, so Echo still draws the memory line but leaves
// the peak unchanged. With drawMem 0 and nothing queued, nothing is drawn. drawMem is static, so
// it is set back to 1 afterwards.
TEST_F(RenderStateTest, MemoryLineAndPeakThatNeverFalls) {
  platform::SetImageFont(font);
  dinfo::peakMemory = int64_t{1} << 60;
  rec->Clear();
  dinfo::Echo();
  EXPECT_EQ(rec->Primitives().size(), 1u);
  EXPECT_EQ(dinfo::peakMemory, int64_t{1} << 60);
  dinfo::drawMem = 0;
  rec->Clear();
  dinfo::Echo();
  EXPECT_TRUE(rec->Primitives().empty());
  dinfo::drawMem = 1;
}

}  // namespace
