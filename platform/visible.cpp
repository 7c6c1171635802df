// What of a textured primitive can show: see visible.h.
#include "platform/visible.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace platform {

namespace {

// Thresholds of the visible parts, in half levels: 2^(k/4), k = 0 .. kReachSteps - 1 (the
// last, 2^9.75 half levels, is beyond any texel).
constexpr int kReachSteps = 40;
const std::array<double, kReachSteps>& Thresholds() {
  static const std::array<double, kReachSteps> at = [] {
    std::array<double, kReachSteps> t{};
    for (int k = 0; k < kReachSteps; ++k) t[k] = std::exp2(k / 4.0);
    return t;
  }();
  return at;
}

// What a primitive may leave undrawn adds less than this, in half levels: one level. The glows'
// faint tails, which would add under a level, are a tenth of what a software renderer shades in
// the menu and on a level-10 field; cut at half a level they were drawn for no visible change.
constexpr double kUnseenHalfLevels = 2;

// What can show is bounded by a box (texels, y down). A polygon closer to a round glow would
// cover fewer pixels, but a software rasteriser shades each triangle in whole 4 x 4 blocks: the
// blocks along every extra triangle's edges are shaded twice, which costs more than the cut
// corners save for sprites of the sizes drawn here (measured on the menu and on a level-10
// field: both cheaper as boxes, though they cover more pixels).
constexpr int kDirections = 2;
constexpr int kDirection[kDirections][2] = {{1, 0}, {0, 1}};

// What can show at one threshold (see MeasureReach), by the least and greatest a X + b Y over
// it for each direction (a, b), X and Y in texels from the frame's top left corner.
struct Reach {
  double lo[kDirections] = {}, hi[kDirections] = {};
  bool empty = true;
};

// One frame's reaches. light[k]: what may add at least threshold k under additive blending at
// full gain (largest colour channel times alpha); alpha[k]: the same for alpha-based blends
// (alpha).
struct FrameReach {
  Reach light[kReachSteps], alpha[kReachSteps];
};

// The texels x0 .. x1 - 1, y0 .. y1 - 1 of a texture, as a key.
struct TexelRect {
  long x0, y0, x1, y1;
  bool operator<(const TexelRect& o) const {
    return std::tie(x0, y0, x1, y1) < std::tie(o.x0, o.y0, o.x1, o.y1);
  }
};

// Cells per texel along each axis, in which the frame is read: 4 (a quarter texel on a side)
// while the frame has at most kCellBudget cells, else as many as fit, at least 1 (the squares
// between texel centres; large pictures are few and seldom drawn faint).
constexpr long kMostCellsPerTexel = 4;
constexpr long kCellBudget = 1L << 17;

// A filtered sample at a point p (in texels) mixes the 2 x 2 texels from floor(p - 0.5), by
// weights linear in p between their centres; an unfiltered one takes the texel under p, which
// is among them. So across the square between four texel centres each channel is the bilinear
// blend of theirs, and across a smaller cell of that square it lies between the values at the
// cell's corners. The frame is read as such cells, each counting the largest colour channel and
// the largest alpha at its corners (the colour as the blend of each texel's largest channel,
// which is no less); near the texture's edge the texels are clamped to it, as the sampler does.
// The cells reach half a texel beyond the frame on each side: a sample at the frame's edge
// mixes in its neighbours.
FrameReach MeasureReach(const TImage& image, const TexelRect& rect) {
  const TPixmap& px = image.pixels;  // for the size; texels come through Texel()
  const long w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
  // The texels -1 .. w across and -1 .. h down: largest colour channel and alpha.
  const long tw = w + 2, th = h + 2;
  std::vector<float> texColour(static_cast<size_t>(tw * th)), texAlpha(texColour.size());
  for (long y = 0; y < th; ++y) {
    for (long x = 0; x < tw; ++x) {
      const long cx = std::clamp<long>(rect.x0 + x - 1, 0, px.width - 1);
      const long cy = std::clamp<long>(rect.y0 + y - 1, 0, px.height - 1);
      const std::array<uint8_t, 4> t = image.Texel(static_cast<int>(cx), static_cast<int>(cy));
      texColour[static_cast<size_t>(y * tw + x)] = std::max({t[0], t[1], t[2]});
      texAlpha[static_cast<size_t>(y * tw + x)] = t[3];
    }
  }
  long cellsPerTexel = kMostCellsPerTexel;
  while (cellsPerTexel > 1 && (w + 1) * (h + 1) * cellsPerTexel * cellsPerTexel > kCellBudget) {
    --cellsPerTexel;
  }
  // The corners of the cells: (gx, gy) at X = -0.5 + gx / cellsPerTexel (Y alike), from the
  // centre of texel -1 to that of texel w.
  const long gw = (w + 1) * cellsPerTexel + 1, gh = (h + 1) * cellsPerTexel + 1;
  std::vector<float> colour(static_cast<size_t>(gw * gh)), alpha(colour.size());
  const auto cellSide = 1.0f / static_cast<float>(cellsPerTexel);
  for (long gy = 0; gy < gh; ++gy) {
    const long ty = std::min(gy / cellsPerTexel, th - 2);
    const float fy = static_cast<float>(gy - ty * cellsPerTexel) * cellSide;
    for (long gx = 0; gx < gw; ++gx) {
      const long tx = std::min(gx / cellsPerTexel, tw - 2);
      const float fx = static_cast<float>(gx - tx * cellsPerTexel) * cellSide;
      auto blend = [&](const std::vector<float>& t) {
        const size_t i = static_cast<size_t>(ty * tw + tx);
        const float top = t[i] + (t[i + 1] - t[i]) * fx;
        const float bottom = t[i + tw] + (t[i + tw + 1] - t[i + tw]) * fx;
        return top + (bottom - top) * fy;
      };
      colour[static_cast<size_t>(gy * gw + gx)] = blend(texColour);
      alpha[static_cast<size_t>(gy * gw + gx)] = blend(texAlpha);
    }
  }
  // reached[kind][k]: the cells whose reach is at least threshold k but not k + 1.
  Reach reached[2][kReachSteps];
  const double side = cellSide;
  for (long cy = 0; cy + 1 < gh; ++cy) {
    for (long cx = 0; cx + 1 < gw; ++cx) {
      float c = 0, a = 0;
      for (long i : {cy * gw + cx, cy * gw + cx + 1, (cy + 1) * gw + cx, (cy + 1) * gw + cx + 1}) {
        c = std::max(c, colour[static_cast<size_t>(i)]);
        a = std::max(a, alpha[static_cast<size_t>(i)]);
      }
      // What the cell can add at full gain, in half levels: colour * alpha / 255 levels under
      // additive blending, alpha levels under alpha blending.
      const double reach[2] = {2.0 * c * a / 255, 2.0 * a};
      const double x0 = -0.5 + cx * side, y0 = -0.5 + cy * side;
      for (int kind = 0; kind < 2; ++kind) {
        int k = 0;
        while (k < kReachSteps && reach[kind] >= Thresholds()[k]) ++k;
        if (k == 0) continue;
        Reach& r = reached[kind][k - 1];
        for (int d = 0; d < kDirections; ++d) {
          const double da = kDirection[d][0], db = kDirection[d][1];
          const double at = da * x0 + db * y0;
          const double lo = at + (std::min(0.0, da) + std::min(0.0, db)) * side;
          const double hi = at + (std::max(0.0, da) + std::max(0.0, db)) * side;
          r.lo[d] = r.empty ? lo : std::min(r.lo[d], lo);
          r.hi[d] = r.empty ? hi : std::max(r.hi[d], hi);
        }
        r.empty = false;
      }
    }
  }
  // What reaches threshold k: the cells of k and of every higher threshold.
  FrameReach out;
  for (int kind = 0; kind < 2; ++kind) {
    Reach* to = kind == 0 ? out.light : out.alpha;
    Reach sum;
    for (int k = kReachSteps - 1; k >= 0; --k) {
      const Reach& r = reached[kind][k];
      if (!r.empty) {
        for (int d = 0; d < kDirections; ++d) {
          sum.lo[d] = sum.empty ? r.lo[d] : std::min(sum.lo[d], r.lo[d]);
          sum.hi[d] = sum.empty ? r.hi[d] : std::max(sum.hi[d], r.hi[d]);
        }
        sum.empty = false;
      }
      to[k] = sum;
    }
  }
  return out;
}

}  // namespace

// Per image, by texel rectangle: the atlas draws its many pictures through one frame whose
// coordinates it rewrites, so pictures are known by what they cover.
struct FrameReaches {
  static constexpr size_t kMaxKept = 512;  // beyond this, start again (odd rectangles)
  std::map<TexelRect, FrameReach> byRect;
};

namespace {

enum class Fit { kWhole, kCut, kNothing };

// What of the texels (x0, y0) to (x1, y1) of the image can change the picture when drawn with
// `blend` and vertex colours whose largest channel is at most `colour` and whose alpha is at
// most `alpha` (both 0..1). kCut sets `reach` to what can; kWhole when any texel may show
// (or the texels are not known: no image, an empty or odd rectangle); kNothing when none
// can.
Fit ReachOf(const TImage* image, long x0, long y0, long x1, long y1, int blend, float colour,
            float alpha, const Reach*& reach) {
  // Solid and shade blending show every texel.
  if (blend != LIGHTBLEND && blend != ALPHABLEND && blend != MASKBLEND) return Fit::kWhole;
  const float gain = blend == LIGHTBLEND ? colour * alpha : alpha;
  if (!(gain > 0)) return Fit::kNothing;
  if (image == nullptr) return Fit::kWhole;
  const TPixmap& px = image->pixels;
  if (!image->HasPicture() || x0 < 0 || y0 < 0 || x0 >= x1 || y0 >= y1 || x1 > px.width ||
      y1 > px.height) {
    return Fit::kWhole;
  }
  if (!image->reaches) image->reaches = std::make_shared<FrameReaches>();
  auto& kept = image->reaches->byRect;
  const TexelRect rect{x0, y0, x1, y1};
  auto at = kept.find(rect);
  if (at == kept.end()) {
    if (kept.size() >= FrameReaches::kMaxKept) kept.clear();
    at = kept.emplace(rect, MeasureReach(*image, rect)).first;
  }
  // The largest k with threshold k times gain at most kUnseenHalfLevels: outside reach k a texel
  // adds under threshold k half levels at full gain, so under one level at this gain.
  int k = 0;
  while (k + 1 < kReachSteps && Thresholds()[k + 1] * gain <= kUnseenHalfLevels) ++k;
  reach = &(blend == LIGHTBLEND ? at->second.light : at->second.alpha)[k];
  return reach->empty ? Fit::kNothing : Fit::kCut;
}

// The point (s, t) of the parallelogram q (corners in order around), q0 + (q1 - q0) s +
// (q3 - q0) t: position, texture coordinate and colour, as the rasteriser interpolates them
// across it; exactly the corners at 0 and 1.
GfxVertex At(const GfxVertex* q, double s, double t) {
  auto at = [s, t](float p0, float p1, float p3) {
    return static_cast<float>(p0 + (static_cast<double>(p1) - p0) * s +
                              (static_cast<double>(p3) - p0) * t);
  };
  auto at8 = [s, t](uint8_t p0, uint8_t p1, uint8_t p3) {
    if (p0 == p1 && p0 == p3) return p0;
    const double v = p0 + (static_cast<double>(p1) - p0) * s + (static_cast<double>(p3) - p0) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
  };
  GfxVertex out;
  out.x = at(q[0].x, q[1].x, q[3].x);
  out.y = at(q[0].y, q[1].y, q[3].y);
  out.u = at(q[0].u, q[1].u, q[3].u);
  out.v = at(q[0].v, q[1].v, q[3].v);
  out.r = at8(q[0].r, q[1].r, q[3].r);
  out.g = at8(q[0].g, q[1].g, q[3].g);
  out.b = at8(q[0].b, q[1].b, q[3].b);
  out.a = at8(q[0].a, q[1].a, q[3].a);
  return out;
}

// True when a, b, c, d (in order around) form a parallelogram, to a thousandth of a pixel per
// hundred pixels of size: across one, texture coordinates and colours are affine, so cutting
// it shows the same.
bool Parallelogram(const GfxVertex& a, const GfxVertex& b, const GfxVertex& c,
                   const GfxVertex& d) {
  const float size = std::abs(a.x - c.x) + std::abs(a.y - c.y) + std::abs(b.x - d.x) +
                     std::abs(b.y - d.y);
  const float slack = 1e-5f * size + 1e-4f;
  return std::abs(a.x + c.x - b.x - d.x) <= slack && std::abs(a.y + c.y - b.y - d.y) <= slack;
}

// The largest colour channel and the alpha of the vertices, 0..1.
void Gain(const GfxVertex* v, size_t n, float& colour, float& alpha) {
  int c = 0, a = 0;
  for (size_t i = 0; i < n; ++i) {
    c = std::max({c, int{v[i].r}, int{v[i].g}, int{v[i].b}});
    a = std::max(a, int{v[i].a});
  }
  colour = c / 255.0f;
  alpha = a / 255.0f;
}

// One axis of texture coordinates running from `from` (at 0) to `to` (at 1) over a texture
// `size` texels long: the whole texels it touches, and where along the run each texel lies.
struct Axis {
  float lo = 0, hi = 0;      // the run in texels
  long first = 0, last = 0;  // texels first .. last - 1
  bool reversed = false;
  // False for an empty run or one off the texture (then it is left whole).
  bool Set(float from, float to, int size) {
    reversed = to < from;
    lo = std::min(from, to) * size;
    hi = std::max(from, to) * size;
    first = static_cast<long>(std::floor(lo + 1e-3f));
    last = static_cast<long>(std::ceil(hi - 1e-3f));
    return lo < hi && first >= 0 && last <= size && first < last;
  }
  // At the fraction s of the run, the texel coordinate counted from texel `first` is
  // Start() + Slope() * s.
  double Start() const { return (reversed ? hi : lo) - static_cast<double>(first); }
  double Slope() const { return reversed ? static_cast<double>(lo) - hi : hi - lo; }
};

// What can show of a quad drawn as images and text are (gfx.cpp): corners 0 to 3 around,
// texture coordinates (u0, v0) (u1, v0) (u1, v1) (u0, v1), a parallelogram. On kCut, the box
// around what can show, as the fractions s0 .. s1 from corner 0 towards corner 1 and t0 .. t1
// from corner 0 towards corner 3.
Fit QuadBox(const GfxVertex* q, const TImage& image, int blend, float colour, float alpha,
            double box[4]) {
  Axis x, y;
  const Reach* reach = nullptr;
  if (!x.Set(q[0].u, q[1].u, image.pixels.width) || !y.Set(q[0].v, q[3].v, image.pixels.height)) {
    // Off the texture: only whether anything shows at all.
    const Fit fit = ReachOf(&image, 0, 0, 0, 0, blend, colour, alpha, reach);
    return fit == Fit::kNothing ? fit : Fit::kWhole;
  }
  const Fit fit =
      ReachOf(&image, x.first, y.first, x.last, y.last, blend, colour, alpha, reach);
  if (fit != Fit::kCut) return fit;
  // Along each axis the texel coordinate is Start() + Slope() * fraction: the fractions where
  // it lies within the reach, on the quad.
  const Axis* axes[2] = {&x, &y};
  for (int d = 0; d < 2; ++d) {
    const double start = axes[d]->Start(), slope = axes[d]->Slope();
    double from = (reach->lo[d] - start) / slope, to = (reach->hi[d] - start) / slope;
    if (to < from) std::swap(from, to);
    from = std::max(from, 0.0);
    to = std::min(to, 1.0);
    if (!(from < to)) return Fit::kNothing;
    box[2 * d] = from;
    box[2 * d + 1] = to;
  }
  return box[0] == 0 && box[1] == 1 && box[2] == 0 && box[3] == 1 ? Fit::kWhole : Fit::kCut;
}

// Appends the quad q (corners in order around) as two triangles.
void AddQuad(const GfxVertex* q, TriangleMesh& mesh) {
  const auto base = static_cast<uint32_t>(mesh.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), q, q + 4);
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
}

// Appends the strip's triangles, each wound as the strip's first.
void AddStrip(const GfxVertex* v, size_t n, TriangleMesh& mesh) {
  const auto base = static_cast<uint32_t>(mesh.vertices.size());
  mesh.vertices.insert(mesh.vertices.end(), v, v + n);
  for (uint32_t i = 0; i + 2 < n; ++i) {
    const bool odd = (i & 1) != 0;
    mesh.indices.push_back(base + i + (odd ? 1 : 0));
    mesh.indices.push_back(base + i + (odd ? 0 : 1));
    mesh.indices.push_back(base + i + 2);
  }
}

// Appends what can show of a parallelogram quad with straight texture coordinates (or of
// any quad, whole, when it is not one or has no texture).
void AddVisibleQuad(const GfxVertex* q, const TImage* image, int blend, TriangleMesh& mesh) {
  float colour, alpha;
  Gain(q, 4, colour, alpha);
  const bool straight = q[0].v == q[1].v && q[2].v == q[3].v && q[0].u == q[3].u &&
                        q[1].u == q[2].u && Parallelogram(q[0], q[1], q[2], q[3]);
  double box[4] = {0, 1, 0, 1};  // s0, s1, t0, t1
  Fit fit;
  if (image == nullptr || !straight) {
    const Reach* reach = nullptr;
    fit = ReachOf(image, 0, 0, 0, 0, blend, colour, alpha, reach);
  } else {
    fit = QuadBox(q, *image, blend, colour, alpha, box);
  }
  if (fit == Fit::kNothing) return;
  if (fit == Fit::kWhole) {
    AddQuad(q, mesh);
    return;
  }
  const GfxVertex cut[4] = {At(q, box[0], box[2]), At(q, box[1], box[2]), At(q, box[1], box[3]),
                            At(q, box[0], box[3])};
  AddQuad(cut, mesh);
}

// A strip drawn in pairs across, as glow lines are (glow.cpp): vertex 2i at v = va and 2i + 1
// at v = vb, both of a pair at one u. Each stretch between two pairs is a quad of its own,
// cut as quads are; a stretch that is not a parallelogram is drawn as the strip draws it.
void AddVisibleStrip(const GfxVertex* v, size_t n, const TImage* image, int blend,
                     TriangleMesh& mesh) {
  bool paired = image != nullptr && n >= 4 && n % 2 == 0 && v[0].v != v[1].v;
  for (size_t i = 0; paired && i < n; i += 2) {
    paired = v[i].v == v[0].v && v[i + 1].v == v[1].v && v[i].u == v[i + 1].u;
  }
  if (!paired) {
    float colour, alpha;
    Gain(v, n, colour, alpha);
    const Reach* reach = nullptr;
    if (ReachOf(image, 0, 0, 0, 0, blend, colour, alpha, reach) != Fit::kNothing) {
      AddStrip(v, n, mesh);
    }
    return;
  }
  for (size_t i = 0; i + 3 < n; i += 2) {
    const GfxVertex quad[4] = {v[i], v[i + 2], v[i + 3], v[i + 1]};
    if (Parallelogram(quad[0], quad[1], quad[2], quad[3])) {
      AddVisibleQuad(quad, image, blend, mesh);
    } else {
      AddStrip(v + i, 4, mesh);
    }
  }
}

bool g_trim = true;

}  // namespace

void SetTrimToVisible(bool on) { g_trim = on; }

void AddVisibleTriangles(Primitive primitive, const GfxVertex* vertices, size_t count,
                         const TImage* image, int blend, TriangleMesh& mesh) {
  switch (primitive) {
    case Primitive::kQuads:
      for (size_t q = 0; q + 3 < count; q += 4) {
        if (g_trim) {
          AddVisibleQuad(vertices + q, image, blend, mesh);
        } else {
          AddQuad(vertices + q, mesh);
        }
      }
      break;
    case Primitive::kTriangleStrip:
      if (count < 3) break;
      if (g_trim) {
        AddVisibleStrip(vertices, count, image, blend, mesh);
      } else {
        AddStrip(vertices, count, mesh);
      }
      break;
    default:  // points and lines are not triangles
      break;
  }
}

}  // namespace platform
