// Vector shapes: pool, building, transform, glow and debug drawing, bounds and collision.
#include "support/poly/poly.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/glow.h"
#include "platform/numeric.h"
#include "support/vector/vector.h"

platform::ImagePtr iPoly::tpImg;
platform::ImagePtr iPoly::img;
int iPoly::tp = 1;
float iPoly::ix = 0;
float iPoly::iy = 0;
float iPoly::linea[4] = {0, 0, 0, 0};
float iPoly::lineb[4] = {0, 0, 0, 0};
float iPoly::fdistance = 0;
iPolyPtr iPoly::freePoly;
int iPoly::recycle = 1;

void iPoly::ResetShared() {
  // One shape at a time: dropping the head would free the list recursively.
  while (freePoly) {
    iPolyPtr next = std::move(freePoly->nextFreePoly);
    freePoly = std::move(next);
  }
  tpImg.reset();
  img.reset();
  tp = 1;
  ix = iy = 0;
  for (float& v : linea) v = 0;
  for (float& v : lineb) v = 0;
  fdistance = 0;
  recycle = 1;
}

namespace {

constexpr double kRadToDeg = 57.295779513082323;

// The outline that collides: the collision outline when it has vertices, else the drawing
// outline, whose pen flags then decide which edges exist.
struct Outline {
  const float* px;
  const float* py;
  const float* pens;  // null for the collision outline: every edge exists
  int n;

  explicit Outline(const iPoly& p)
      : px(p.ccount ? p.cvx.data() : p.vx.data()),
        py(p.ccount ? p.cvy.data() : p.vy.data()),
        pens(p.ccount ? nullptr : p.visible.data()),
        n(p.ccount ? p.ccount : p.count) {}
  bool HasEdge(int i) const { return pens == nullptr || pens[i] != 0; }
};

// Turns (x, y) by the angle whose sine and cosine are given, in double, stored as float.
void Turn(float& x, float& y, double sine, double cosine) {
  const double px = x;
  const double py = y;
  x = static_cast<float>(px * cosine - py * sine);
  y = static_cast<float>(px * sine + py * cosine);
}

}  // namespace

// --- Pool -------------------------------------------------------------------------------------

iPolyPtr iPoly::Create() {
  iPolyPtr p;
  if (freePoly) {
    p = freePoly;
    freePoly = p->nextFreePoly;
    p->nextFreePoly = nullptr;
    p->pooled_ = false;
  } else {
    p = std::make_shared<iPoly>();
  }
  // Vertex slots are not cleared; the counts hide them.
  p->count = 0;
  p->ccount = 0;
  p->radius = 0;
  p->angle = 0;
  p->blend = 3;
  p->alpha = 1;
  p->width = 20;
  p->scale = 1;
  p->x = 200;
  p->y = 200;
  p->color = 0xFFFFFF;
  return p;
}

void iPoly::Remove() {
  if (!recycle || pooled_) return;
  iPolyPtr self = weak_from_this().lock();
  if (!self) return;  // not owned through a pointer: nothing can hand it out again
  nextFreePoly = freePoly;
  freePoly = self;
  pooled_ = true;
}

// --- Building ---------------------------------------------------------------------------------

void iPoly::AddVertex(float px, float py, int pen) {
  if (count < 0 || count >= kMaxVertices) return;
  vx[count] = px;
  vy[count] = py;
  visible[count] = static_cast<float>(pen);
  ++count;
}

void iPoly::AddCollisionVertex(float px, float py) {
  if (ccount < 0 || ccount >= kMaxVertices) return;
  cvx[ccount] = px;
  cvy[ccount] = py;
  ++ccount;
}

iPolyPtr iPoly::Duplicate() const {
  iPolyPtr p = Create();
  std::copy_n(vx.begin(), count, p->vx.begin());
  std::copy_n(vy.begin(), count, p->vy.begin());
  std::copy_n(visible.begin(), count, p->visible.begin());
  if (ccount) {
    std::copy_n(cvx.begin(), ccount, p->cvx.begin());
    std::copy_n(cvy.begin(), ccount, p->cvy.begin());
  }
  p->count = count;
  p->ccount = ccount;
  p->radius = radius;
  p->angle = angle;
  p->blend = blend;
  p->alpha = alpha;
  p->width = width;
  p->scale = scale;
  p->x = x;
  p->y = y;
  p->color = color;
  return p;
}

// --- Transform --------------------------------------------------------------------------------

void iPoly::SetPosition(float px, float py) {
  x = px;
  y = py;
}

void iPoly::SetRotation(float a) {
  if (a == angle) return;
  const float d = a - angle;
  double sine, cosine;
  SinCos(sine, cosine, d);
  for (int i = 0; i < count; ++i) Turn(vx[i], vy[i], sine, cosine);
  if (ccount) {
    for (int i = 0; i < ccount; ++i) Turn(cvx[i], cvy[i], sine, cosine);
  }
  angle = a;
}

void iPoly::SetScale(float s) {
  if (s == scale) return;
  const float k = s / scale;
  for (int i = 0; i < count; ++i) {
    vx[i] *= k;
    vy[i] *= k;
  }
  if (ccount) {
    for (int i = 0; i < ccount; ++i) {
      cvx[i] *= k;
      cvy[i] *= k;
    }
  }
  radius *= k;
  scale = s;
}

void iPoly::SetTransform(float a, float s) {
  if (a == angle && s == scale) return;
  const float d = a - angle;
  const float k = s / scale;
  double sine, cosine;
  SinCos(sine, cosine, d);
  auto scaleAndTurn = [&](float& px, float& py) {
    px *= k;
    py *= k;
    Turn(px, py, sine, cosine);
  };
  for (int i = 0; i < count; ++i) scaleAndTurn(vx[i], vy[i]);
  if (ccount) {
    for (int i = 0; i < ccount; ++i) scaleAndTurn(cvx[i], cvy[i]);
  }
  radius *= k;
  angle = a;
  scale = s;
}

// --- Drawing ----------------------------------------------------------------------------------

void iPoly::Draw() const {
  if (tp) {
    // Alpha in the top byte, saturating at 0xFF; the low 24 bits are the colour.
    const uint32_t a = static_cast<uint32_t>(platform::Int(std::min(255.0f, alpha * 255.0f)));
    const uint32_t argb = (a << 24) | static_cast<uint32_t>(color);
    for (int i = 1; i < count; ++i) {
      if (visible[i] == 0) continue;
      platform::TPoly::Line(tpImg, 0, vx[i - 1] + x, vy[i - 1] + y, argb, vx[i] + x, vy[i] + y,
                            argb, width, 1, 0);
    }
    return;
  }
  platform::SetAlpha(0.7f);
  platform::SetColor(255, 255, 0);
  DrawCircle(platform::Int(x), platform::Int(y), platform::Int(radius));
  platform::SetAlpha(1);
  platform::SetColor(255, 20, 20);
  const Outline o(*this);
  for (int i = 1; i < o.n; ++i) {
    if (!o.HasEdge(i)) continue;
    platform::DrawLine(o.px[i - 1] + x, o.py[i - 1] + y, o.px[i] + x, o.py[i] + y, true);
  }
}

void iPoly::DrawCircle(int cx, int cy, int r) {
  // 64-bit so that a garbage radius (Int of an infinite one is INT32_MIN) cannot overflow.
  const int64_t ox = cx, oy = cy;
  auto plot8 = [&](int64_t px, int64_t py) {
    auto plot = [](int64_t a, int64_t b) {
      platform::Plot(static_cast<float>(a), static_cast<float>(b));
    };
    plot(ox + px, oy + py);
    plot(ox - px, oy + py);
    plot(ox + px, oy - py);
    plot(ox - px, oy - py);
    plot(ox + py, oy + px);
    plot(ox - py, oy + px);
    plot(ox + py, oy - px);
    plot(ox - py, oy - px);
  };
  int64_t px = 0, py = r;
  int64_t p = 1 - static_cast<int64_t>(r);
  plot8(px, py);
  while (px < py) {
    if (p < 0) {
      px += 1;
      p += 2 * px + 1;
    } else {
      px += 1;
      py -= 1;
      p += 2 * (px - py) + 1;
    }
    plot8(px, py);
  }
}

void iPoly::GlowLine(float x1, float y1, float x2, float y2) {
  if (!img) return;
  x1 += 1;
  const float l = GetDistance2D(x1, y1, x2, y2) * 0.5f;
  const float a = GetAngle2D(x1, y1, x2, y2);
  platform::SetImageHandle(img, platform::ImageWidth(img) * 0.5f, 0);
  platform::SetRotation(a - 90);
  platform::SetScale(0.7f, l);
  platform::DrawImage(img, x1, y1, 0);
  platform::SetTransform(0, 1, 1);
}

float iPoly::GetAngle2D(float x1, float y1, float x2, float y2) {
  const double degrees = std::atan2(static_cast<double>(y2 - y1), static_cast<double>(x2 - x1));
  return static_cast<float>(std::fmod(degrees * kRadToDeg + 360, 360));
}

float iPoly::GetDistance2D(float x1, float y1, float x2, float y2) {
  return TVector(x1, y1).GetDistance(x2, y2);
}

// --- Bounds and collision ---------------------------------------------------------------------

void iPoly::CalcRadius() {
  const Outline o(*this);
  for (int i = 0; i < o.n; ++i) {
    const float r =
        static_cast<float>(std::sqrt(static_cast<double>(o.px[i] * o.px[i] + o.py[i] * o.py[i])) +
                           1);
    if (r > radius) radius = r;
  }
}

float iPoly::CircleOverlap(iPoly& other) {
  const float dx = other.x - x;
  const float dy = other.y - y;
  if (radius == 0) CalcRadius();
  if (other.radius == 0) other.CalcRadius();
  const float reach = radius + other.radius;
  return dx * dx + dy * dy < reach * reach ? 1.0f : 0.0f;
}

int iPoly::Collide(iPoly& other, int keepLines) {
  if (&other == this) return 0;
  if (CircleOverlap(other) == 0.0f) return 0;
  const Outline a(*this);
  const Outline b(other);
  for (int i = 1; i < a.n; ++i) {
    if (!a.HasEdge(i)) continue;
    const float ax1 = a.px[i - 1] + x, ay1 = a.py[i - 1] + y;
    const float ax2 = a.px[i] + x, ay2 = a.py[i] + y;
    for (int j = 1; j < b.n; ++j) {
      if (!b.HasEdge(j)) continue;
      const float bx1 = b.px[j - 1] + other.x, by1 = b.py[j - 1] + other.y;
      const float bx2 = b.px[j] + other.x, by2 = b.py[j] + other.y;
      if (!Intersect(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2)) continue;
      if (keepLines) {
        linea[0] = ax1, linea[1] = ay1, linea[2] = ax2, linea[3] = ay2;
        lineb[0] = bx1, lineb[1] = by1, lineb[2] = bx2, lineb[3] = by2;
      }
      return 1;
    }
  }
  return 0;
}

int iPoly::CollideLine(float x1, float y1, float x2, float y2) {
  const Outline o(*this);
  for (int i = 1; i < o.n; ++i) {
    if (Intersect(o.px[i - 1] + x, o.py[i - 1] + y, o.px[i] + x, o.py[i] + y, x1, y1, x2, y2)) {
      return 1;
    }
  }
  return 0;
}

int iPoly::Intersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                     float y4) {
  // Single precision throughout; both parameter ranges are open, so touching at an end point
  // or lying collinear never counts. NaN fails every comparison and finds nothing.
  const float d = (x2 - x1) * (y4 - y3) - (y2 - y1) * (x4 - x3);
  if (std::fabs(d) < 0.00001f) return 0;
  const float ua = ((x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3)) / d;
  if (!(ua > 0 && ua < 1)) return 0;
  const float ub = ((x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3)) / d;
  if (!(ub > 0 && ub < 1)) return 0;
  ix = x1 + ua * (x2 - x1);
  iy = y1 + ua * (y2 - y1);
  return 1;
}

double iPoly::DistanceToLineSegment(double ax, double ay, double bx, double by, double px,
                                    double py) {
  const double ex = bx - ax, ey = by - ay;
  const double t = ((px - ax) * ex + (py - ay) * ey) / (ex * ex + ey * ey);
  double nx = ax, ny = ay;  // t < 0, or NaN for a segment of length 0
  if (t > 1) {
    nx = bx;
    ny = by;
  } else if (t >= 0 && t <= 1) {
    nx = ax + t * ex;
    ny = ay + t * ey;
  }
  return (px - nx) * (px - nx) + (py - ny) * (py - ny);
}

float iPoly::InsideDistance(float x1, float y1, float x2, float y2, float a, float b) {
  const Outline o(*this);
  const float m = (y2 - y1) / (x2 - x1);
  float best = 0;
  for (int i = 0; i < o.n; ++i) {
    if (!o.HasEdge(i)) continue;  // pen-0 vertices of the drawing outline are skipped
    const float d = OtherSide(x1, y1, x2, y2, m, o.px[i] + x, o.py[i] + y, a, b);
    if (d > best) best = d;
  }
  return best > 0 ? static_cast<float>(std::sqrt(static_cast<double>(best))) : 0;
}

// The side is read from the cross product of the segment direction and the point, which needs
// no slope and so has no vertical case: positive b selects points with a positive cross
// product (to the right of p1->p2 with y down), negative b the others, 0 none. m and a are
// part of the call but not needed by this test.
float iPoly::OtherSide(float x1, float y1, float x2, float y2, float /*m*/, float px, float py,
                       float /*a*/, float b) {
  const float cross = (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);
  if (!((b > 0 && cross > 0) || (b < 0 && cross < 0))) return 0;
  return static_cast<float>(DistanceToLineSegment(x1, y1, x2, y2, px, py));
}
