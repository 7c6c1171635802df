// Two-dimensional vectors of 32-bit floats and the combined sine-and-cosine helper.
//
// Ownership: TVector is a plain value type. Every object keeps its own position and velocity
// and changes them in place; nothing shares one vector object between two owners (a copy goes
// through Copy into the receiver's own vector), so no reference counting is needed. Operations
// that work on someone else's vector take it by reference and change it in place.
//
// Units: angles in degrees, y pointing down (0 is right, 90 is down). Angle-based operations
// compute in double and round to float when storing. The caller keeps SetLength away from a
// zero vector and Div away from 0; neither is checked (the result is then inf or NaN, never a
// crash). The scratch globals `si` and `co` make the angle operations single-threaded.
#pragma once

#include <string>

// Writes the sine and the cosine of `degrees` from one combined evaluation.
void SinCos(double& sine, double& cosine, double degrees);

struct TVector {
  float x = 0;
  float y = 0;

  // Scratch storage of the last angle operation (CreateFromAngle, SetFromAngle).
  static double si;
  static double co;

  TVector() = default;
  TVector(float x_, float y_) : x(x_), y(y_) {}

  // "x: " + x + " y: " + y, each number printed as "%#.9g" of the float.
  std::string ToString() const;

  static TVector Create(float x, float y) { return TVector(x, y); }
  static TVector CreateFromAngle(float angle, float length);
  static TVector CreateCopy(const TVector& v) { return v; }
  TVector Dup() const { return *this; }

  void Copy(const TVector& source) {
    x = source.x;
    y = source.y;
  }
  void Set(float x_, float y_) {
    x = x_;
    y = y_;
  }
  void SetFromAngle(float angle, float length);
  void SetFromVector(const TVector& a, const TVector& b) {  // the vector from a to b
    x = b.x - a.x;
    y = b.y - a.y;
  }
  void SetLength(float length) { Mul(length / GetLength()); }

  float GetLength() const;
  float GetDistance(float px, float py) const;  // the vector read as a point
  float GetAngle() const;  // measured with y up: (0, 1) gives -90; range -180 to 180
  void Reflect(const TVector& n);  // mirror about the unit normal n (n is not normalised)
  void Slide(float fx, float fy, const TVector& n);
  float AngleBetween(const TVector& v) const;  // 0 to 180; 0 when either vector is zero

  void Reverse() {
    x = -x;
    y = -y;
  }
  void Add(const TVector& v) {
    x += v.x;
    y += v.y;
  }
  void Sub(const TVector& v) {
    x -= v.x;
    y -= v.y;
  }
  void Mul(float f) {
    x = x * f;
    y = y * f;
  }
  TVector CMul(float f) const { return TVector(x * f, y * f); }
  float Dot(const TVector& v) const { return x * v.x + y * v.y; }
  // side 0: (x, y) -> (y, -x); any other side: (x, y) -> (-y, x). Returns the receiver.
  TVector& Normal(int side);
  TVector& Normalize();  // a zero vector is left unchanged
  void Div(float f) {
    x = x / f;
    y = y / f;
  }
  void Render(const TVector&) {}
  void Dump() {}
};
