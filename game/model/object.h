// TObject: the base of every moving thing: a point mass with position, velocity, heading and
// mass that moves one logic step at a time, takes forces with a speed cap of 10 pixels per step
// and may act as an attractor that pulls other objects (the gravity holes).
//
// Units: pixels (y down), pixels per logic step, degrees (0 right, 90 down). Fields that are
// 32-bit floats are float; angles and square roots are computed in double and narrowed.
// Objects are shared (std::shared_ptr); an attractor is listed in the attractor list of the
// world current when it became one. The caller keeps `mass` nonzero.
#pragma once

#include <memory>

#include "game/model/world.h"
#include "support/vector/vector.h"

class TObject : public std::enable_shared_from_this<TObject> {
 public:
  static constexpr float G = 9.0f;

  int stationary = 0;
  TVector position;
  TVector velocity;
  float heading = 0;
  float mass = 1;
  float adist = 0;  // attractor reach in pixels; > 0: this object pulls others

  virtual ~TObject() = default;

  // The current attractor list and those of the two worlds.
  static ObjectList& attractList() { return CurrentWorld().attract; }
  static ObjectList& aGameList() { return GameWorld().attract; }
  static ObjectList& aMenuList() { return MenuWorld().attract; }

  // Copies everything but the attractor distance, so a copy never becomes an attractor.
  void Copy(const TObject& other);
  virtual void Remove();
  // d = 0 leaves the current attractor list; any other d joins it (also when already listed).
  void SetAttractDistance(float d);
  void SetStationary(int flag) { stationary = flag; }
  virtual void SetPosition(float x, float y);
  TVector& GetPosition() { return position; }
  float GetX() const { return position.x; }
  float GetY() const { return position.y; }
  void PositionAdd(float angle, float distance);
  void SetVelocity(float vx, float vy) { velocity.Set(vx, vy); }
  float GetVX() const { return velocity.x; }
  float GetVY() const { return velocity.y; }
  virtual void SetHeading(float a);
  float GetHeading() const { return heading; }
  void SetMass(float m) { mass = m; }
  float GetMass() const { return mass; }
  virtual void AddHeading(float a);  // no wrap at this level
  // Divides f by the mass in place (the caller's vector changes), adds it to the velocity and
  // cuts a speed above 10 to exactly 10.
  void ApplyForce(TVector& f);
  // The pull of attractor o: min(G m M / 2d, 5) towards it while 5 < d < o.adist.
  void ApplyObjectGravity(const TObject& o);
  float GetDistance(float px, float py) const;
  float GetAngle(float px, float py) const;  // 0 up to 360
  virtual void Update();
  // Wraps the position across the rectangle (a coordinate on a bound is inside); 1 if it moved.
  int Contain(int x1, int y1, int x2, int y2);

  // a > 359: a mod 359; 0..359: a; a < 0: 359 - |a| (one correction only).
  static float QWrapDegrees(float a);
  // a brought into 0 up to 360 by whole turns.
  static float Wrap_Angle(float a);
  // Wraps `a` by whole turns into 0 up to 360 the way a loop of single turns does, but ends for
  // any input: a heading beyond 1024 turns is first reduced with fmod. True if it changed.
  static bool WrapTurns(float& a);
};
