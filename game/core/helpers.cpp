/*
 * Geometry tests take 64-bit sums and the colour code works on unsigned bits, so extreme inputs
 * neither overflow nor sign-extend. DrawImageArea narrows a frame's texture coordinates to a
 * sub-rectangle for one draw, then restores them. DrawGradient skips the image calls and hands one
 * coloured quad, with the current blend, viewport and line width, to the render backend.
 */
#include "game/core/helpers.h"

#include <cmath>

#include "platform/gfx_backend.h"
#include "platform/numeric.h"

float Limit(float v, float lo, float hi) {
  float m = v <= hi ? v : hi;
  return m >= lo ? m : lo;
}

// The sums are taken in 64 bits so that no rectangle or radius overflows.
int PointInRect(int px, int py, int rx, int ry, int rw, int rh) {
  return px > rx && px < int64_t{rx} + rw && py > ry && py < int64_t{ry} + rh;
}

int CircleOverlap(float x1, float y1, int r1, float x2, float y2, int r2) {
  float dx = x1 - x2, dy = y1 - y2;
  // The reach is squared as a double, so radii near the int limit still compare correctly.
  const double reach = static_cast<double>(int64_t{r1} + r2);
  // With dx 3, dy 4 and radii 2 + 3, 25 < 25 is false, so touching circles do not overlap.
  return platform::Int(dx * dx + dy * dy) < reach * reach;
}

int RectsIntersect(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2) {
  return x1 < int64_t{x2} + w2 && y1 < int64_t{y2} + h2 && int64_t{x1} + w1 > x2 &&
         int64_t{y1} + h1 > y2;
}

float Between(float v, float lo, float hi) { return lo <= v && v <= hi ? 1.0f : 0.0f; }

int WithIn(float v, float lo, float hi) { return lo < v && v < hi; }

float Round(float v, float step) {
  step = std::fabs(step);
  float s = v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
  v = std::fabs(v);
  float r = std::fmod(v, step);
  // Round(7, 5): r 2 is under 2.5, giving 5. Round(-7.5, 5): r 2.5 rounds up to 10, and the sign
  // then gives -10.
  if (r >= 0.5f * step) return (v - r + step) * s;
  return (v - r) * s;
}

// FRound(7.9, 2): Int(3.95) is 3, giving 6.
float FRound(float v, float step) { return static_cast<float>(platform::Int(v / step)) * step; }

float Wrap(float v, float lo, float hi) {
  // Wrap(370, 0, 360) gives 10; Wrap(-10, 0, 360) gives 350.
  if (v > hi) return lo + std::fmod(v, hi);
  if (v < lo) return hi - std::fabs(lo - v);
  return v;
}

std::array<int, 4> FromARGB(int argb) {
  // Shifting the unsigned copy keeps alpha from sign-extending: -1 gives [255, 255, 255, 255].
  uint32_t u = static_cast<uint32_t>(argb);
  return {static_cast<int>(u >> 24), static_cast<int>((u >> 16) & 255),
          static_cast<int>((u >> 8) & 255), static_cast<int>(u & 255)};
}

int ToARGB(const std::array<int, 4>& c) {
  uint32_t u = (static_cast<uint32_t>(c[0]) << 24) | (static_cast<uint32_t>(c[1]) << 16) |
               (static_cast<uint32_t>(c[2]) << 8) | static_cast<uint32_t>(c[3]);
  return static_cast<int>(u);
}

int ClampChannel(int v) { return platform::Int(Limit(static_cast<float>(v), 0, 255)); }

int AdjARGB(int argb, int da, int dr, int dg, int db) {
  std::array<int, 4> c = FromARGB(argb);
  const int delta[4] = {da, dr, dg, db};
  for (int i = 0; i < 4; ++i) c[i] = ClampChannel(c[i] + delta[i]);
  return ToARGB(c);
}

namespace {
int PowerOfTwoAtLeast(int n) {
  int p = 1;
  while (p < n && p < (1 << 30)) p <<= 1;
  return p;
}
}  // namespace

void DrawImageArea(const platform::ImagePtr& image, float x, float y, float sx, float sy, float sw,
                   float sh, int frame) {
  // A null image or an out-of-range frame draws nothing.
  if (!image || frame < 0 || frame >= static_cast<int>(image->frames.size())) return;
  const float width = static_cast<float>(image->width);
  const float height = static_cast<float>(image->height);
  // Texture coordinates are fractions of the power-of-two sizes: a 300 x 200 image uses 512 x 256.
  const float tw = static_cast<float>(PowerOfTwoAtLeast(image->width));
  const float th = static_cast<float>(PowerOfTwoAtLeast(image->height));
  float ex = sx + sw, ey = sy + sh;
  float qw = sw, qh = sh;  // the quad's size; it runs from minus the image handle
  // With width 300, sx 100 and sw 250, the edge 350 is cut to 300 and the quad narrows to 200
  // pixels.
  if (ex > width) {
    qw = sw - (ex - width);
    ex = width;
  }
  if (ey > height) {
    qh = sh - (ey - height);
    ey = height;
  }
  platform::ImageFrame& f = image->frames[frame];
  f = platform::ImageFrame{sx / tw, sy / th, ex / tw, ey / th};
  platform::DrawImageRect(image, x, y, qw, qh, frame);
  // Restoring the whole-image coordinates lets later draws of the frame show all of it.
  f = platform::ImageFrame{0, 0, width / tw, height / th};
}

void DrawGradient(float x, float y, float w, float h, int r1, int g1, int b1, int r2, int g2,
                  int b2, int horizontal) {
  using namespace platform;
  RenderBackend* backend = CurrentRenderBackend();
  if (!backend || !GraphicsOpen()) return;
  DrawState state;  // the blend, viewport and line width in force decide how the quad lands
  state.blend = GetBlend();
  GetViewport(state.viewportX, state.viewportY, state.viewportW, state.viewportH);
  state.lineWidth = GetLineWidth();
  auto vertex = [](float vx, float vy, int r, int g, int b) {
    GfxVertex v;
    v.x = vx;
    v.y = vy;
    v.r = static_cast<uint8_t>(ClampChannel(r));
    v.g = static_cast<uint8_t>(ClampChannel(g));
    v.b = static_cast<uint8_t>(ClampChannel(b));
    v.a = 255;
    return v;
  };
  const bool across = horizontal != 0;
  // Corners run top-left, top-right, bottom-right, bottom-left. Only the top-right and bottom-left
  // colours differ between the two directions.
  const GfxVertex quad[4] = {
      vertex(x, y, r1, g1, b1),
      across ? vertex(x + w, y, r2, g2, b2) : vertex(x + w, y, r1, g1, b1),
      vertex(x + w, y + h, r2, g2, b2),
      across ? vertex(x, y + h, r1, g1, b1) : vertex(x, y + h, r2, g2, b2),
  };
  backend->Submit(Primitive::kQuads, quad, 4, nullptr, state);
}
