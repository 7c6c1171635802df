// Colours: the packed forms and the fade-in from white.
#include "game/model/colour.h"

#include <gtest/gtest.h>

#include "model_fixture.h"

namespace {

// Turns the signed packed value into unsigned, so a set alpha bit compares as 0xFF... instead of
// as a negative number.
uint32_t U(int v) { return static_cast<uint32_t>(v); }

TEST(Colour, NewIsOpaqueWhiteWithoutFade) {
  TARGB c;
  EXPECT_EQ(U(c.argb), 0xFFFFFFFFu);
  EXPECT_EQ(U(c.Blend()), 0xFFFFFFFFu);
  EXPECT_EQ(c.blendframe, -1);
}

// One value is taken as the packed argb as it stands, so 0xRRGGBB has alpha 0. Three values are r,
// g and b with alpha 255, and four are a, r, g and b.
TEST(Colour, SetForms) {
  struct Case {
    std::vector<int> values;
    int a, r, g, b;
    uint32_t argb;
  };
  const Case cases[] = {
      {{0xFF5555}, 0, 255, 0x55, 0x55, 0x00FF5555u},  // 0xRRGGBB has alpha 0
      {{static_cast<int>(0xFFFF5555u)}, 255, 255, 0x55, 0x55, 0xFFFF5555u},
      {{1, 2, 3}, 255, 1, 2, 3, 0xFF010203u},
      {{4, 1, 2, 3}, 4, 1, 2, 3, 0x04010203u},
  };
  for (const Case& c : cases) {
    auto colour = TARGB::Create(c.values);
    EXPECT_EQ(colour->a, c.a);
    EXPECT_EQ(colour->r, c.r);
    EXPECT_EQ(colour->g, c.g);
    EXPECT_EQ(colour->b, c.b);
    EXPECT_EQ(U(colour->argb), c.argb);
  }
}

// With blendframes 2 each channel goes from white to the colour in halves: red stays 0xFF, and
// green and blue go 0xFF, then (0xFF + 0x55) / 2 = 0xAA, then 0x55. After that blendframe is -1
// and Blend returns argb.
TEST(Colour, FadeOfNStepsGivesNPlusOneValues) {
  TARGB c;
  c.Set({0x00FF5555});
  c.blendframe = c.blendframes = 2;
  std::vector<uint32_t> seen;
  for (int i = 0; i < 4; ++i) seen.push_back(U(c.Blend()));
  // White, one step between, the colour (alpha from `a`), then the packed value itself.
  EXPECT_EQ(seen, (std::vector<uint32_t>{0x00FFFFFFu, 0x00FFAAAAu, 0x00FF5555u, 0x00FF5555u}));
  EXPECT_EQ(c.blendframe, -1);
}

// A fade length of zero makes Blend return argb at once and leave blendframe untouched.
TEST(Colour, NoFadeWithoutLength) {
  TARGB c;
  c.Set({0x123456});
  c.blendframe = 5;
  c.blendframes = 0;
  EXPECT_EQ(c.Blend(), 0x123456);
  EXPECT_EQ(c.blendframe, 5);
}

TEST(Colour, AdjustClampsEachChannel) {
  TARGB c;
  // Each channel is clamped to 0..255: red 255 + 100 stays 255 and green 255 - 300 becomes 0. The
  // packed value is rebuilt from the clamped channels.
  c.AdjARGB(0, 100, -300, 0);
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.g, 0);
  EXPECT_EQ(U(c.argb), 0xFFFF00FFu);
}

TEST(Colour, CopiesTakeTheColourButNotTheFade) {
  TARGB from, to;
  from.Set({0x00ABCDEF});
  from.blendframe = from.blendframes = 9;
  // The copy gets the channels and the packed value but starts with no fade running.
  from.CopyTo(to);
  EXPECT_EQ(to.argb, 0x00ABCDEF);
  EXPECT_EQ(to.blendframe, -1);
  TARGB back;
  back.CopyFrom(to);
  EXPECT_EQ(back.r, 0xAB);
}

class ColourFatal : public ModelTest {};

// Zero or two values are neither of the accepted lengths, and Create raises FatalError with this
// exact message.
TEST_F(ColourFatal, WrongArrayLengthIsFatal) {
  for (const std::vector<int>& values : {std::vector<int>{}, std::vector<int>{1, 2}}) {
    try {
      TARGB::Create(values);
      FAIL() << "no fatal error for " << values.size() << " values";
    } catch (const FatalError& e) {
      EXPECT_STREQ(e.what(), "Error in Dimensions of TARGB Create");
    }
  }
}

}  // namespace
