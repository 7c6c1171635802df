// Cutting primitives down to what can show: which part is kept for which blend and gain, that
// the cut keeps texture coordinates and positions in step, and what is left alone.
#include "platform/visible.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TriangleMesh Visible(const std::vector<GfxVertex>& v, Primitive p, const ImagePtr& image,
                     int blend) {
  TriangleMesh mesh;
  AddVisibleTriangles(p, v.data(), v.size(), image.get(), blend, mesh);
  return mesh;
}

// The box around a mesh's vertices, on screen and in the texture.
struct Bounds {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  float u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
};
Bounds BoundsOf(const TriangleMesh& mesh) {
  Bounds b;
  for (const GfxVertex& v : mesh.vertices) {
    b.x0 = std::min(b.x0, v.x), b.x1 = std::max(b.x1, v.x);
    b.y0 = std::min(b.y0, v.y), b.y1 = std::max(b.y1, v.y);
    b.u0 = std::min(b.u0, v.u), b.u1 = std::max(b.u1, v.u);
    b.v0 = std::min(b.v0, v.v), b.v1 = std::max(b.v1, v.v);
  }
  return b;
}

// Twice the signed area of the triangle a b c.
double Cross(const GfxVertex& a, const GfxVertex& b, double x, double y) {
  return (static_cast<double>(b.x) - a.x) * (y - a.y) -
         (static_cast<double>(b.y) - a.y) * (x - a.x);
}

double AreaOf(const TriangleMesh& mesh) {
  double area = 0;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const GfxVertex& c = mesh.vertices[mesh.indices[i + 2]];
    area += std::abs(Cross(mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]], c.x,
                           c.y)) /
            2;
  }
  return area;
}

bool Covers(const TriangleMesh& mesh, double x, double y) {
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const GfxVertex& a = mesh.vertices[mesh.indices[i]];
    const GfxVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const GfxVertex& c = mesh.vertices[mesh.indices[i + 2]];
    const double ab = Cross(a, b, x, y), bc = Cross(b, c, x, y), ca = Cross(c, a, x, y);
    if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0)) return true;
  }
  return false;
}

TEST(Visible, QuadIsCutToTheTexelsThatShowWithHalfATexelForFiltering) {
  ImagePtr spot = Spot(255);
  const TriangleMesh mesh = Visible(Quad(100, 200), Primitive::kQuads, spot, LIGHTBLEND);
  // A box: its corners hold texels that show.
  ASSERT_EQ(mesh.vertices.size(), 4u);
  ASSERT_EQ(mesh.indices.size(), 6u);
  const Bounds b = BoundsOf(mesh);
  // Texels 6 .. 9 (5.5 to 10.5 with the filter's reach) of 16, 10 pixels a texel.
  EXPECT_FLOAT_EQ(b.x0, 155);
  EXPECT_FLOAT_EQ(b.x1, 205);
  EXPECT_FLOAT_EQ(b.y0, 235);
  EXPECT_FLOAT_EQ(b.y1, 325);
  EXPECT_FLOAT_EQ(b.u0, 5.5f / 16);
  EXPECT_FLOAT_EQ(b.u1, 10.5f / 16);
  EXPECT_FLOAT_EQ(b.v0, 3.5f / 16);
  EXPECT_FLOAT_EQ(b.v1, 12.5f / 16);
}

TEST(Visible, TurnedQuadKeepsPositionsAndTextureInStep) {
  // The same quad turned by 30 degrees about its first corner: every kept corner must lie
  // where the original mapping puts its texture coordinate.
  ImagePtr spot = Spot(255);
  const float c = std::cos(0.5235988f), s = std::sin(0.5235988f);
  auto at = [&](float u, float v) {
    return V(10 + 160 * (u * c - v * s), 20 + 160 * (u * s + v * c), u, v);
  };
  const TriangleMesh mesh =
      Visible({at(0, 0), at(1, 0), at(1, 1), at(0, 1)}, Primitive::kQuads, spot, ALPHABLEND);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  for (const GfxVertex& v : mesh.vertices) {
    const GfxVertex want = at(v.u, v.v);
    EXPECT_NEAR(v.x, want.x, 1e-3);
    EXPECT_NEAR(v.y, want.y, 1e-3);
  }
  EXPECT_FLOAT_EQ(BoundsOf(mesh).u0, 5.5f / 16);
}

// A white 64 x 64 glow whose alpha falls off to nothing 24 texels from its centre.
TPixmap RoundGlow() {
  TPixmap p;
  p.width = p.height = 64;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32) / 24;
      const double a = d >= 1 ? 0 : (1 - d) * (1 - d);
      p.rgba.insert(p.rgba.end(), {255, 255, 255, static_cast<uint8_t>(std::lround(255 * a))});
    }
  }
  return p;
}

// The alpha a filtered sample takes at (u, v) texels, as the sampler blends the four texels
// around it.
double Filtered(const TPixmap& p, double u, double v) {
  const double x = u - 0.5, y = v - 0.5;
  const int tx = static_cast<int>(std::floor(x)), ty = static_cast<int>(std::floor(y));
  auto at = [&p](int i, int j) {
    i = std::clamp(i, 0, p.width - 1), j = std::clamp(j, 0, p.height - 1);
    return static_cast<double>(p.rgba[(static_cast<size_t>(j) * p.width + i) * 4 + 3]);
  };
  const double fx = x - tx, fy = y - ty;
  const double top = at(tx, ty) + (at(tx + 1, ty) - at(tx, ty)) * fx;
  const double bottom = at(tx, ty + 1) + (at(tx + 1, ty + 1) - at(tx, ty + 1)) * fx;
  return top + (bottom - top) * fy;
}

TEST(Visible, RoundGlowIsDrawnAsTheBoxAroundWhatShows) {
  const TPixmap pixels = RoundGlow();
  ImagePtr glow = CreateImageFromPixmap(pixels);
  for (uint8_t alpha : {255, 40}) {
    SCOPED_TRACE(int{alpha});
    // Drawn 128 pixels across at (0, 0), turned by nothing: 2 pixels a texel.
    std::vector<GfxVertex> q = {V(0, 0, 0, 0, 255, alpha), V(128, 0, 1, 0, 255, alpha),
                                V(128, 128, 1, 1, 255, alpha), V(0, 128, 0, 1, 255, alpha)};
    const TriangleMesh mesh = Visible(q, Primitive::kQuads, glow, LIGHTBLEND);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_LT(AreaOf(mesh), 0.7 * 128 * 128);
    // Every point where the sprite adds a level or more is covered; the texture follows the
    // position.
    int shown = 0;
    for (double y = 0.25; y < 128; y += 0.5) {
      for (double x = 0.25; x < 128; x += 0.5) {
        const double adds = Filtered(pixels, x / 2, y / 2) * alpha / 255;
        if (adds < 1) continue;
        ++shown;
        ASSERT_TRUE(Covers(mesh, x, y)) << x << ", " << y << " adds " << adds;
      }
    }
    EXPECT_GT(shown, 1000);
    for (const GfxVertex& v : mesh.vertices) {
      EXPECT_NEAR(v.u * 128, v.x, 1e-3);
      EXPECT_NEAR(v.v * 128, v.y, 1e-3);
    }
  }
}

TEST(Visible, BlendAndGainDecideWhatIsKept) {
  const struct {
    const char* name;
    int blend;
    uint8_t grey, alpha, texelAlpha;
    bool kept, whole;
  } cases[] = {
      {"solid shows every texel", SOLIDBLEND, 255, 255, 255, true, true},
      {"shade shows every texel", SHADEBLEND, 255, 255, 255, true, true},
      {"additive", LIGHTBLEND, 255, 255, 255, true, false},
      {"additive black adds nothing", LIGHTBLEND, 0, 255, 255, false, false},
      {"additive transparent adds nothing", LIGHTBLEND, 255, 0, 255, false, false},
      {"alpha black still darkens", ALPHABLEND, 0, 255, 255, true, false},
      {"alpha transparent", ALPHABLEND, 255, 0, 255, false, false},
      {"mask transparent", MASKBLEND, 255, 0, 255, false, false},
      // A texel alpha of 1 adds under a level at any vertex alpha under full.
      {"faint texels at low gain", LIGHTBLEND, 255, 60, 1, false, false},
      {"faint texels at full gain", LIGHTBLEND, 255, 255, 1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImagePtr spot = Spot(c.texelAlpha);
    const TriangleMesh mesh =
        Visible(Quad(0, 0, c.grey, c.alpha), Primitive::kQuads, spot, c.blend);
    ASSERT_EQ(mesh.indices.empty(), !c.kept);
    if (!c.kept) continue;
    const Bounds b = BoundsOf(mesh);
    EXPECT_EQ(b.x0 == 0 && b.x1 == 160, c.whole);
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
    const TriangleMesh mesh = Visible(Quad(0, 0, 255, alpha), Primitive::kQuads, ramp, LIGHTBLEND);
    ASSERT_FALSE(mesh.indices.empty()) << int{alpha};
    const Bounds b = BoundsOf(mesh);
    EXPECT_LT(b.x1 - b.x0, lastWidth) << int{alpha};
    lastWidth = b.x1 - b.x0;
  }
}

TEST(Visible, QuadsThatCannotShowAreDroppedAndTheRestKeptInOrder) {
  ImagePtr spot = Spot(255);
  std::vector<GfxVertex> q;
  for (uint8_t a : {255, 0, 128}) {
    const std::vector<GfxVertex> one = Quad(a, 0, 255, a);
    q.insert(q.end(), one.begin(), one.end());
  }
  const TriangleMesh mesh = Visible(q, Primitive::kQuads, spot, ALPHABLEND);
  ASSERT_EQ(mesh.vertices.size(), 8u);
  ASSERT_EQ(mesh.indices.size(), 12u);
  EXPECT_EQ(mesh.vertices[0].a, 255);
  EXPECT_EQ(mesh.vertices[4].a, 128);
  for (size_t i = 6; i < 12; ++i) EXPECT_GE(mesh.indices[i], 4u);
}

TEST(Visible, FramesOfAnAtlasAreCutWithinTheirOwnTexels) {
  // The right half of the texture as the frame: texels 8 .. 15, of which 8 and 9 show.
  ImagePtr spot = Spot(255);
  const TriangleMesh mesh =
      Visible({V(0, 0, 0.5f, 0), V(80, 0, 1, 0), V(80, 160, 1, 1), V(0, 160, 0.5f, 1)},
              Primitive::kQuads, spot, LIGHTBLEND);
  const Bounds b = BoundsOf(mesh);
  EXPECT_FLOAT_EQ(b.x0, 0);
  EXPECT_FLOAT_EQ(b.x1, 25);  // to texel 10.5
  EXPECT_FLOAT_EQ(b.u1, 10.5f / 16);
}

TEST(Visible, GlowStripIsCutAcrossAndItsEndsPulledIn) {
  // A capped strip as the glow-line pack draws it, along x from 100 to 300, half width 80:
  // caps from u 1 to about one half, rows from v 0 (y 120) to v 1 (y 280).
  ImagePtr spot = Spot(255);
  const TriangleMesh mesh = Visible(
      {V(20, 120, 1, 0), V(20, 280, 1, 1), V(100, 120, 0.4985f, 0), V(100, 280, 0.4985f, 1),
       V(300, 120, 0.5015f, 0), V(300, 280, 0.5015f, 1), V(380, 120, 1, 0), V(380, 280, 1, 1)},
      Primitive::kTriangleStrip, spot, LIGHTBLEND);
  const Bounds b = BoundsOf(mesh);
  // Rows 3.5 .. 12.5 of 16 across: y 120 + 160 * 3.5 / 16 = 155 to 245.
  EXPECT_FLOAT_EQ(b.y0, 155);
  EXPECT_FLOAT_EQ(b.y1, 245);
  // Columns up to 10.5 of 16 show: each cap keeps (0.65625 - u0) / (1 - u0) of its length.
  EXPECT_NEAR(b.x0, 100 - 80 * (0.65625 - 0.4985) / (1 - 0.4985), 1e-3);
  EXPECT_NEAR(b.x1, 300 + 80 * (0.65625 - 0.5015) / (1 - 0.5015), 1e-3);
  EXPECT_FLOAT_EQ(b.u1, 0.65625f);
  // Nothing between: the line itself stays whole along its length, the caps' kept parts on it.
  EXPECT_NEAR(AreaOf(mesh), (b.x1 - b.x0) * 90, 1);

  // Not a parallelogram: left whole, as the strip's two triangles.
  const std::vector<GfxVertex> bent = {V(0, 0, 0, 0), V(0, 100, 0, 1), V(100, 30, 1, 0),
                                       V(100, 90, 1, 1)};
  const TriangleMesh whole = Visible(bent, Primitive::kTriangleStrip, spot, LIGHTBLEND);
  ASSERT_EQ(whole.vertices.size(), 4u);
  ASSERT_EQ(whole.indices.size(), 6u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(whole.vertices[i].x, bent[i].x);
    EXPECT_FLOAT_EQ(whole.vertices[i].y, bent[i].y);
  }
}

TEST(Visible, PlainColourIsKeptUnlessItAddsNothingAndLinesAreNoTriangles) {
  const TriangleMesh plain = Visible(Quad(0, 0, 255, 255), Primitive::kQuads, nullptr, ALPHABLEND);
  ASSERT_EQ(plain.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(BoundsOf(plain).x1, 160);
  EXPECT_TRUE(Visible(Quad(0, 0, 0, 255), Primitive::kQuads, nullptr, LIGHTBLEND).indices.empty());
  EXPECT_TRUE(Visible({V(0, 0, 0, 0), V(10, 10, 0, 0)}, Primitive::kLines, nullptr, LIGHTBLEND)
                  .vertices.empty());
}

}  // namespace
}  // namespace platform
