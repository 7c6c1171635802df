// The glow-line strip against the recording backend: vertices, texture coordinates, colours,
// and independence from the drawing state.
#include "platform/glow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx.h"
#include "platform/gfx_record.h"
#include "tests/platform_gfx/recording_fixture.h"

namespace platform {
namespace {

// One expected strip vertex: its position and texture coordinates. Colours are checked apart from
// these.
struct V {
  float x, y, u, v;
};

// Each test gets a 64 x 64 opaque white image and additive blending. The blend is set here so the
// first test can show that the strip takes its blend from the drawing state.
class Glow : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    TPixmap p;
    p.width = p.height = 64;
    p.rgba.assign(64 * 64 * 4, 255);
    dot = CreateImageFromPixmap(p);
    SetBlend(LIGHTBLEND);
  }

  // Expects exactly one recorded primitive. If none was recorded, at(0) throws, so the test fails
  // instead of reading past the end.
  const GfxRecord& Only() {
    auto prims = rec->Primitives();
    EXPECT_EQ(prims.size(), 1u);
    return *prims.at(0);
  }

  void ExpectStrip(const GfxRecord& r, std::initializer_list<V> want) {
    EXPECT_EQ(r.primitive, Primitive::kTriangleStrip);
    // ASSERT stops the helper before the loop indexes past a short vertex list.
    ASSERT_EQ(r.vertices.size(), want.size());
    size_t i = 0;
    for (const V& w : want) {
      const GfxVertex& g = r.vertices[i];
      // Positions may differ by 1e-4 from rounding in the direction maths. Texture coordinates
      // must match to float precision.
      EXPECT_NEAR(g.x, w.x, 1e-4) << "vertex " << i;
      EXPECT_NEAR(g.y, w.y, 1e-4) << "vertex " << i;
      EXPECT_FLOAT_EQ(g.u, w.u) << "vertex " << i;
      EXPECT_FLOAT_EQ(g.v, w.v) << "vertex " << i;
      ++i;
    }
  }

  ImagePtr dot;
};

TEST_F(Glow, CappedStripReachesHalfTheWidthBeyondEachEnd) {
  // The state's transform, colour and alpha do not apply; its blend does.
  SetTransform(30, 2, 3);
  SetHandle(7, 7);
  SetOrigin(100, 100);
  SetColor(0, 0, 0);
  SetAlpha(0.1f);
  TPoly::_Begin();
  // Arguments as these tests use them: the image, frame 0, p1 = (10, 20) with ARGB 0x80FF0000, p2
  // = (110, 20) with green, half width 5, capped, not flipped.
  TPoly::Line(dot, 0, 10, 20, 0x80FF0000, 110, 20, 0xFF00FF00, 5, 1, 0);
  TPoly::_End();
  // f = 5 * unit(p1 - p2) = (-5, 0); q = (-f.y, f.x) = (0, -5).
  const GfxRecord& r = Only();
  // Vertices pair up across the line, p + q with v 0 and p - q with v 1, in order p1 + f, p1, p2,
  // p2 - f. So the first pair is (10 - 5, 20 - 5) = (5, 15) and (5, 25), at u 1.
  ExpectStrip(r, {{5, 15, 1, 0},
                  {5, 25, 1, 1},
                  {10, 15, 0.4985f, 0},
                  {10, 25, 0.4985f, 1},
                  {110, 15, 0.5015f, 0},
                  {110, 25, 0.5015f, 1},
                  {115, 15, 1, 0},
                  {115, 25, 1, 1}});
  EXPECT_EQ(r.image, dot.get());
  EXPECT_EQ(r.blend, LIGHTBLEND);
  // The cap and p1 vertices take p1's colour, the rest p2's. Neither is changed by SetColor(0, 0,
  // 0) or SetAlpha(0.1).
  for (size_t i = 0; i < 8; ++i) {
    const GfxVertex& v = r.vertices[i];
    if (i < 4) {
      EXPECT_EQ(std::make_tuple(v.a, v.r, v.g, v.b), std::make_tuple(0x80, 0xFF, 0, 0)) << i;
    } else {
      EXPECT_EQ(std::make_tuple(v.a, v.r, v.g, v.b), std::make_tuple(0xFF, 0, 0xFF, 0)) << i;
    }
  }
}

TEST_F(Glow, DiagonalStripIsTwiceTheHalfWidthWide) {
  TPoly::Line(dot, 0, 0, 0, 0xFFFFFFFF, 30, 40, 0xFFFFFFFF, 10, 1, 0);
  // unit(p1 - p2) = (-0.6, -0.8): f = (-6, -8), q = (8, -6).
  ExpectStrip(Only(), {{2, -14, 1, 0},
                       {-14, -2, 1, 1},
                       {8, -6, 0.4985f, 0},
                       {-8, 6, 0.4985f, 1},
                       {38, 34, 0.5015f, 0},
                       {22, 46, 0.5015f, 1},
                       {44, 42, 1, 0},
                       {28, 54, 1, 1}});
}

// Uncapped strips have only four vertices, from u 0 at p1 to u 1 at p2. Flipping swaps the roles
// of u and v.
TEST_F(Glow, UncappedAndFlippedStrips) {
  const struct {
    uint8_t flipped;
    V want[4];
  } cases[] = {
      {0, {{0, -2, 0, 0}, {0, 2, 0, 1}, {10, -2, 1, 0}, {10, 2, 1, 1}}},
      {1, {{0, -2, 0, 0}, {0, 2, 1, 0}, {10, -2, 0, 1}, {10, 2, 1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.flipped));
    rec->Clear();
    // Direction p2 -> p1 is (-1, 0): f = (-2, 0), q = (0, -2).
    TPoly::Line(dot, 0, 0, 0, 0xFFFFFFFF, 10, 0, 0xFFFFFFFF, 2, 0, c.flipped);
    ExpectStrip(Only(), {c.want[0], c.want[1], c.want[2], c.want[3]});
  }
}

TEST_F(Glow, TextureCoordinatesFollowTheFrame) {
  // The frame maps unit coordinates linearly: u = 0.5 + 0.5 u' and v = 0.25 + 0.5 v'. So vertex
  // 3's u of 0.4985 becomes 0.74925.
  dot->frames[0] = {0.5f, 0.25f, 1.0f, 0.75f};
  TPoly::Line(dot, 0, 0, 0, 0xFFFFFFFF, 10, 0, 0xFFFFFFFF, 2, 1, 0);
  const GfxRecord& r = Only();
  EXPECT_FLOAT_EQ(r.vertices[0].u, 1.0f);
  EXPECT_FLOAT_EQ(r.vertices[0].v, 0.25f);
  EXPECT_FLOAT_EQ(r.vertices[3].u, 0.5f + 0.4985f * 0.5f);
  EXPECT_FLOAT_EQ(r.vertices[3].v, 0.75f);
}

TEST_F(Glow, ZeroLengthDrawsAFiniteDotAndBadArgumentsNothing) {
  // With p1 equal to p2 the direction is undefined. The vertices must still be finite and fill the
  // square 50 ± 4 by 60 ± 4.
  TPoly::Line(dot, 0, 50, 60, 0xFFFFFFFF, 50, 60, 0xFFFFFFFF, 4, 1, 0);
  const GfxRecord& r = Only();
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const GfxVertex& v : r.vertices) {
    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
  }
  EXPECT_FLOAT_EQ(minX, 46);
  EXPECT_FLOAT_EQ(maxX, 54);
  EXPECT_FLOAT_EQ(minY, 56);
  EXPECT_FLOAT_EQ(maxY, 64);

  rec->Clear();
  // A null image and frames 1 and -1 must each record nothing.
  TPoly::Line(nullptr, 0, 0, 0, 0xFFFFFFFF, 10, 0, 0xFFFFFFFF, 2, 1, 0);
  TPoly::Line(dot, 1, 0, 0, 0xFFFFFFFF, 10, 0, 0xFFFFFFFF, 2, 1, 0);
  TPoly::Line(dot, -1, 0, 0, 0xFFFFFFFF, 10, 0, 0xFFFFFFFF, 2, 1, 0);
  EXPECT_TRUE(rec->Primitives().empty());
}

}  // namespace
}  // namespace platform
