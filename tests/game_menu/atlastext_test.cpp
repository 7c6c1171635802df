// Atlas text: placement by alignment flags through the drawing handle, and the fading text
// boxes over texts and coloured lines.
#include "game/ui/atlastext.h"

#include <gtest/gtest.h>

#include "platform/gfx.h"
#include "tests/game_menu/menu_fixture.h"

namespace {

using platform::GfxRecord;

class AtlasText : public qxtest::AtlasFixture {
 protected:
  // Top edges of the glyph quads drawn since the last clear.
  std::vector<float> GlyphTops() const {
    std::vector<float> tops;
    for (const GfxRecord* p : h.recorder->Primitives()) tops.push_back(p->vertices[0].y);
    return tops;
  }
};

TEST_F(AtlasText, AlignmentSetsTheHandleWithTheHigherBitWinningOnEachAxis) {
  const std::string text = "Options";
  const int w = PACFONT16->TextWidth(text, 1.0f, 0);
  const int hgt = PACFONT16->TextHeight(text);  // 19: odd, so halves truncate
  struct Case {
    int align;
    int hx, hy;
  } cases[] = {{1, 0, 0},        {2, w / 2, 0},    {4, w, 0},    {6, w, 0},    {3, w / 2, 0},
               {8, 0, 0},        {16, 0, hgt / 2}, {32, 0, hgt}, {48, 0, hgt}, {18, w / 2, hgt / 2},
               {17, 0, hgt / 2}, {9, 0, 0},        {36, w, hgt}};
  for (const Case& c : cases) {
    platform::SetHandle(99, 99);  // an earlier handle is always replaced
    DrawPacText(PACFONT16, text, 100, 100, 1.0f, 0, c.align);
    float hx, hy;
    platform::GetHandle(hx, hy);
    EXPECT_EQ(hx, c.hx) << c.align;
    EXPECT_EQ(hy, c.hy) << c.align;
  }
}

TEST_F(AtlasText, AlignZeroDrawsWithTheHandleLeftByTheLastText) {
  DrawPacText(PACFONT24, "Title", 512, 100, 1.0f, 0, 18);
  float hx, hy;
  platform::GetHandle(hx, hy);
  h.recorder->Clear();
  DrawPacText(PACFONT24, "T", 300, 200, 1.0f, 0, 0);
  float after_x, after_y;
  platform::GetHandle(after_x, after_y);
  EXPECT_EQ(after_x, hx);
  EXPECT_EQ(after_y, hy);
  const auto prims = h.recorder->Primitives();
  ASSERT_EQ(prims.size(), 1u);
  EXPECT_FLOAT_EQ(prims[0]->vertices[0].y, 200 - hy);
}

TEST_F(AtlasText, BoxLinesComeFromNewlinesWithNoEmptyLastLine) {
  const float lh = static_cast<float>(PACFONT16->Height(0));
  // Two words apart by two newlines: three lines, the empty middle one taking its height.
  EXPECT_EQ(DrawPacTextBox(PACFONT16, "A\n\nB", 0, 100, 500, 300, 0, 2, 1.0f, 0, 2), 1);
  EXPECT_EQ(GlyphTops(), (std::vector<float>{100, 100 + 2 * (lh + 2)}));

  // Two lines ending in a newline: a third line would lie 10 pixels below the window and leave
  // its faded alpha set; there is none, so the alpha is that of the second line.
  platform::SetAlpha(1);
  const float height = 2 * lh - 10;  // the second line's anchor sits inside, a third outside
  DrawPacTextBox(PACFONT16, "A\nB\n", 0, 100, 500, height, 0, 0, 1.0f, 0, 2);
  EXPECT_EQ(platform::GetAlpha(), 1.0f);
  DrawPacTextBox(PACFONT16, "A\nB\nC", 0, 100, 500, height, 0, 0, 1.0f, 0, 2);
  EXPECT_FLOAT_EQ(platform::GetAlpha(), 0.5f);
}

TEST_F(AtlasText, LinesFadeOutsideTheWindowAndAreSkippedOnceNearlyInvisible) {
  // One line; the window runs from y 100 to 150; the scroll puts the anchor at 100 + scroll.
  struct Case {
    float scroll;
    int drawn;
    float alpha;  // the alpha the line was drawn with (and that is left set)
  } cases[] = {{0, 1, 1.0f},    {50, 1, 1.0f},  {-10, 1, 0.5f}, {60, 1, 0.5f},
               {-19, 0, 0.05f}, {69, 0, 0.05f}, {-40, 0, -1.0f}};
  for (const Case& c : cases) {
    h.recorder->Clear();
    platform::SetAlpha(1);
    EXPECT_EQ(DrawPacTextBox(PACFONT16, "Line", 0, 100, 500, 50, c.scroll, 0, 1.0f, 0, 2), c.drawn)
        << c.scroll;
    EXPECT_NEAR(platform::GetAlpha(), c.alpha, 1e-6) << c.scroll;
    const auto prims = h.recorder->Primitives();
    EXPECT_EQ(prims.empty(), c.drawn == 0) << c.scroll;
    if (!prims.empty()) {
      EXPECT_NEAR(prims[0]->state.alpha, c.alpha, 1e-6) << c.scroll;
    }
  }
  // A half-transparent start alpha fades from there.
  platform::SetAlpha(0.6f);
  EXPECT_EQ(DrawPacTextBox(PACFONT16, "Line", 0, 100, 500, 50, -10, 0, 1.0f, 0, 2), 1);
  EXPECT_NEAR(platform::GetAlpha(), 0.1f, 1e-6);
  EXPECT_EQ(DrawPacTextBox(PACFONT16, "", 0, 100, 500, 50, 0, 0, 1.0f, 0, 2), 0);
}

TEST_F(AtlasText, ColouredLinesDrawTheirPrefixAndSkipEmptyEntries) {
  ColorStringList lines;
  lines.AddLast(TColorString::Create("A", "\\$FF0000", 1));
  lines.AddLast(nullptr);
  lines.AddLast(TColorString::Create("B", "", 0));
  platform::SetColor(255, 255, 255);
  EXPECT_EQ(DrawPacTextBox2(PACFONT16, lines, 0, 100, 500, 300, 0, 0, 1.0f, 0, 2), 1);
  const auto prims = h.recorder->Primitives();
  ASSERT_EQ(prims.size(), 2u);
  EXPECT_EQ(GlyphTops(), (std::vector<float>{100, static_cast<float>(100 + PACFONT16->Height(0))}));
  EXPECT_EQ(prims[0]->state.colorG, 0);
  EXPECT_EQ(prims[1]->state.colorG, 255);
  ColorStringList empty;
  EXPECT_EQ(DrawPacTextBox2(PACFONT16, empty, 0, 100, 500, 300, 0, 0, 1.0f, 0, 2), 0);
}

}  // namespace
