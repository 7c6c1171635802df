// Text helpers: cutting, building and drawing lines of text.
#include "game/core/text.h"

#include <gtest/gtest.h>

#include <climits>

#include "model_fixture.h"

namespace {

// ShiftText returns the part before the first separator and leaves only the part after it in text.
// With no match, or an empty separator, it returns everything and leaves text empty.
TEST(Text, ShiftText) {
  struct Case {
    std::string text, separator, head, rest;
  };
  const Case cases[] = {
      {"a\nb", "\n", "a", "b"},     {"abc", "\n", "abc", ""}, {"\nx", "\n", "", "x"},
      {"a%sb%s", "%s", "a", "b%s"}, {"abc", "", "abc", ""},
  };
  // Each case is copied, so ShiftText works on a modifiable copy of its text.
  for (Case c : cases) {
    std::string text = c.text;
    EXPECT_EQ(ShiftText(text, c.separator), c.head) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(Text, Builders) {
  struct Case {
    std::string got, want;
  };
  // PrintStr fills each %s in order and leaves missing arguments empty. Format adds thousands
  // separators and a fixed number of decimals, and a result wider than its limit becomes an error
  // text. Pad fills on the left, turns spaces into the fill character and keeps only the rightmost
  // characters when too long. HideChars covers characters from the left for a positive count and
  // from the right for a negative one; counts past the length, including INT_MIN, cover
  // everything.
  const Case cases[] = {
      {PrintStr("a=%s, b=%s", {"1", "2"}), "a=1, b=2"},
      {PrintStr("%s-%s-%s", {"x"}), "x--"},
      {PrintStr("", {"x"}), ""},
      {Format(1234567.891, 2, 3, 10), " 1,234,567.89"},
      {Format(1234567.891, 0, 3, 0), "1,234,567"},
      {Format(-1234.5, 1, 3, 0), "-1,234.5"},
      {Format(7, 2, 0, 0), "7.00"},
      {Format(123456, 0, 0, 3), "ror"},  // too wide: "Error", cut to its rightmost 3
      {Pad("42", 5, "0"), "00042"},
      {Pad("a b", 5, "."), "..a.b"},
      {Pad("123456", 3, "0"), "456"},
      {HideChars("abcdef", 2, "x"), "xxcdef"},
      {HideChars("abcdef", -2, "x"), "abcdxx"},
      {HideChars("abc", 10, "x"), "xxx"},
      {HideChars("abc", -8, "x"), "xxx"},
      {HideChars("abc", INT_MIN, "x"), "xxx"},
      {HideChars("abc", 0, "x"), "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

class TextDrawing : public ModelTest {
 protected:
  // A known colour (red 10) and alpha 0.75 are set before each test, so the tests can check that
  // drawing text leaves both as they were.
  void SetUp() override {
    ModelTest::SetUp();
    platform::SetImageFont(
        platform::LoadImageFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16));
    ASSERT_TRUE(platform::GetImageFont());
    platform::SetColor(10, 20, 30);
    platform::SetAlpha(0.75f);
    rec->Clear();
  }
  // The handle in force when each text quad batch was drawn, and its colour.
  struct Drawn {
    float hx, hy;
    int r;
    float alpha;
  };
  // This returns one entry per recorded primitive, holding the handle, the red value and the alpha
  // that were in force when it was drawn.
  std::vector<Drawn> Drawings() const {
    std::vector<Drawn> out;
    for (const auto* p : rec->Primitives()) {
      out.push_back({p->state.handleX, p->state.handleY, p->state.colorR, p->state.alpha});
    }
    return out;
  }
};

TEST_F(TextDrawing, AlignmentSetsTheHandleAndResetsIt) {
  const std::string text = "Quarrix";
  const int w = platform::TextWidth(text), h = platform::TextHeight(text);
  struct Case {
    int flags;
    float hx, hy;
  };
  // Flag 2 or 16 centres the text on its axis, using integer halves (w/2, h/2). Flag 4 or 32 uses
  // the full width or height and overrides the centring flags when both are given. Flags 1 and 8
  // leave the handle at 0.
  const Case cases[] = {{18, static_cast<float>(w / 2), static_cast<float>(h / 2)},
                        {36, static_cast<float>(w), static_cast<float>(h)},
                        {2 | 4 | 16 | 32, static_cast<float>(w), static_cast<float>(h)},
                        {1 | 8, 0, 0}};
  for (const Case& c : cases) {
    rec->Clear();
    DrawText(text, 100, 100, c.flags);
    auto d = Drawings();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].hx, c.hx) << c.flags;
    EXPECT_EQ(d[0].hy, c.hy) << c.flags;
    float hx, hy;
    // After every call the handle is back at (0, 0), whatever the flags put in force for the
    // drawing.
    platform::GetHandle(hx, hy);
    EXPECT_EQ(hx, 0);
    EXPECT_EQ(hy, 0);
  }
  // Flags 0 leave the handle in force for the drawing, and reset it afterwards.
  platform::SetHandle(5, 6);
  rec->Clear();
  DrawText(text, 100, 100, 0);
  EXPECT_EQ(Drawings()[0].hx, 5);
  float hx, hy;
  platform::GetHandle(hx, hy);
  EXPECT_EQ(hx, 0);
}

TEST_F(TextDrawing, StylesDrawUnderTheTextAndLeaveTheColour) {
  struct Case {
    int flags;
    size_t drawings;
    int styleRed;
    float styleAlpha;
  };
  // Outline and emboss each add four extra drawings under the text, and shadow adds one. The extra
  // drawings come first, so d[0] holds the style's colour and alpha.
  const Case cases[] = {
      {0x80, 5, 200, 0.3f},         // outline in the given colour and alpha
      {0x80 | 0x40, 5, 200, 0.3f},  // the outline wins; no shadow
      {0x40, 2, 0, 0.3f},           // black shadow
      {0x100, 5, 10, 0.75f},        // emboss starts in the current colour
  };
  for (const Case& c : cases) {
    rec->Clear();
    // The trailing arguments are the style colour (200, 100, 50) and the style alpha 0.3.
    DrawText("Hi", 50, 50, c.flags, 200, 100, 50, 0.3f);
    auto d = Drawings();
    ASSERT_EQ(d.size(), c.drawings) << c.flags;
    EXPECT_EQ(d[0].r, c.styleRed) << c.flags;
    EXPECT_EQ(d[0].alpha, c.styleAlpha) << c.flags;
    EXPECT_EQ(d.back().r, 10) << c.flags;  // the text itself in the colour before the call
    EXPECT_EQ(d.back().alpha, 0.75f) << c.flags;
    int r, g, b;
    platform::GetColor(r, g, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(platform::GetAlpha(), 0.75f);
  }
}

TEST_F(TextDrawing, ParagraphLines) {
  // Lines are one text height plus the spacing of 4 passed to DrawParagraph apart.
  const int step = platform::TextHeight("|") + 4;
  struct Case {
    std::string text;
    int maxLines;
    std::vector<int> rows;  // the line of each drawn text, 0 for the first
  };
  // A maxLines of 2 stops after two lines, while 0 draws every line. A trailing newline adds no
  // line, and an empty line is not drawn but still moves the next one down.
  const Case cases[] = {{"x\nx\nx\nx\nx", 2, {0, 1}},
                        {"x\nx\n", 0, {0, 1}},
                        {"x\n\nx", 0, {0, 2}}};  // the empty line keeps its space
  for (const Case& c : cases) {
    rec->Clear();
    DrawParagraph(c.text, 10, 10, 4, 0, 0, c.maxLines, 0);
    auto prims = rec->Primitives();
    ASSERT_EQ(prims.size(), c.rows.size()) << c.text;
    float firstTop = 0;
    for (size_t i = 0; i < prims.size(); ++i) {
      float top = 1e9f;
      for (const auto& v : prims[i]->vertices) top = std::min(top, v.y);
      if (i == 0) firstTop = top;
      // Each row is measured from the top of the first line, so the font's ascent above the given
      // y has no effect on the check.
      EXPECT_EQ(top - firstTop, c.rows[i] * step) << c.text;
    }
  }
}

}  // namespace
