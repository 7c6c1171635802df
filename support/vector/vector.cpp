// Two-dimensional vectors: the operations that need the math library or the angle scratch.
#include "support/vector/vector.h"

#include <cmath>

#include "platform/numeric.h"

double TVector::si = 0;
double TVector::co = 0;

namespace {
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.295779513082323;
}  // namespace

void SinCos(double& sine, double& cosine, double degrees) {
  // One combined evaluation (the C library's sincos) gives both values.
  ::sincos(degrees * kDegToRad, &sine, &cosine);
}

std::string TVector::ToString() const { return "x: " + platform::FloatText(x) + " y: " + platform::FloatText(y); }

TVector TVector::CreateFromAngle(float angle, float length) {
  TVector v;
  v.SetFromAngle(angle, length);
  return v;
}

void TVector::SetFromAngle(float angle, float length) {
  SinCos(si, co, angle);
  x = static_cast<float>(co * length);
  y = static_cast<float>(si * length);
}

float TVector::GetLength() const {
  return static_cast<float>(std::sqrt(static_cast<double>(x * x + y * y)));
}

float TVector::GetDistance(float px, float py) const {
  const float dx = x - px;
  const float dy = y - py;
  return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

float TVector::GetAngle() const {
  // 0 - y rather than -y: a zero y must stay +0, or (-1, 0) would read -180 instead of 180.
  return static_cast<float>(std::atan2(static_cast<double>(0.0f - y), static_cast<double>(x)) *
                            kRadToDeg);
}

void TVector::Reflect(const TVector& n) {
  const float d = -(x * n.x + y * n.y);
  x = x + 2 * n.x * d;
  y = y + 2 * n.y * d;
}

void TVector::Slide(float fx, float fy, const TVector& n) {
  Reflect(n);
  x = x * fx;
  y = y * fy;
}

float TVector::AngleBetween(const TVector& v) const {
  const float p = GetLength() * v.GetLength();
  if (p == 0) return 0;
  // Rounding can push the cosine of (anti)parallel vectors just past +-1, where the arccosine
  // has no value; clamp so such vectors give 0 or 180 instead of NaN.
  double cosine = static_cast<double>(Dot(v) / p);
  if (cosine > 1) cosine = 1;
  if (cosine < -1) cosine = -1;
  return static_cast<float>(std::acos(cosine) * kRadToDeg);
}

TVector& TVector::Normal(int side) {
  const float ox = x;
  if (side == 0) {
    x = y;
    y = -ox;
  } else {
    x = -y;
    y = ox;
  }
  return *this;
}

TVector& TVector::Normalize() {
  const float length = GetLength();
  if (length != 0) {
    x = x / length;
    y = y / length;
  }
  return *this;
}
