/*
 * Models a point mass that Update moves by its velocity once per call unless stationary, while
 * ApplyForce divides a force by the mass and caps the speed at 10. SetAttractDistance keeps
 * objects with a positive reach in the current world's attractor list, and ApplyObjectGravity
 * turns such an attractor into a force on this object. The static helpers bring degree values into
 * range.
 */
#include "game/model/object.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kDegreesPerRadian = 57.295779513082323;
constexpr float kLongestLoop = 360.0f * 1024.0f;
}  // namespace

void TObject::Copy(const TObject& other) {
  stationary = other.stationary;
  position.Copy(other.position);
  velocity.Copy(other.velocity);
  heading = other.heading;
  mass = other.mass;
}

void TObject::Remove() {
  if (adist > 0) SetAttractDistance(0);
}

void TObject::SetAttractDistance(float d) {
  // Only an object owned through a shared pointer can be listed.
  if (TObjectPtr self = weak_from_this().lock()) {
    if (d == 0) {
      attractList().Remove(self);
    } else {
      attractList().AddLast(self);
    }
  }
  adist = d;
}

void TObject::SetPosition(float x, float y) { position.Set(x, y); }

void TObject::PositionAdd(float angle, float distance) {
  position.Add(TVector::CreateFromAngle(angle, distance));
}

void TObject::SetHeading(float a) { heading = QWrapDegrees(a); }

void TObject::AddHeading(float a) { heading += a; }

void TObject::ApplyForce(TVector& f) {
  f.Mul(1 / mass);
  velocity.Add(f);
  if (velocity.GetLength() > 10) velocity.SetLength(10);
}

void TObject::ApplyObjectGravity(const TObject& o) {
  if (&o == this) return;
  const float d = GetDistance(o.position.x, o.position.y);
  if (!(5 < d && d < o.adist)) return;
  // Example: masses 1 and 10 at d 30 give 9 x 10 / 60 = 1.5; at d 6 the 7.5 is cut to 5.
  const float magnitude = std::min(G * mass * o.mass / (d + d), 5.0f);
  TVector pull = TVector::CreateFromAngle(GetAngle(o.position.x, o.position.y), magnitude);
  ApplyForce(pull);
}

float TObject::GetDistance(float px, float py) const {
  const float dx = position.x - px, dy = position.y - py;
  return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

float TObject::GetAngle(float px, float py) const {
  double a =
      std::atan2(static_cast<double>(py - position.y), static_cast<double>(px - position.x)) *
      kDegreesPerRadian;
  // atan2 gives -180 to 180 with y down, so a point straight above gives -90, which is shifted
  // here to 270.
  if (a < 0) a += 360;
  return static_cast<float>(a);
}

void TObject::Update() {
  if (stationary == 0) position.Add(velocity);
}

int TObject::Contain(int x1, int y1, int x2, int y2) {
  float x = position.x, y = position.y;
  // With x bounds 0 and 800, x -3 becomes 800 and 805 becomes 0; a coordinate equal to a bound
  // stays.
  if (x < x1) x = static_cast<float>(x2);
  if (x > x2) x = static_cast<float>(x1);
  if (y < y1) y = static_cast<float>(y2);
  if (y > y2) y = static_cast<float>(y1);
  if (x != position.x || y != position.y) {
    position.Set(x, y);
    return 1;
  }
  return 0;
}

float TObject::QWrapDegrees(float a) {
  if (a > 359) return std::fmod(a, 359.0f);
  if (a >= 0) return a;
  return 359 - std::fabs(a);
}

bool TObject::WrapTurns(float& a) {
  bool changed = false;
  // For example 1,000,000 becomes 280 here; fmod keeps the sign, so a large negative value is
  // finished by the second loop.
  if (std::fabs(a) >= kLongestLoop) {
    a = std::fmod(a, 360.0f);
    changed = true;
  }
  while (a >= 360) {
    a -= 360;
    changed = true;
  }
  while (a < 0) {
    a += 360;
    changed = true;
  }
  return changed;
}

float TObject::Wrap_Angle(float a) {
  WrapTurns(a);
  return a;
}
