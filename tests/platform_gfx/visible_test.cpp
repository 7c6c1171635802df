// Cutting primitives down to what can show: which part is kept for which blend and gain, that
// the cut keeps texture coordinates and positions in step, and what is left alone.
#include "platform/visible.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/gfx.h"

namespace platform {
namespace {

// A 16 x 16 picture, transparent but for the texels 6 .. 9 across and 4 .. 11 down, which are
// white with the given alpha.
ImagePtr Spot(uint8_t alpha) {
  TPixmap p;
  p.width = p.height = 16;
  p.rgba.assign(16 * 16 * 4, 0);
  for (int y = 4; y < 12; ++y) {
    for (int x = 6; x < 10; ++x) {
      uint8_t* t = &p.rgba[(y * 16 + x) * 4];
      t[0] = t[1] = t[2] = 255;
      t[3] = alpha;
    }
  }
  return CreateImageFromPixmap(p);
}

GfxVertex V(float x, float y, float u, float v, uint8_t grey = 255, uint8_t a = 255) {
  GfxVertex out;
  out.x = x, out.y = y, out.u = u, out.v = v;
  out.r = out.g = out.b = grey;
  out.a = a;
  return out;
}

// The whole picture drawn as a quad over (x, y) to (x + 160, y + 160), as DrawImage does.
std::vector<GfxVertex> Quad(float x, float y, uint8_t grey = 255, uint8_t a = 255) {
  return {V(x, y, 0, 0, grey, a), V(x + 160, y, 1, 0, grey, a), V(x + 160, y + 160, 1, 1, grey, a),
          V(x, y + 160, 0, 1, grey, a)};
}

size_t Trim(std::vector<GfxVertex>& v, Primitive p, const ImagePtr& image, int blend) {
  size_t n = TrimToVisible(p, v.data(), v.size(), image.get(), blend);
  v.resize(n);
  return n;
}

TEST(Visible, QuadIsCutToTheTexelsThatShowWithHalfATexelForFiltering) {
  ImagePtr spot = Spot(255);
  std::vector<GfxVertex> q = Quad(100, 200);
  ASSERT_EQ(Trim(q, Primitive::kQuads, spot, LIGHTBLEND), 4u);
  // Texels 6 .. 9 (5.5 to 10.5 with the filter's reach) of 16, 10 pixels a texel.
  EXPECT_FLOAT_EQ(q[0].x, 155);
  EXPECT_FLOAT_EQ(q[1].x, 205);
  EXPECT_FLOAT_EQ(q[0].y, 235);
  EXPECT_FLOAT_EQ(q[2].y, 325);
  EXPECT_FLOAT_EQ(q[0].u, 5.5f / 16);
  EXPECT_FLOAT_EQ(q[2].u, 10.5f / 16);
  EXPECT_FLOAT_EQ(q[0].v, 3.5f / 16);
  EXPECT_FLOAT_EQ(q[2].v, 12.5f / 16);
}

TEST(Visible, TurnedQuadKeepsPositionsAndTextureInStep) {
  // The same quad turned by 30 degrees about its first corner: every kept corner must lie
  // where the original mapping puts its texture coordinate.
  ImagePtr spot = Spot(255);
  const float c = std::cos(0.5235988f), s = std::sin(0.5235988f);
  auto at = [&](float u, float v) { return V(10 + 160 * (u * c - v * s), 20 + 160 * (u * s + v * c), u, v); };
  std::vector<GfxVertex> q = {at(0, 0), at(1, 0), at(1, 1), at(0, 1)};
  ASSERT_EQ(Trim(q, Primitive::kQuads, spot, ALPHABLEND), 4u);
  for (const GfxVertex& v : q) {
    const GfxVertex want = at(v.u, v.v);
    EXPECT_NEAR(v.x, want.x, 1e-3);
    EXPECT_NEAR(v.y, want.y, 1e-3);
  }
  EXPECT_FLOAT_EQ(q[0].u, 5.5f / 16);
}

TEST(Visible, BlendAndGainDecideWhatIsKept) {
  const struct {
    const char* name;
    int blend;
    uint8_t grey, alpha, texelAlpha;
    size_t kept;
    bool whole;
  } cases[] = {
      {"solid shows every texel", SOLIDBLEND, 255, 255, 255, 4, true},
      {"shade shows every texel", SHADEBLEND, 255, 255, 255, 4, true},
      {"additive", LIGHTBLEND, 255, 255, 255, 4, false},
      {"additive black adds nothing", LIGHTBLEND, 0, 255, 255, 0, false},
      {"additive transparent adds nothing", LIGHTBLEND, 255, 0, 255, 0, false},
      {"alpha black still darkens", ALPHABLEND, 0, 255, 255, 4, false},
      {"alpha transparent", ALPHABLEND, 255, 0, 255, 0, false},
      {"mask transparent", MASKBLEND, 255, 0, 255, 0, false},
      // A texel alpha of 1 adds under half a level at a vertex alpha under a quarter.
      {"faint texels at low gain", LIGHTBLEND, 255, 60, 1, 0, false},
      {"faint texels at full gain", LIGHTBLEND, 255, 255, 1, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImagePtr spot = Spot(c.texelAlpha);
    std::vector<GfxVertex> q = Quad(0, 0, c.grey, c.alpha);
    const std::vector<GfxVertex> before = q;
    ASSERT_EQ(Trim(q, Primitive::kQuads, spot, c.blend), c.kept);
    if (c.kept == 0) continue;
    EXPECT_EQ(q[0].x == before[0].x && q[2].x == before[2].x, c.whole);
  }
}

TEST(Visible, LowerGainKeepsLess) {
  // Alpha falling off from the centre column: 255, 64, 16, 4, 1 texels away.
  TPixmap p;
  p.width = 16, p.height = 1;
  const uint8_t fall[] = {0, 0, 0, 1, 4, 16, 64, 255, 255, 64, 16, 4, 1, 0, 0, 0};
  for (uint8_t a : fall) p.rgba.insert(p.rgba.end(), {255, 255, 255, a});
  ImagePtr ramp = CreateImageFromPixmap(p);
  float lastWidth = 1e9f;
  for (uint8_t alpha : {255, 60, 12, 3}) {
    std::vector<GfxVertex> q = Quad(0, 0, 255, alpha);
    ASSERT_EQ(Trim(q, Primitive::kQuads, ramp, LIGHTBLEND), 4u) << int{alpha};
    const float width = q[1].x - q[0].x;
    EXPECT_LT(width, lastWidth) << int{alpha};
    lastWidth = width;
  }
}

TEST(Visible, QuadsThatCannotShowAreDroppedAndTheRestKeptInOrder) {
  ImagePtr spot = Spot(255);
  std::vector<GfxVertex> q;
  for (uint8_t a : {255, 0, 128}) {
    const std::vector<GfxVertex> one = Quad(a, 0, 255, a);
    q.insert(q.end(), one.begin(), one.end());
  }
  ASSERT_EQ(Trim(q, Primitive::kQuads, spot, ALPHABLEND), 8u);
  EXPECT_EQ(q[0].a, 255);
  EXPECT_EQ(q[4].a, 128);
}

TEST(Visible, FramesOfAnAtlasAreCutWithinTheirOwnTexels) {
  // The right half of the texture as the frame: texels 8 .. 15, of which 8 and 9 show.
  ImagePtr spot = Spot(255);
  std::vector<GfxVertex> q = {V(0, 0, 0.5f, 0), V(80, 0, 1, 0), V(80, 160, 1, 1), V(0, 160, 0.5f, 1)};
  ASSERT_EQ(Trim(q, Primitive::kQuads, spot, LIGHTBLEND), 4u);
  EXPECT_FLOAT_EQ(q[0].x, 0);
  EXPECT_FLOAT_EQ(q[1].x, 25);  // to texel 10.5
  EXPECT_FLOAT_EQ(q[1].u, 10.5f / 16);
}

TEST(Visible, GlowStripIsCutAcrossAndItsEndsPulledIn) {
  // A capped strip as the glow-line pack draws it, along x from 100 to 300, half width 80:
  // caps from u 1 to about one half, rows from v 0 (y 120) to v 1 (y 280).
  ImagePtr spot = Spot(255);
  std::vector<GfxVertex> s = {V(20, 120, 1, 0),         V(20, 280, 1, 1),
                              V(100, 120, 0.4985f, 0),  V(100, 280, 0.4985f, 1),
                              V(300, 120, 0.5015f, 0),  V(300, 280, 0.5015f, 1),
                              V(380, 120, 1, 0),        V(380, 280, 1, 1)};
  ASSERT_EQ(Trim(s, Primitive::kTriangleStrip, spot, LIGHTBLEND), 8u);
  // Rows 3.5 .. 12.5 of 16 across: y 120 + 160 * 3.5 / 16 = 155 to 245.
  for (size_t i = 0; i < 8; i += 2) {
    EXPECT_FLOAT_EQ(s[i].y, 155) << i;
    EXPECT_FLOAT_EQ(s[i + 1].y, 245) << i;
  }
  // Columns up to 10.5 of 16 show: each cap keeps (0.65625 - u0) / (1 - u0) of its length.
  EXPECT_NEAR(s[0].x, 100 - 80 * (0.65625 - 0.4985) / (1 - 0.4985), 1e-3);
  EXPECT_NEAR(s[7].x, 300 + 80 * (0.65625 - 0.5015) / (1 - 0.5015), 1e-3);
  EXPECT_FLOAT_EQ(s[0].u, 0.65625f);
  EXPECT_FLOAT_EQ(s[2].x, 100);  // the line itself stays

  // Not a parallelogram: left whole.
  std::vector<GfxVertex> bent = {V(0, 0, 0, 0), V(0, 100, 0, 1), V(100, 30, 1, 0), V(100, 90, 1, 1)};
  const std::vector<GfxVertex> before = bent;
  ASSERT_EQ(Trim(bent, Primitive::kTriangleStrip, spot, LIGHTBLEND), 4u);
  EXPECT_FLOAT_EQ(bent[0].y, before[0].y);
  EXPECT_FLOAT_EQ(bent[3].y, before[3].y);
}

TEST(Visible, PlainColourAndLinesAreKeptUnlessTheyAddNothing) {
  std::vector<GfxVertex> q = Quad(0, 0, 255, 255);
  ASSERT_EQ(Trim(q, Primitive::kQuads, nullptr, ALPHABLEND), 4u);
  EXPECT_FLOAT_EQ(q[2].x, 160);
  q = Quad(0, 0, 0, 255);
  EXPECT_EQ(Trim(q, Primitive::kQuads, nullptr, LIGHTBLEND), 0u);
  std::vector<GfxVertex> line = {V(0, 0, 0, 0, 0, 0), V(10, 10, 0, 0, 0, 0)};
  EXPECT_EQ(Trim(line, Primitive::kLines, nullptr, LIGHTBLEND), 2u);
}

}  // namespace
}  // namespace platform
