// The sprite atlas: reading index files (well-formed, out of order, damaged), the shipped atlas,
// drawing one entry, and atlas fonts with colour codes, alignment by the handle and measuring.
#include "support/pacimage/pacimage.h"

#include <gtest/gtest.h>

#include <fstream>

#include "assets/assets.h"
#include "platform/gfx.h"
#include "platform/gfx_record.h"
#include "platform/image.h"
#include "tests/common/headless.h"

namespace {

using platform::GfxRecord;

// A headless display and a folder in which index files and a 64 x 32 picture can be written.
class PacTest : public ::testing::Test {
 protected:
  qxtest::Headless h;

  void WritePicture(const std::string& path, int w = 64, int hgt = 32) {
    platform::TPixmap pixmap;
    pixmap.width = w;
    pixmap.height = hgt;
    pixmap.rgba.assign(static_cast<size_t>(w * hgt * 4), 255);
    std::vector<uint8_t> png;
    ASSERT_TRUE(platform::EncodePng(pixmap, 0, png));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  TPacPtr Load(const std::string& index) {
    std::ofstream("atlas.pac", std::ios::binary) << index;
    WritePicture("atlas.png");
    return TPac::LoadPac("atlas.pac", -1);
  }
  static std::vector<int> Frames(const TPacPtr& pac, const std::string& group) {
    return *pac->GetFrameArray(group);
  }
};

TEST(PacText, ShiftTextCutsAtTheFirstSeparator) {
  struct Case {
    std::string text, head, rest;
  } cases[] = {{"a, b, c", "a", "b, c"}, {"c", "c", ""}, {", x", "", "x"}, {"", "", ""}};
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(TPac::ShiftText(text, ", "), c.head) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(PacText, Pow2SizeIsTheSmallestPowerOfTwoNotBelow) {
  const std::pair<int, float> cases[] = {{0, 1}, {1, 1}, {3, 4}, {512, 512}, {513, 1024}};
  for (auto [n, size] : cases) EXPECT_EQ(TPac::Pow2Size(n), size) << n;
}

TEST_F(PacTest, ReadsEntriesAndGroupsWhateverTheRowOrder) {
  TPacPtr pac = Load(
      "#frames: 5\r\n"
      "b2, 0, 0, 8, 8, 6, B, 2\r\n"
      "b0, 8, 0, 8, 8, 6, B, 0\r\n"
      "b1, 16, 4, 16, 8, 7, B, 1\r\n"
      "g0, 32, 0, 4, 4, 3, Two Words, 0\r\n"
      "g3, 36, 0, 4, 4, 3, Two Words, 3\r\n"
      "#frames: 99\r\n");
  ASSERT_TRUE(pac);
  ASSERT_EQ(pac->Count(), 5);
  EXPECT_EQ(Frames(pac, "B"), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(Frames(pac, "Two Words"), (std::vector<int>{3, 0, 0, 4}));
  EXPECT_TRUE(Frames(pac, "missing").empty());
  EXPECT_EQ(pac->GetIndex("B"), 1);
  EXPECT_EQ(pac->GetIndex("missing"), -1);
  // Entry 2: texture coordinates are fractions of the 64 x 32 texture.
  EXPECT_FLOAT_EQ(pac->u0[2], 16.0f / 64);
  EXPECT_FLOAT_EQ(pac->v0[2], 4.0f / 32);
  EXPECT_FLOAT_EQ(pac->u1[2], 32.0f / 64);
  EXPECT_FLOAT_EQ(pac->v1[2], 12.0f / 32);
  EXPECT_EQ(pac->w[2], 16);
  EXPECT_EQ(pac->h[2], 8);
  EXPECT_EQ(pac->charW[2], 7);
}

TEST_F(PacTest, DamagedIndexesLoadWithoutHarm) {
  struct Case {
    const char* what;
    std::string index;
    int entries;
    std::vector<int> group;
  } cases[] = {
      // No count line, and a count below the rows: the arrays are sized by the rows.
      {"no count", "a, 0, 0, 4, 4, 4, G, 0\nb, 4, 0, 4, 4, 4, G, 1\n", 2, {0, 1}},
      {"count too small",
       "#frames: 1\na, 0, 0, 4, 4, 4, G, 1\nb, 4, 0, 4, 4, 4, G, 0\n",
       2,
       {1, 0}},
      // Only the first count line counts, even when it is unusable.
      {"first count negative", "#frames: -1\n#frames: 4\na, 0, 0, 4, 4, 4, G, 0\n", 1, {0}},
      // Frame numbers that are negative or absurdly large are ignored (no huge array).
      {"bad frames",
       "#frames: 3\na, 0, 0, 4, 4, 4, G, -1\nb, 0, 0, 4, 4, 4, G, 99999999\n"
       "c, 0, 0, 4, 4, 4, G, 0\n",
       3,
       {2}},
      // Missing and non-numeric columns read as 0 and the empty group name.
      {"short rows", "#frames: 2\nx, abc, 1e, 4.5\n\n", 2, {}},
  };
  for (const Case& c : cases) {
    TPacPtr pac = Load(c.index);
    ASSERT_TRUE(pac) << c.what;
    EXPECT_EQ(pac->Count(), c.entries) << c.what;
    EXPECT_EQ(Frames(pac, "G"), c.group) << c.what;
  }
  TPacPtr shortRows = Load("#frames: 2\nx, abc, 1e, 4.5\n\n");
  EXPECT_EQ(shortRows->w[0], 4);
  EXPECT_EQ(shortRows->h[0], 0);
  EXPECT_EQ(Frames(shortRows, ""), (std::vector<int>{1}));  // the later empty row wins
}

TEST_F(PacTest, MissingIndexOrPictureGivesNoAtlas) {
  EXPECT_FALSE(TPac::LoadPac("nothing.pac", -1));
  std::ofstream("lonely.pac") << "#frames: 0\r\n";
  EXPECT_FALSE(TPac::LoadPac("lonely.pac", -1));
}

// The shipped atlas, through the embedded files.
class ShippedAtlas : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameAssets();
    pac = TPac::LoadPac("incbin::gfx/radiofont.pac", -1);
    ASSERT_TRUE(pac);
    big = pac->GetImage("Radio Stars_32");
    small = pac->GetImage("Radio Stars_32_2");
    h.recorder->Clear();
  }
  // The left edges of the glyph quads drawn, in drawing order.
  std::vector<float> GlyphLefts() const {
    std::vector<float> lefts;
    for (const GfxRecord* p : h.recorder->Primitives()) lefts.push_back(p->vertices[0].x);
    return lefts;
  }

  qxtest::Headless h;
  TPacPtr pac;
  TPacImagePtr big, small;
};

TEST_F(ShippedAtlas, EntriesAndGroups) {
  EXPECT_EQ(pac->Count(), 190);
  EXPECT_FLOAT_EQ(pac->u0[1], 35.0f / 512);
  EXPECT_FLOAT_EQ(pac->v0[1], 0);
  EXPECT_FLOAT_EQ(pac->u1[1], 69.0f / 512);
  EXPECT_FLOAT_EQ(pac->v1[1], 32.0f / 512);
  EXPECT_EQ(pac->w[1], 34);
  EXPECT_EQ(pac->h[1], 32);
  const std::vector<int>& frames = *pac->GetFrameArray("Radio Stars_32");
  ASSERT_EQ(frames.size(), 95u);
  for (int i = 0; i < 95; ++i) EXPECT_EQ(frames[static_cast<size_t>(i)], i);
  EXPECT_EQ(big->lastFrame, 94);
  EXPECT_EQ(small->lastFrame, 94);
  EXPECT_EQ(pac->GetImage("nope")->lastFrame, -1);
}

TEST_F(ShippedAtlas, DrawPointsTheFrameAtTheEntryAndCentresOnMidHandle) {
  big->Draw(100, 50, 1);    // "!": 34 x 32, handle (17, 16)
  small->Draw(200, 50, 0);  // 25 x 19, handle (12, 9)
  auto prims = h.recorder->Primitives();
  ASSERT_EQ(prims.size(), 2u);
  EXPECT_FLOAT_EQ(prims[0]->vertices[0].x, 100 - 17);
  EXPECT_FLOAT_EQ(prims[0]->vertices[0].y, 50 - 16);
  EXPECT_FLOAT_EQ(prims[0]->vertices[2].x, 100 + 17);
  EXPECT_FLOAT_EQ(prims[0]->vertices[0].u, 35.0f / 512);
  EXPECT_FLOAT_EQ(prims[1]->vertices[0].x, 200 - 12);
  EXPECT_FLOAT_EQ(prims[1]->vertices[0].y, 50 - 9);
  // The frame keeps the last entry: drawing the picture itself shows it.
  h.recorder->Clear();
  platform::DrawImage(pac->image, 0, 0);
  EXPECT_FLOAT_EQ(h.recorder->Primitives()[0]->vertices[0].u, pac->u0[95]);
  // A view on a missing group, and frames it does not have, draw nothing.
  h.recorder->Clear();
  pac->GetImage("nope")->Draw(0, 0, 0);
  big->Draw(0, 0, 95);
  big->Draw(0, 0, -1);
  EXPECT_TRUE(h.recorder->Primitives().empty());
  EXPECT_EQ(big->Width(95), 0);
}

TEST_F(ShippedAtlas, ColourCodesSwitchAndRestoreTheColour) {
  struct Case {
    std::string text;
    std::vector<std::array<int, 3>> colours;  // of each glyph drawn
  } cases[] = {
      {"\\$FF0000abc", {{255, 0, 0}, {255, 0, 0}, {255, 0, 0}}},
      {"a\\$FF00", std::vector<std::array<int, 3>>(7, {10, 20, 30})},  // too short: glyphs
      {"a\\\\b", std::vector<std::array<int, 3>>(3, {10, 20, 30})},    // a, backslash, b
      {"\\\\$00FF00x", {{0, 255, 0}}},
      {"ab\\", std::vector<std::array<int, 3>>(3, {10, 20, 30})},  // trailing backslash drawn
      {"\\$1GG1a0x", {{1, 0, 160}}},  // pairs read up to a non-hex digit
  };
  for (const Case& c : cases) {
    h.recorder->Clear();
    platform::SetColor(10, 20, 30);
    small->DrawText(c.text, 0, 0, 0, 0, 0);
    auto prims = h.recorder->Primitives();
    ASSERT_EQ(prims.size(), c.colours.size()) << c.text;
    for (size_t i = 0; i < prims.size(); ++i) {
      const auto& s = prims[i]->state;
      EXPECT_EQ((std::array<int, 3>{s.colorR, s.colorG, s.colorB}), c.colours[i]) << c.text;
    }
    int r, g, b;
    platform::GetColor(r, g, b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{10, 20, 30})) << c.text;
  }
}

TEST_F(ShippedAtlas, MeasuringMatchesTheGlyphsDrawn) {
  const int bang = pac->charW[1];  // advance of "!"
  EXPECT_EQ(big->TextWidth("!!", 0, 0), 2 * bang);
  EXPECT_EQ(big->TextWidth("!!", 0, 1), 68);
  EXPECT_EQ(big->TextWidth("!!", 1.5f, 0), 2 * (bang + 1));  // truncated after every glyph
  EXPECT_EQ(big->TextWidth("a\\\\b", 0, 0),
            pac->charW['a' - 32] + pac->charW['\\' - 32] + pac->charW['b' - 32]);
  EXPECT_EQ(big->TextWidth("!!!\n!", 0, 0), 3 * bang);
  EXPECT_EQ(big->TextHeight("one\ntwo"), 64);
  EXPECT_EQ(big->TextHeight(""), 32);

  // Characters without a glyph (control codes, bytes above 126) are skipped alike by both.
  const std::string odd = std::string("A\x01\x7f\xe9\xff") + "B";
  EXPECT_EQ(big->TextWidth(odd, 0, 0), big->TextWidth("AB", 0, 0));
  big->DrawText(odd, 0, 0, 0, 0, 0);
  const std::vector<float> withOdd = GlyphLefts();
  h.recorder->Clear();
  big->DrawText("AB", 0, 0, 0, 0, 0);
  EXPECT_EQ(withOdd, GlyphLefts());
}

TEST_F(ShippedAtlas, TheHandlePlacesTheTextAndLineFeedsStartNewLines) {
  platform::SetHandle(10, 5);
  big->DrawText("A!\nA", 100, 200, 0, 1, 0);  // mono: every glyph advances 34
  auto prims = h.recorder->Primitives();
  ASSERT_EQ(prims.size(), 3u);
  EXPECT_FLOAT_EQ(prims[0]->vertices[0].x, 100 - 10);
  EXPECT_FLOAT_EQ(prims[0]->vertices[0].y, 200 - 5);
  EXPECT_FLOAT_EQ(prims[1]->vertices[0].x, 100 - 10 + 34);
  EXPECT_FLOAT_EQ(prims[2]->vertices[0].x, 100 - 10);
  EXPECT_FLOAT_EQ(prims[2]->vertices[0].y, 200 - 5 + 32);
  float hx, hy;
  platform::GetHandle(hx, hy);
  EXPECT_EQ(hx, 10);  // left as the caller set it
  EXPECT_EQ(hy, 5);
}

TEST_F(ShippedAtlas, CallbackOffsetsAccumulate) {
  platform::SetHandle(0, 0);
  std::vector<int> positions;
  big->DrawText("!!!", 0, 0, 0, 1, 0, [&](float&, float& dy, int at) {
    dy += 2;
    positions.push_back(at);
    return 0;
  });
  auto prims = h.recorder->Primitives();
  ASSERT_EQ(prims.size(), 3u);
  for (size_t n = 0; n < 3; ++n) EXPECT_FLOAT_EQ(prims[n]->vertices[0].y, 2.0f * (n + 1));
  EXPECT_EQ(positions, (std::vector<int>{0, 1, 2}));
}

}  // namespace
