// Numeric, geometry and colour helpers: the edges that are easy to get wrong.
#include "game/core/helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model_fixture.h"

namespace {

// Each helper is evaluated while the table is built and then compared exactly. The cases pin these
// edges. Limit returns lo when lo > hi. A NaN input gives hi, or lo when hi < lo. Round snaps to
// the nearest multiple of the step's magnitude and rounds halves away from zero, so (8, -5) gives
// 10. FRound truncates toward zero, so 7.9 on a step of 2 gives 6. Wrap keeps hi itself, so 360 in
// 0..360 stays 360.
TEST(Helpers, LimitRoundWrap) {
  // Quiet NaN feeds the two Limit cases that check which bound a failed comparison falls back to.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float got, want;
  };
  // Each result is stored as a float, so the int-returning WithIn is cast to fit the shared Case
  // layout.
  const Case cases[] = {
      {"Limit above", Limit(5, 0, 3), 3},
      {"Limit below", Limit(-1, 0, 3), 0},
      {"Limit lo > hi gives lo", Limit(2, 5, 3), 5},
      {"Limit NaN gives hi", Limit(nan, 0, 3), 3},
      {"Limit NaN with hi < lo gives lo", Limit(nan, 5, 3), 5},
      {"Round half up", Round(2.5f, 1), 3},
      {"Round half away from zero", Round(-2.5f, 1), -3},
      {"Round down to step", Round(7, 5), 5},
      {"Round up to step", Round(8, 5), 10},
      {"Round negative step", Round(8, -5), 10},
      {"Round zero", Round(0, 5), 0},
      {"FRound toward zero", FRound(7.9f, 2), 6},
      {"FRound negative toward zero", FRound(-7.9f, 2), -6},
      {"Wrap above", Wrap(370, 0, 360), 10},
      {"Wrap below", Wrap(-10, 0, 360), 350},
      {"Wrap with lo", Wrap(365, 10, 360), 15},
      {"Wrap inside", Wrap(360, 0, 360), 360},
      {"Between closed", Between(3, 3, 5), 1.0f},
      {"Between outside", Between(5.5f, 3, 5), 0.0f},
      {"WithIn open", static_cast<float>(WithIn(3, 3, 5)), 0},
      {"WithIn inside", static_cast<float>(WithIn(4, 3, 5)), 1},
  };
  // Exact float equality is enough because every expected value is a small integer or 1.0.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

// The rectangle runs from x = 10 to 30 and y = 10 to 30, and all four edges count as outside.
// Circles 4 apart with radii 2 + 2 only touch, so they give 0. At 3.99 apart the squared distance
// 15.92 is cut to 15, which is below 16, so they overlap. The INT32_MAX cases check that x + w and
// r1 + r2 do not wrap negative.
TEST(Helpers, RectanglesAndCircles) {
  struct Case {
    const char* name;
    int got, want;
  };
  const Case cases[] = {
      {"on the left edge", PointInRect(10, 15, 10, 10, 20, 20), 0},
      {"just inside", PointInRect(11, 15, 10, 10, 20, 20), 1},
      {"on the right edge", PointInRect(30, 15, 10, 10, 20, 20), 0},
      {"on the top edge", PointInRect(15, 10, 10, 10, 20, 20), 0},
      {"on the bottom edge", PointInRect(15, 30, 10, 10, 20, 20), 0},
      {"huge rectangle does not overflow", PointInRect(5, 5, 0, 0, INT32_MAX, INT32_MAX), 1},
      {"squared distance truncated", CircleOverlap(0, 0, 2, 3.99f, 0, 2), 1},
      {"touching circles", CircleOverlap(0, 0, 2, 4, 0, 2), 0},
      {"huge radii do not overflow", CircleOverlap(0, 0, INT32_MAX, 10, 0, INT32_MAX), 1},
      {"rects sharing an edge", RectsIntersect(0, 0, 10, 10, 10, 0, 10, 10), 0},
      {"rects overlapping", RectsIntersect(0, 0, 10, 10, 9, 9, 10, 10), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

// Packing is A, R, G, B from the high byte down: 0x80FF2010 unpacks to {128, 255, 32, 16}. AdjARGB
// clamps each channel to 0..255. Alpha 128 + 200 becomes 255, red 255 + 10 stays 255, and green 0
// - 5 becomes 0, which gives 0xFFFF0000.
TEST(Helpers, PackedColours) {
  // The value is above INT32_MAX, so it is built unsigned and converted to a negative int.
  const int packed = static_cast<int>(0x80FF2010u);
  EXPECT_EQ(FromARGB(packed), (std::array<int, 4>{128, 255, 32, 16}));
  EXPECT_EQ(ToARGB(FromARGB(packed)), packed);
  EXPECT_EQ(static_cast<uint32_t>(AdjARGB(static_cast<int>(0x80FF0000u), 200, 10, -5, 0)),
            0xFFFF0000u);
  // No masking: a channel above 255 spills into its neighbour.
  EXPECT_EQ(ToARGB({0, 0, 256, 0}), 0x00010000);
}

// Reuses ModelTest so every draw lands in the recording backend.
class HelpersDrawing : public ModelTest {};

// The image is 40 x 20. A 30 x 10 area from (20, 15) is cut to 20 x 5, so the quad spans x
// 100..120 and y 50..55. Its texture coordinates cover source columns 20..40 over a texture 64
// wide, and rows up to 20 over 32 high. Afterwards frame 0 must again cover the whole picture.
TEST_F(HelpersDrawing, ImageAreaCutsAtTheImageEdgeAndRestoresTheFrame) {
  platform::TPixmap pixels;
  pixels.width = 40;
  pixels.height = 20;
  // Four bytes per pixel, all set to 255.
  pixels.rgba.assign(40 * 20 * 4, 255);
  platform::ImagePtr image = platform::CreateImageFromPixmap(pixels);
  ASSERT_TRUE(image);
  // A zero handle makes the destination corner exactly (100, 50), with no offset.
  platform::SetImageHandle(image, 0, 0);
  // Drops anything recorded while the image was created, so only DrawImageArea's output is
  // counted.
  rec->Clear();
  // 30 x 10 from (20, 15): 10 columns and 5 rows lie beyond the image and are cut off.
  DrawImageArea(image, 100, 50, 20, 15, 30, 10, 0);
  auto prims = rec->Primitives();
  ASSERT_EQ(prims.size(), 1u);
  const auto& v = prims[0]->vertices;
  ASSERT_EQ(v.size(), 4u);
  // u and v lie in 0..1, so -9 and 9 are safe starting extremes.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minU = 9, maxU = -9, maxV = -9;
  for (const auto& p : v) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    minU = std::min(minU, p.u), maxU = std::max(maxU, p.u), maxV = std::max(maxV, p.v);
  }
  EXPECT_FLOAT_EQ(minX, 100);
  EXPECT_FLOAT_EQ(maxX, 120);
  EXPECT_FLOAT_EQ(minY, 50);
  EXPECT_FLOAT_EQ(maxY, 55);
  EXPECT_FLOAT_EQ(minU, 20.0f / 64);
  EXPECT_FLOAT_EQ(maxU, 40.0f / 64);
  EXPECT_FLOAT_EQ(maxV, 20.0f / 32);
  // The frame's own coordinates must be back to the full picture, showing that the narrowed area
  // was temporary.
  const platform::ImageFrame& f = image->frames[0];
  EXPECT_FLOAT_EQ(f.u0, 0);
  EXPECT_FLOAT_EQ(f.u1, 40.0f / 64);
  EXPECT_FLOAT_EQ(f.v1, 20.0f / 32);
  DrawImageArea(image, 0, 0, 0, 0, 5, 5, 3);  // a frame the image does not have: nothing
  DrawImageArea(nullptr, 0, 0, 0, 0, 5, 5, 0);
  // The frame that does not exist and the null image add no primitive, so the count stays at one.
  EXPECT_EQ(rec->Primitives().size(), 1u);
}

// Arguments are x, y, w, h, then two RGB colours, then a direction flag. Origin, scale and alpha
// are set first to show the gradient ignores them. Its corners sit at the raw (10, 20)..(40, 60)
// and alpha stays 255. Direction 0 puts red at the top and blue at the bottom. Direction 1 puts
// red on the left and blue on the right.
TEST_F(HelpersDrawing, GradientIgnoresTheTransformAndRunsTheAskedWay) {
  platform::SetOrigin(100, 100);
  platform::SetScale(3, 3);
  platform::SetAlpha(0.2f);
  rec->Clear();
  DrawGradient(10, 20, 30, 40, 255, 0, 0, 0, 0, 255, 0);
  DrawGradient(10, 20, 30, 40, 255, 0, 0, 0, 0, 255, 1);
  auto prims = rec->Primitives();
  ASSERT_EQ(prims.size(), 2u);
  struct Corner {
    float x, y;
    int r, b;
  };
  const Corner vertical[4] = {
      {10, 20, 255, 0}, {40, 20, 255, 0}, {40, 60, 0, 255}, {10, 60, 0, 255}};
  // Corners are in the order top-left, top-right, bottom-right, bottom-left, matching the recorded
  // vertex order.
  const Corner across[4] = {{10, 20, 255, 0}, {40, 20, 0, 255}, {40, 60, 0, 255}, {10, 60, 255, 0}};
  for (int i = 0; i < 4; ++i) {
    const auto& a = prims[0]->vertices[i];
    EXPECT_EQ(a.x, vertical[i].x);
    EXPECT_EQ(a.y, vertical[i].y);
    EXPECT_EQ(a.r, vertical[i].r);
    EXPECT_EQ(a.b, vertical[i].b);
    EXPECT_EQ(a.a, 255);
    const auto& b = prims[1]->vertices[i];
    EXPECT_EQ(b.r, across[i].r);
    EXPECT_EQ(b.b, across[i].b);
  }
}

}  // namespace
