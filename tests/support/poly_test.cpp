// Shapes without drawing: the pool, building, transform, bounds and collision.
#include "support/poly/poly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "support/vector/vector.h"

namespace {

struct Pt {
  float x, y;
  int pen = 1;
};

class PolyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    iPoly::freePoly = nullptr;
    iPoly::recycle = 1;
    for (float& v : iPoly::linea) v = -1;
    for (float& v : iPoly::lineb) v = -1;
  }
  void TearDown() override { iPoly::freePoly = nullptr; }

  static iPolyPtr Shape(float x, float y, std::initializer_list<Pt> points) {
    iPolyPtr p = iPoly::Create();
    for (const Pt& pt : points) p->AddVertex(pt.x, pt.y, pt.pen);
    p->SetPosition(x, y);
    return p;
  }
  // Moves every scalar away from its value after Create.
  static void Dress(iPoly& p) {
    p.AddCollisionVertex(7, 8);
    p.AddCollisionVertex(9, 10);
    p.SetScale(2);
    p.SetRotation(30);
    p.CalcRadius();
    p.color = 0xAA8801;
    p.alpha = 0.5f;
    p.width = 9;
    p.blend = 4;
  }
  // A closed square of side s with its corner at the shape's position.
  static iPolyPtr Square(float x, float y, float s) {
    return Shape(x, y, {{0, 0}, {s, 0}, {s, s}, {0, s}, {0, 0}});
  }
};

// --- Pool ---------------------------------------------------------------------------------------

TEST_F(PolyTest, CreateResetsAndPoolIsLastInFirstOut) {
  iPolyPtr a = Shape(5, 6, {{1, 2}, {3, 4}});
  Dress(*a);
  iPolyPtr b = iPoly::Create();
  a->Remove();
  b->Remove();
  EXPECT_EQ(iPoly::Create(), b);
  iPolyPtr again = iPoly::Create();
  ASSERT_EQ(again, a);
  EXPECT_EQ(again->nextFreePoly, nullptr);
  EXPECT_EQ(again->count, 0);
  EXPECT_EQ(again->ccount, 0);
  EXPECT_EQ(again->radius, 0);
  EXPECT_EQ(again->angle, 0);
  EXPECT_EQ(again->scale, 1);
  EXPECT_EQ(again->x, 200);
  EXPECT_EQ(again->y, 200);
  EXPECT_EQ(again->color, 0xFFFFFF);
  EXPECT_EQ(again->blend, 3);
  EXPECT_EQ(again->alpha, 1);
  EXPECT_EQ(again->width, 20);
  EXPECT_NE(iPoly::Create(), a);  // the pool is empty now
}

TEST_F(PolyTest, RemovedShapeKeepsItsContentsForItsOwner) {
  iPolyPtr wall = Square(0, 0, 10);
  iPolyPtr ship = Square(5, 5, 10);
  wall->Remove();
  EXPECT_EQ(wall->count, 5);
  EXPECT_EQ(wall->Collide(*ship, 0), 1);
}

TEST_F(PolyTest, RemoveTwiceOrWithoutRecycleDoesNotCorruptThePool) {
  iPolyPtr a = iPoly::Create();
  a->Remove();
  a->Remove();  // would otherwise link the shape to itself and hand it out twice
  EXPECT_EQ(iPoly::Create(), a);
  EXPECT_NE(iPoly::Create(), a);

  iPoly::recycle = 0;
  iPolyPtr b = iPoly::Create();
  b->Remove();
  EXPECT_EQ(iPoly::freePoly, nullptr);
  EXPECT_NE(iPoly::Create(), b);

  iPoly::recycle = 1;
  iPoly bare;  // not owned through a pointer: nothing to pool
  bare.Remove();
  EXPECT_EQ(iPoly::freePoly, nullptr);
  EXPECT_EQ(bare.scale, 0);  // the bare constructor leaves every scalar 0
}

// --- Building -------------------------------------------------------------------------------

TEST_F(PolyTest, OutlinesHoldAtMost64Vertices) {
  iPolyPtr p = iPoly::Create();
  for (int i = 0; i < 70; ++i) {
    p->AddVertex(static_cast<float>(i), 0, 1);
    p->AddCollisionVertex(0, static_cast<float>(i));
  }
  EXPECT_EQ(p->count, 64);
  EXPECT_EQ(p->ccount, 64);
  EXPECT_EQ(p->vx[63], 63);
  EXPECT_EQ(p->cvy[63], 63);
}

TEST_F(PolyTest, DuplicateCopiesEverythingAndSharesNothing) {
  iPolyPtr src = Shape(30, 40, {{1, 2, 0}, {3, 4, 1}, {5, 6, 1}});
  Dress(*src);
  iPolyPtr spare = iPoly::Create();
  spare->Remove();

  iPolyPtr dup = src->Duplicate();
  EXPECT_EQ(dup, spare);  // taken from the pool
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dup->vx[i], src->vx[i]);
    EXPECT_EQ(dup->vy[i], src->vy[i]);
    EXPECT_EQ(dup->visible[i], src->visible[i]);
  }
  EXPECT_EQ(dup->cvx[1], src->cvx[1]);
  EXPECT_EQ(dup->cvy[1], src->cvy[1]);
  EXPECT_EQ(dup->count, 3);
  EXPECT_EQ(dup->ccount, 2);
  EXPECT_EQ(dup->radius, src->radius);
  EXPECT_EQ(dup->angle, 30);
  EXPECT_EQ(dup->scale, 2);
  EXPECT_EQ(dup->x, 30);
  EXPECT_EQ(dup->y, 40);
  EXPECT_EQ(dup->color, 0xAA8801);
  EXPECT_EQ(dup->alpha, 0.5f);
  EXPECT_EQ(dup->width, 9);
  EXPECT_EQ(dup->blend, 4);
  dup->SetRotation(90);
  EXPECT_NE(dup->vx[0], src->vx[0]);
}

// --- Transform -------------------------------------------------------------------------------

TEST_F(PolyTest, RotationTurnsStoredVerticesByTheDifference) {
  iPolyPtr p = Shape(0, 0, {{10, 0}});
  p->SetRotation(90);
  EXPECT_NEAR(p->vx[0], 0, 1e-5);
  EXPECT_NEAR(p->vy[0], 10, 1e-5);
  const float x = p->vx[0], y = p->vy[0];
  p->SetRotation(90);  // same angle: nothing changes
  EXPECT_EQ(p->vx[0], x);
  EXPECT_EQ(p->vy[0], y);
  EXPECT_EQ(p->angle, 90);

  // Turned in double, stored as float, by the single-precision difference of the angles.
  iPolyPtr q = Shape(0, 0, {{3.7f, -1.3f}});
  q->AddCollisionVertex(2, 5);
  q->SetRotation(20.5f);
  q->radius = 4;
  const float bx = q->vx[0], by = q->vy[0], cx = q->cvx[0];
  q->SetRotation(-33.3f);
  double s, c;
  SinCos(s, c, -33.3f - 20.5f);
  EXPECT_EQ(q->vx[0], static_cast<float>(static_cast<double>(bx) * c - static_cast<double>(by) * s));
  EXPECT_EQ(q->vy[0], static_cast<float>(static_cast<double>(bx) * s + static_cast<double>(by) * c));
  EXPECT_NE(q->cvx[0], cx);  // the collision outline turns with it
  EXPECT_EQ(q->radius, 4);   // turning keeps the radius
}

TEST_F(PolyTest, ScaleIsAbsoluteAndKeepsTheRadiusInStep) {
  iPolyPtr p = Shape(0, 0, {{1, 0}, {0, -0.5f}});
  p->AddCollisionVertex(2, 2);
  p->SetScale(20);
  EXPECT_EQ(p->vx[0], 20);
  EXPECT_EQ(p->vy[1], -10);
  EXPECT_EQ(p->cvx[0], 40);
  EXPECT_EQ(p->radius, 0);  // not computed yet: stays 0
  p->CalcRadius();
  const float r = p->radius;
  p->SetScale(12);
  EXPECT_FLOAT_EQ(p->vx[0], 12);
  EXPECT_FLOAT_EQ(p->radius, r * 0.6f);
  p->SetScale(12);
  EXPECT_FLOAT_EQ(p->vx[0], 12);
}

TEST_F(PolyTest, TransformEqualsScaleThenRotation) {
  iPolyPtr a = Shape(0, 0, {{3, 4}, {-2, 7}});
  iPolyPtr b = a->Duplicate();
  a->SetTransform(37, 2.5f);
  b->SetScale(2.5f);
  b->SetRotation(37);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(a->vx[i], b->vx[i]);
    EXPECT_EQ(a->vy[i], b->vy[i]);
  }
  EXPECT_EQ(a->angle, 37);
  EXPECT_EQ(a->scale, 2.5f);
}

// --- Bounds and collision ----------------------------------------------------------------------

TEST_F(PolyTest, IntersectCountsOnlyProperCrossings) {
  struct {
    float s[8];
    int hit;
    float ix, iy;
  } cases[] = {
      {{0, 0, 10, 0, 5, -5, 5, 5}, 1, 5, 0},
      {{0, 0, 10, 10, 0, 10, 10, 0}, 1, 5, 5},
      {{0, 0, 10, 0, 10, -5, 10, 5}, 0, 0, 0},  // crossing at an end point of the first
      {{0, 0, 10, 0, 5, 0, 5, 5}, 0, 0, 0},     // an end point of the second lies on the first
      {{0, 0, 10, 0, 0, 1, 10, 1}, 0, 0, 0},    // parallel
      {{0, 0, 10, 0, 5, 0, 15, 0}, 0, 0, 0},    // collinear and overlapping
      {{0, 0, 10, 0, 20, -5, 20, 5}, 0, 0, 0},  // would cross beyond the first segment
      {{0, 0, 0, 0, 5, -5, 5, 5}, 0, 0, 0},     // a segment of length 0
  };
  for (const auto& c : cases) {
    iPoly::ix = -7;
    iPoly::iy = -7;
    const float* s = c.s;
    EXPECT_EQ(iPoly::Intersect(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]), c.hit);
    EXPECT_EQ(iPoly::ix, c.hit ? c.ix : -7);
    EXPECT_EQ(iPoly::iy, c.hit ? c.iy : -7);
  }
}

TEST_F(PolyTest, RadiusIsTheFarthestVertexPlusOneAndNeverShrinks) {
  iPolyPtr p = Shape(0, 0, {{6, 8}, {-3, 0}});
  p->CalcRadius();
  EXPECT_EQ(p->radius, 11);
  p->count = 1;
  p->vx[0] = 1;
  p->vy[0] = 0;
  p->CalcRadius();
  EXPECT_EQ(p->radius, 11);
  // The collision outline decides when there is one.
  iPolyPtr q = Shape(0, 0, {{100, 0}});
  q->AddCollisionVertex(0, 4);
  q->CalcRadius();
  EXPECT_EQ(q->radius, 5);
}

TEST_F(PolyTest, TouchingCirclesDoNotOverlap) {
  struct {
    float dx;
    float overlap;
  } cases[] = {{10, 0}, {9.99f, 1}, {-9.99f, 1}, {11, 0}};
  for (const auto& c : cases) {
    iPolyPtr a = Shape(100, 100, {{4, 0}});  // radius 5 once computed
    iPolyPtr b = Shape(100 + c.dx, 100, {{0, -4}});
    EXPECT_EQ(a->CircleOverlap(*b), c.overlap) << c.dx;
    EXPECT_EQ(a->radius, 5);
    EXPECT_EQ(b->radius, 5);
  }
}

TEST_F(PolyTest, SquaresCollideOnlyWhenEdgesCross) {
  struct {
    float x, y;
    int hit;
  } cases[] = {
      {5, 5, 1},    // overlap by half a side
      {10, 0, 0},   // touching along a side
      {10, 10, 0},  // touching at a corner
      {2, 2, 0},    // the small square lies inside without crossing an edge
      {30, 0, 0},   // far apart: rejected by the circles
  };
  iPolyPtr big = Square(0, 0, 10);
  for (const auto& c : cases) {
    iPolyPtr other = Square(c.x, c.y, c.x == 2 ? 5 : 10);
    EXPECT_EQ(big->Collide(*other, 0), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(other->Collide(*big, 0), c.hit) << c.x << "," << c.y;
  }
}

TEST_F(PolyTest, HitReportsContactPointAndTheFirstEdgesCrossed) {
  // A vertical bar crossing the square's top and bottom edges: the first hit is the square's
  // top edge (i = 1) against the bar's only edge.
  iPolyPtr square = Square(100, 100, 10);
  iPolyPtr bar = Shape(104, 95, {{0, 0}, {0, 20}});
  ASSERT_EQ(square->Collide(*bar, 1), 1);
  EXPECT_EQ(iPoly::ix, 104);
  EXPECT_EQ(iPoly::iy, 100);
  const float expectA[4] = {100, 100, 110, 100};
  const float expectB[4] = {104, 95, 104, 115};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(iPoly::linea[k], expectA[k]);
    EXPECT_EQ(iPoly::lineb[k], expectB[k]);
  }

  // Without keeping lines the edges stay as they were; the contact point is still written.
  for (float& v : iPoly::linea) v = -1;
  for (float& v : iPoly::lineb) v = -1;
  ASSERT_EQ(bar->Collide(*square, 0), 1);
  EXPECT_EQ(iPoly::iy, 100);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(iPoly::linea[k], -1);
    EXPECT_EQ(iPoly::lineb[k], -1);
  }
}

TEST_F(PolyTest, PenLiftsAndCollisionOutlinesDecideWhichEdgesCollide) {
  iPolyPtr bar = Shape(104, 95, {{0, 0}, {0, 20}});
  // Top edge lifted (pen 0 on vertex 1): the first hit moves to the bottom edge.
  iPolyPtr lifted = Shape(100, 100, {{0, 0}, {10, 0, 0}, {10, 10}, {0, 10}, {0, 0}});
  ASSERT_EQ(lifted->Collide(*bar, 0), 1);
  EXPECT_EQ(iPoly::iy, 110);
  // Only lifted edges cross: no hit.
  iPolyPtr ghost = Shape(100, 100, {{0, 0}, {10, 0, 0}, {10, 10}, {0, 10, 0}, {0, 0}});
  EXPECT_EQ(ghost->Collide(*bar, 0), 0);
  // A collision outline replaces the drawing outline and has no pens.
  ghost->AddCollisionVertex(0, 10);
  ghost->AddCollisionVertex(10, 10);
  ASSERT_EQ(ghost->Collide(*bar, 0), 1);
  EXPECT_EQ(iPoly::iy, 110);
  // CollideLine tests the active outline against one segment, without pens.
  iPolyPtr lifted2 = Shape(100, 100, {{0, 0}, {10, 0, 0}});
  EXPECT_EQ(lifted2->CollideLine(105, 90, 105, 105), 1);
  EXPECT_EQ(lifted2->CollideLine(115, 90, 115, 105), 0);
}

TEST_F(PolyTest, DegenerateTestsFindNothing) {
  iPolyPtr a = Square(0, 0, 10);
  EXPECT_EQ(a->Collide(*a, 1), 0);
  EXPECT_EQ(a->radius, 0);  // the self test computes nothing
  iPolyPtr dot = Shape(5, -2, {{0, 0}});
  iPolyPtr empty = Shape(5, 5, {});
  EXPECT_EQ(a->Collide(*dot, 0), 0);
  EXPECT_EQ(a->Collide(*empty, 0), 0);
  // Garbage vertices never count as a crossing.
  iPolyPtr nan = Shape(5, 5, {{0, -10}, {NAN, 10}});
  EXPECT_EQ(a->Collide(*nan, 0), 0);
}

TEST_F(PolyTest, DistanceToLineSegmentIsSquared) {
  struct {
    double a[6];
    double d;
  } cases[] = {
      {{0, 0, 10, 0, 5, 3}, 9},
      {{0, 0, 10, 0, 13, 4}, 25},  // past b
      {{0, 0, 10, 0, -3, 4}, 25},  // before a
      {{2, 2, 2, 2, 5, 6}, 25},    // a segment of length 0
  };
  for (const auto& c : cases) {
    const double* a = c.a;
    EXPECT_DOUBLE_EQ(iPoly::DistanceToLineSegment(a[0], a[1], a[2], a[3], a[4], a[5]), c.d);
  }
}

TEST_F(PolyTest, InsideDistanceMeasuresVerticesOnTheChosenSide) {
  // Square from (0,0) to (10,10); the line y = 4 from left to right. With y down, a positive
  // side selects the vertices below the line (y 10), a negative one those above (y 0).
  iPolyPtr square = Square(0, 0, 10);
  EXPECT_FLOAT_EQ(square->InsideDistance(0, 4, 10, 4, 0, 1), 6);
  EXPECT_FLOAT_EQ(square->InsideDistance(0, 4, 10, 4, 0, -1), 4);
  EXPECT_EQ(square->InsideDistance(0, 4, 10, 4, 0, 0), 0);
  // A vertical line needs no slope.
  EXPECT_FLOAT_EQ(square->InsideDistance(3, 0, 3, 10, 0, -1), 7);
}

TEST_F(PolyTest, AngleAndDistanceBetweenPoints) {
  struct {
    float x2, y2, angle;
  } cases[] = {{1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, -1, 315}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(iPoly::GetAngle2D(0, 0, c.x2, c.y2), c.angle);
  EXPECT_EQ(iPoly::GetDistance2D(1, 1, 4, 5), 5);
}

}  // namespace
