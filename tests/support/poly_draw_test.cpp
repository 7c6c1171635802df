// Shape drawing through the recording backend: glow strips with pen lifts, position, colour and
// width; the debug view with its bounding circle and collision outline.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/gfx.h"
#include "platform/gfx_record.h"
#include "platform/numeric.h"
#include "support/poly/poly.h"

namespace {

class PolyDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rec_ = platform::InstallRecordingBackend();
    platform::TPixmap dot;
    dot.width = dot.height = 64;
    dot.rgba.assign(64 * 64 * 4, 255);
    iPoly::tpImg = platform::CreateImageFromPixmap(dot);
    iPoly::tp = 1;
    iPoly::freePoly = nullptr;
    rec_->Clear();
  }
  void TearDown() override {
    iPoly::tpImg = nullptr;
    iPoly::tp = 1;
    iPoly::freePoly = nullptr;
  }

  static iPolyPtr Shape(float x, float y, std::vector<std::pair<float, float>> points,
                        std::vector<int> pens) {
    iPolyPtr p = iPoly::Create();
    for (size_t i = 0; i < points.size(); ++i) {
      p->AddVertex(points[i].first, points[i].second, pens[i]);
    }
    p->SetPosition(x, y);
    return p;
  }

  // Centre line of a capped strip: the midpoints of vertices 2/3 (p1) and 4/5 (p2).
  static std::pair<float, float> End(const platform::GfxRecord& r, int k) {
    const auto& a = r.vertices[k];
    const auto& b = r.vertices[k + 1];
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
  }

  std::shared_ptr<platform::RecordingBackend> rec_;
};

TEST_F(PolyDrawTest, PenLiftsSplitTheOutlineIntoStrokes) {
  iPolyPtr p = Shape(100, 50, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {1, 1, 0, 1});
  p->width = 6;
  p->Draw();
  const auto prims = rec_->Primitives();
  ASSERT_EQ(prims.size(), 2u);
  const std::pair<float, float> expected[2][2] = {{{100, 50}, {110, 50}}, {{110, 60}, {100, 60}}};
  for (int s = 0; s < 2; ++s) {
    const platform::GfxRecord& r = *prims[s];
    EXPECT_EQ(r.primitive, platform::Primitive::kTriangleStrip);
    ASSERT_EQ(r.vertices.size(), 8u);
    EXPECT_EQ(r.image, iPoly::tpImg.get());
    EXPECT_EQ(End(r, 2), expected[s][0]) << s;
    EXPECT_EQ(End(r, 4), expected[s][1]) << s;
    // The strip is twice the glow width wide.
    EXPECT_FLOAT_EQ(std::hypot(r.vertices[2].x - r.vertices[3].x,
                               r.vertices[2].y - r.vertices[3].y),
                    12);
  }
}

TEST_F(PolyDrawTest, ShortOutlinesDrawNothing) {
  Shape(0, 0, {}, {})->Draw();
  Shape(0, 0, {{5, 5}}, {1})->Draw();
  EXPECT_TRUE(rec_->Primitives().empty());
}

TEST_F(PolyDrawTest, AlphaGoesInTheTopByteOfTheStripColour) {
  struct {
    float alpha;
    uint8_t a;
  } cases[] = {{0.5f, 0x7F}, {1, 0xFF}, {1.5f, 0xFF}, {0, 0}};
  for (const auto& c : cases) {
    rec_->Clear();
    iPolyPtr p = Shape(0, 0, {{0, 0}, {10, 0}}, {1, 1});
    p->color = 0xAA8801;
    p->alpha = c.alpha;
    p->Draw();
    ASSERT_EQ(rec_->Primitives().size(), 1u);
    for (const auto& v : rec_->Primitives()[0]->vertices) {
      EXPECT_EQ(v.a, c.a) << c.alpha;
      EXPECT_EQ(v.r, 0xAA);
      EXPECT_EQ(v.g, 0x88);
      EXPECT_EQ(v.b, 0x01);
    }
  }
}

TEST_F(PolyDrawTest, GlowDrawingLeavesTheDrawingStateAlone) {
  platform::SetBlend(platform::LIGHTBLEND);
  platform::SetColor(1, 2, 3);
  platform::SetAlpha(0.25f);
  Shape(0, 0, {{0, 0}, {10, 0}}, {1, 1})->Draw();
  ASSERT_EQ(rec_->Primitives().size(), 1u);
  EXPECT_EQ(rec_->Primitives()[0]->blend, platform::LIGHTBLEND);
  int r, g, b;
  platform::GetColor(r, g, b);
  EXPECT_EQ(r + g + b, 6);
  EXPECT_EQ(platform::GetAlpha(), 0.25f);
}

TEST_F(PolyDrawTest, DebugViewShowsBoundingCircleAndTheCollidingOutline) {
  platform::SetHandle(0, 0);
  platform::SetOrigin(0, 0);
  platform::SetTransform(0, 1, 1);
  iPoly::tp = 0;
  // Radius never computed: the circle is one point at the truncated position.
  iPolyPtr p = Shape(10.7f, 20.2f, {{0, 0}, {5, 0}, {5, 5}}, {1, 1, 0});
  p->AddCollisionVertex(0, 0);
  p->AddCollisionVertex(0, 5);
  p->Draw();
  const auto prims = rec_->Primitives();
  ASSERT_EQ(prims.size(), 8u + 2u);  // eight plots of the same point, one line and its last pixel
  for (int k = 0; k < 8; ++k) {
    const platform::GfxRecord& r = *prims[k];
    EXPECT_EQ(r.primitive, platform::Primitive::kPoints);
    EXPECT_EQ(r.vertices[0].x, 10);
    EXPECT_EQ(r.vertices[0].y, 20);
    EXPECT_EQ(r.state.colorR, 255);
    EXPECT_EQ(r.state.colorG, 255);
    EXPECT_EQ(r.state.colorB, 0);
    EXPECT_EQ(r.state.alpha, 0.7f);
  }
  // The collision outline, not the drawing one, in red at full alpha.
  const platform::GfxRecord& line = *prims[8];
  EXPECT_EQ(line.primitive, platform::Primitive::kLines);
  EXPECT_EQ(line.vertices[0].x, 10.7f);
  EXPECT_EQ(line.vertices[0].y, 20.2f);
  EXPECT_EQ(line.vertices[1].y, 25.2f);
  EXPECT_EQ(line.state.colorG, 20);
  EXPECT_EQ(line.state.alpha, 1);
  EXPECT_EQ(prims[9]->primitive, platform::Primitive::kPoints);  // the line's last pixel

  // Without a collision outline the drawing outline shows, pen lifts honoured.
  rec_->Clear();
  iPolyPtr q = Shape(0, 0, {{0, 0}, {5, 0}, {5, 5}}, {1, 1, 0});
  q->CalcRadius();
  q->Draw();
  int lines = 0;
  for (const auto* r : rec_->Primitives()) lines += r->primitive == platform::Primitive::kLines;
  EXPECT_EQ(lines, 1);
  int r, g, b;
  platform::GetColor(r, g, b);
  EXPECT_EQ(g, 20);
  EXPECT_EQ(platform::GetAlpha(), 1);
}

TEST_F(PolyDrawTest, CirclePlotsTheEightMirrorsInOrder) {
  platform::SetHandle(0, 0);
  platform::SetOrigin(0, 0);
  platform::SetTransform(0, 1, 1);
  iPoly::DrawCircle(100, 100, 3);
  // Midpoint steps for r = 3: (0, 3), then p = -2 < 0 -> (1, 3), p = 1 -> (2, 2).
  std::vector<std::pair<float, float>> expected;
  for (auto [x, y] : {std::pair{0, 3}, {1, 3}, {2, 2}}) {
    const int m[8][2] = {{x, y}, {-x, y}, {x, -y}, {-x, -y}, {y, x}, {-y, x}, {y, -x}, {-y, -x}};
    for (const auto& d : m) expected.emplace_back(100 + d[0], 100 + d[1]);
  }
  std::vector<std::pair<float, float>> got;
  for (const auto* r : rec_->Primitives()) got.emplace_back(r->vertices[0].x, r->vertices[0].y);
  EXPECT_EQ(got, expected);

  // A garbage radius (Int of an infinite one) plots its eight points and stops.
  rec_->Clear();
  iPoly::DrawCircle(0, 0, platform::Int(INFINITY));
  EXPECT_EQ(rec_->Primitives().size(), 8u);
}

}  // namespace
