// Vectors: angle conventions (y down, GetAngle measured with y up), the in-place operations
// and the zero-vector guards.
#include "support/vector/vector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct AngleCase {
  float angle, length, x, y;
};

TEST(Vector, CreateFromAngleUsesDegreesWithYDown) {
  const AngleCase cases[] = {
      {0, 5, 5, 0},
      {90, 2, 0, 2},  // down the screen
      {180, 1, -1, 0},
      {-90, 3, 0, -3},
      {45, std::sqrt(2.0f), 1, 1},
  };
  for (const auto& c : cases) {
    const TVector v = TVector::CreateFromAngle(c.angle, c.length);
    EXPECT_NEAR(v.x, c.x, 1e-6) << c.angle;
    EXPECT_NEAR(v.y, c.y, 1e-6) << c.angle;
    TVector w(7, 7);
    w.SetFromAngle(c.angle, c.length);
    EXPECT_EQ(w.x, v.x);
    EXPECT_EQ(w.y, v.y);
  }
  // The scratch globals hold the double sine and cosine of the last angle operation.
  TVector().SetFromAngle(30, 1);
  EXPECT_DOUBLE_EQ(TVector::si, std::sin(30 * 0.017453292519943295));
  EXPECT_DOUBLE_EQ(TVector::co, std::cos(30 * 0.017453292519943295));
}

TEST(Vector, ComponentsAreStoredAsFloatFromDoubleProducts) {
  // x is the double cosine times the length, rounded once to float.
  const TVector v = TVector::CreateFromAngle(33.3f, 7.7f);
  double s, c;
  SinCos(s, c, 33.3f);
  EXPECT_EQ(v.x, static_cast<float>(c * 7.7f));
  EXPECT_EQ(v.y, static_cast<float>(s * 7.7f));
}

TEST(Vector, GetAngleIsMeasuredWithYUp) {
  struct {
    float x, y, angle;
  } cases[] = {{1, 0, 0}, {0, 1, -90}, {-1, 0, 180}, {0, -1, 90}, {1, 1, -45}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(TVector(c.x, c.y).GetAngle(), c.angle);
  // A vector made from angle a reads back as -a.
  EXPECT_NEAR(TVector::CreateFromAngle(30, 4).GetAngle(), -30, 1e-4);
}

TEST(Vector, ReflectAndSlide) {
  TVector v(3, -4);
  v.Reflect(TVector(0, 1));
  EXPECT_EQ(v.x, 3);
  EXPECT_EQ(v.y, 4);

  TVector s(3, -4);
  s.Slide(0.5f, 0.5f, TVector(0, 1));
  EXPECT_EQ(s.x, 1.5f);
  EXPECT_EQ(s.y, 2);

  // d is taken once from the old values: a diagonal normal mirrors (2, 0) to (0, -2).
  const float h = std::sqrt(0.5f);
  TVector d(2, 0);
  d.Reflect(TVector(h, h));
  EXPECT_NEAR(d.x, 0, 1e-6);
  EXPECT_NEAR(d.y, -2, 1e-6);
}

TEST(Vector, NormalAndNormalizeReturnTheReceiver) {
  TVector a(1, 2);
  EXPECT_EQ(&a.Normal(0), &a);
  EXPECT_EQ(a.x, 2);
  EXPECT_EQ(a.y, -1);
  TVector b(1, 2);
  EXPECT_EQ(&b.Normal(1), &b);
  EXPECT_EQ(b.x, -2);
  EXPECT_EQ(b.y, 1);
  TVector c(1, 2);
  c.Normal(-7);  // any side but 0 turns the same way
  EXPECT_EQ(c.x, -2);

  TVector n(3, 4);
  EXPECT_EQ(&n.Normalize(), &n);
  EXPECT_FLOAT_EQ(n.x, 0.6f);
  EXPECT_FLOAT_EQ(n.y, 0.8f);
  TVector z;
  EXPECT_EQ(&z.Normalize(), &z);
  EXPECT_EQ(z.x, 0);
  EXPECT_EQ(z.y, 0);
}

TEST(Vector, AngleBetween) {
  struct {
    TVector a, b;
    float angle;
  } cases[] = {
      {{1, 0}, {0, 1}, 90},
      {{0, 0}, {0, 1}, 0},  // zero on either side gives 0
      {{1, 0}, {0, 0}, 0},
      {{1, 0}, {-3, 0}, 180},
      // Parallel vectors whose rounded lengths make the cosine a hair above 1 still give 0.
      {{1, 1}, {1, 1}, 0},
      {{0.1f, 0.7f}, {0.1f, 0.7f}, 0},
      {{0.1f, 0.7f}, {-0.1f, -0.7f}, 180},
  };
  for (const auto& c : cases) {
    const float got = c.a.AngleBetween(c.b);
    EXPECT_FALSE(std::isnan(got)) << c.a.ToString();
    EXPECT_NEAR(got, c.angle, 0.05) << c.a.ToString() << " / " << c.b.ToString();
  }
}

TEST(Vector, LengthsDistancesAndArithmetic) {
  TVector v;
  v.SetFromVector(TVector(1, 1), TVector(4, 5));
  EXPECT_EQ(v.x, 3);
  EXPECT_EQ(v.y, 4);
  EXPECT_EQ(v.GetLength(), 5);
  EXPECT_EQ(TVector(4, 5).GetDistance(1, 1), 5);

  v.SetLength(10);
  EXPECT_FLOAT_EQ(v.x, 6);
  EXPECT_FLOAT_EQ(v.y, 8);

  TVector w(1, 2);
  const TVector m = w.CMul(3);
  EXPECT_EQ(w.x, 1);  // CMul leaves the receiver alone
  EXPECT_EQ(m.y, 6);
  w.Add(TVector(1, 1));
  w.Sub(TVector(0, 2));
  w.Mul(2);
  w.Div(4);
  w.Reverse();
  EXPECT_EQ(w.x, -1);
  EXPECT_EQ(w.y, -0.5f);
  EXPECT_EQ(TVector(2, 3).Dot(TVector(4, -1)), 5);

  TVector target(9, 9);
  target.Copy(TVector(-1, 2));
  EXPECT_EQ(target.x, -1);
  EXPECT_EQ(target.y, 2);
}

TEST(Vector, ToStringShowsBothComponents) {
  EXPECT_EQ(TVector(1.5f, -2).ToString(), "x: 1.50000000 y: -2.00000000");
}

}  // namespace
