// What of a textured primitive can show: see visible.h.
#include "platform/visible.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace platform {

namespace {

// Thresholds of the visible parts, in half levels: 2^(k/4), k = 0 .. kReachSteps - 1 (the
// last, 2^9.75 half levels, is beyond any texel).
constexpr int kReachSteps = 40;
const double* Thresholds() {
  static const double* const at = [] {
    static double t[kReachSteps];
    for (int k = 0; k < kReachSteps; ++k) t[k] = std::exp2(k / 4.0);
    return t;
  }();
  return at;
}

struct Box {
  float l = 0, t = 0, r = 1, b = 1;
  bool empty = false;
};

// One frame's boxes. light[k]: the box of the texels that may add at least threshold k
// under additive blending at full gain (largest colour channel times alpha); alpha[k]: the
// same for alpha-based blends (alpha).
struct FrameReach {
  Box light[kReachSteps], alpha[kReachSteps];
};

// The texels x0 .. x1 - 1, y0 .. y1 - 1 of a texture, as a key.
struct TexelRect {
  long x0, y0, x1, y1;
  bool operator<(const TexelRect& o) const {
    return std::tie(x0, y0, x1, y1) < std::tie(o.x0, o.y0, o.x1, o.y1);
  }
};

// A filtered sample at a point p (in texels) mixes the 2 x 2 texels from floor(p - 0.5); an
// unfiltered one takes the texel under p, which is among them. So the frame is read as blocks
// of 2 x 2 texels (the block at (bx, by) serves the points from (bx + 0.5, by + 0.5), one texel
// on each side), each counting its largest colour and largest alpha; near the texture's edge
// the texels are clamped to it, as the sampler does. The blocks reach one texel beyond the
// frame on each side: a sample at the frame's edge mixes in its neighbours.
FrameReach MeasureReach(const TImage& image, const TexelRect& rect) {
  FrameReach out;
  const TPixmap& px = image.pixels;
  const long w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
  long lo[2][kReachSteps][2], hi[2][kReachSteps][2];  // [light/alpha][k][x/y], in blocks
  for (auto& kind : lo) for (auto& k : kind) k[0] = k[1] = w + h;
  for (auto& kind : hi) for (auto& k : kind) k[0] = k[1] = -2;
  auto texel = [&px](long x, long y) {
    x = std::clamp<long>(x, 0, px.width - 1);
    y = std::clamp<long>(y, 0, px.height - 1);
    return &px.rgba[(static_cast<size_t>(y) * px.width + x) * 4];
  };
  for (long by = -1; by < h; ++by) {
    for (long bx = -1; bx < w; ++bx) {
      int colour = 0, alpha = 0;
      for (long ty = by; ty <= by + 1; ++ty) {
        for (long tx = bx; tx <= bx + 1; ++tx) {
          const uint8_t* t = texel(rect.x0 + tx, rect.y0 + ty);
          colour = std::max({colour, int{t[0]}, int{t[1]}, int{t[2]}});
          alpha = std::max(alpha, int{t[3]});
        }
      }
      // What the block can add at full gain, in half levels: colour * alpha / 255 levels under
      // additive blending, alpha levels under alpha blending.
      const double reach[2] = {2.0 * colour * alpha / 255, 2.0 * alpha};
      for (int kind = 0; kind < 2; ++kind) {
        for (int k = 0; k < kReachSteps && reach[kind] >= Thresholds()[k]; ++k) {
          lo[kind][k][0] = std::min(lo[kind][k][0], bx);
          hi[kind][k][0] = std::max(hi[kind][k][0], bx);
          lo[kind][k][1] = std::min(lo[kind][k][1], by);
          hi[kind][k][1] = std::max(hi[kind][k][1], by);
        }
      }
    }
  }
  for (int kind = 0; kind < 2; ++kind) {
    for (int k = 0; k < kReachSteps; ++k) {
      Box& box = (kind == 0 ? out.light : out.alpha)[k];
      if (hi[kind][k][0] < -1) {
        box.empty = true;
        continue;
      }
      box.l = static_cast<float>(std::max(0.0, lo[kind][k][0] + 0.5) / w);
      box.t = static_cast<float>(std::max(0.0, lo[kind][k][1] + 0.5) / h);
      box.r = static_cast<float>(std::min<double>(w, hi[kind][k][0] + 1.5) / w);
      box.b = static_cast<float>(std::min<double>(h, hi[kind][k][1] + 1.5) / h);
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

bool VisibleTexels(const TImage& image, long x0, long y0, long x1, long y1, int blend,
                   float colour, float alpha, float part[4]) {
  part[0] = part[1] = 0;
  part[2] = part[3] = 1;
  // Solid and shade blending show every texel.
  if (blend != LIGHTBLEND && blend != ALPHABLEND && blend != MASKBLEND) return true;
  const float gain = blend == LIGHTBLEND ? colour * alpha : alpha;
  if (!(gain > 0)) return false;
  const TPixmap& px = image.pixels;
  if (px.rgba.size() != static_cast<size_t>(px.width) * px.height * 4 || x0 < 0 || y0 < 0 ||
      x0 >= x1 || y0 >= y1 || x1 > px.width || y1 > px.height) {
    return true;
  }
  if (!image.reaches) image.reaches = std::make_shared<FrameReaches>();
  auto& kept = image.reaches->byRect;
  const TexelRect rect{x0, y0, x1, y1};
  auto at = kept.find(rect);
  if (at == kept.end()) {
    if (kept.size() >= FrameReaches::kMaxKept) kept.clear();
    at = kept.emplace(rect, MeasureReach(image, rect)).first;
  }
  // The largest k with threshold k times gain at most 1: outside box k a texel adds under
  // threshold k half levels at full gain, so under half a level at this gain.
  int k = 0;
  while (k + 1 < kReachSteps && Thresholds()[k + 1] * gain <= 1) ++k;
  const Box& box = (blend == LIGHTBLEND ? at->second.light : at->second.alpha)[k];
  if (box.empty) return false;
  part[0] = box.l;
  part[1] = box.t;
  part[2] = box.r;
  part[3] = box.b;
  return true;
}

namespace {

// Vertex a moved towards b by t (0..1): position, texture coordinate and colour, as the
// rasteriser would interpolate them across a parallelogram; exactly a at 0 and b at 1.
GfxVertex Mix(const GfxVertex& a, const GfxVertex& b, float t) {
  if (t <= 0) return a;
  if (t >= 1) return b;
  auto mix = [t](float p, float q) { return p + (q - p) * t; };
  auto mix8 = [t](uint8_t p, uint8_t q) {
    return static_cast<uint8_t>(std::lround(p + (static_cast<float>(q) - p) * t));
  };
  GfxVertex out;
  out.x = mix(a.x, b.x);
  out.y = mix(a.y, b.y);
  out.u = mix(a.u, b.u);
  out.v = mix(a.v, b.v);
  out.r = mix8(a.r, b.r);
  out.g = mix8(a.g, b.g);
  out.b = mix8(a.b, b.b);
  out.a = mix8(a.a, b.a);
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
// `size` texels long: the whole texels it touches, and the visible part of those as a span of
// the run.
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
  // The texels' part [p0, p1] as the span [s0, s1] of the run.
  void Span(float p0, float p1, float& s0, float& s1) const {
    auto run = [this](float p) {
      return std::clamp((first + p * (last - first) - lo) / (hi - lo), 0.0f, 1.0f);
    };
    s0 = reversed ? 1 - run(p1) : run(p0);
    s1 = reversed ? 1 - run(p0) : run(p1);
  }
};

enum class Fit { kWhole, kCut, kNothing };

// The visible spans of a primitive whose texture coordinates run from (u0, v0) to (u1, v1).
Fit Spans(const TImage& image, float u0, float v0, float u1, float v1, int blend, float colour,
          float alpha, float s[2], float t[2]) {
  s[0] = t[0] = 0;
  s[1] = t[1] = 1;
  Axis x, y;
  if (!x.Set(u0, u1, image.pixels.width) || !y.Set(v0, v1, image.pixels.height)) {
    float part[4];  // off the texture: only whether anything shows at all
    return VisibleTexels(image, 0, 0, 0, 0, blend, colour, alpha, part) ? Fit::kWhole
                                                                       : Fit::kNothing;
  }
  float part[4];
  if (!VisibleTexels(image, x.first, y.first, x.last, y.last, blend, colour, alpha, part)) {
    return Fit::kNothing;
  }
  x.Span(part[0], part[2], s[0], s[1]);
  y.Span(part[1], part[3], t[0], t[1]);
  return s[0] == 0 && s[1] == 1 && t[0] == 0 && t[1] == 1 ? Fit::kWhole : Fit::kCut;
}

// A quad drawn as images and text are (gfx.cpp): corners 0 to 3 around, texture coordinates
// (u0, v0) (u1, v0) (u1, v1) (u0, v1). False when it cannot show.
bool TrimQuad(GfxVertex* q, const TImage* image, int blend) {
  float colour, alpha;
  Gain(q, 4, colour, alpha);
  const bool straight = q[0].v == q[1].v && q[2].v == q[3].v && q[0].u == q[3].u &&
                        q[1].u == q[2].u && Parallelogram(q[0], q[1], q[2], q[3]);
  float s[2], t[2];
  Fit fit;
  if (image == nullptr || !straight) {
    float part[4];
    const TImage plain;  // no pixels: only the gain counts
    fit = VisibleTexels(image ? *image : plain, 0, 0, 0, 0, blend, colour, alpha, part)
              ? Fit::kWhole
              : Fit::kNothing;
  } else {
    fit = Spans(*image, q[0].u, q[0].v, q[2].u, q[2].v, blend, colour, alpha, s, t);
  }
  if (fit != Fit::kCut) return fit == Fit::kWhole;
  // Corner (s, t) of the parallelogram: q0 + (q1 - q0) s + (q3 - q0) t.
  auto at = [&q](float si, float ti) {
    GfxVertex top = Mix(q[0], q[1], si), bottom = Mix(q[3], q[2], si);
    return Mix(top, bottom, ti);
  };
  const GfxVertex cut[4] = {at(s[0], t[0]), at(s[1], t[0]), at(s[1], t[1]), at(s[0], t[1])};
  std::copy(cut, cut + 4, q);
  return true;
}

// A strip drawn in pairs across, as glow lines are (glow.cpp): vertex 2i at v = va and 2i + 1
// at v = vb, both of a pair at one u, every four consecutive vertices a parallelogram. Cut
// across to the visible rows, and its first and last pairs moved in along it to the visible
// columns. False when it cannot show.
bool TrimStrip(GfxVertex* v, size_t n, const TImage* image, int blend) {
  float colour, alpha;
  Gain(v, n, colour, alpha);
  bool paired = image != nullptr && n >= 4 && n % 2 == 0 && v[0].v != v[1].v;
  float uMin = v[0].u, uMax = v[0].u;
  for (size_t i = 0; paired && i < n; i += 2) {
    paired = v[i].v == v[0].v && v[i + 1].v == v[1].v && v[i].u == v[i + 1].u &&
             (i + 3 >= n || Parallelogram(v[i], v[i + 2], v[i + 3], v[i + 1]));
    uMin = std::min(uMin, v[i].u);
    uMax = std::max(uMax, v[i].u);
  }
  if (!paired) {
    float part[4];
    const TImage plain;
    return VisibleTexels(image ? *image : plain, 0, 0, 0, 0, blend, colour, alpha, part);
  }
  float s[2], t[2];
  const Fit fit = Spans(*image, uMin, v[0].v, uMax, v[1].v, blend, colour, alpha, s, t);
  if (fit != Fit::kCut) return fit == Fit::kWhole;
  for (size_t i = 0; i < n; i += 2) {
    const GfxVertex a = v[i], b = v[i + 1];
    v[i] = Mix(a, b, t[0]);
    v[i + 1] = Mix(a, b, t[1]);
  }
  // The end pairs, towards their neighbours, as far as the columns beyond the visible span.
  const float uLo = uMin + (uMax - uMin) * s[0], uHi = uMin + (uMax - uMin) * s[1];
  auto pullIn = [&](size_t end, size_t next) {
    const float u = v[end].u, w = v[next].u;
    const float target = std::clamp(u, uLo, uHi);
    if (u == target || u == w) return;
    const float k = std::clamp((u - target) / (u - w), 0.0f, 1.0f);
    v[end] = Mix(v[end], v[next], k);
    v[end + 1] = Mix(v[end + 1], v[next + 1], k);
  };
  pullIn(0, 2);
  pullIn(n - 2, n - 4);
  return true;
}

}  // namespace

namespace {
bool g_trim = true;
}  // namespace

void SetTrimToVisible(bool on) { g_trim = on; }

size_t TrimToVisible(Primitive primitive, GfxVertex* vertices, size_t count, const TImage* image,
                     int blend) {
  if (!g_trim) return count;
  switch (primitive) {
    case Primitive::kQuads: {
      size_t kept = 0;
      for (size_t q = 0; q + 3 < count; q += 4) {
        GfxVertex quad[4] = {vertices[q], vertices[q + 1], vertices[q + 2], vertices[q + 3]};
        if (!TrimQuad(quad, image, blend)) continue;
        std::copy(quad, quad + 4, vertices + kept);
        kept += 4;
      }
      return kept;
    }
    case Primitive::kTriangleStrip:
      return TrimStrip(vertices, count, image, blend) ? count : 0;
    default:  // points and lines: every pixel shows
      return count;
  }
}

}  // namespace platform
