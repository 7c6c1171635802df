// Point-mass objects: force cap, attractor gravity and its range, angles, wrapping.
#include "game/model/object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model_fixture.h"

namespace {

class ObjectTest : public ModelTest {};

// The force is divided by the mass in the caller's own vector, added to the velocity, and the
// result is capped at length 10. Velocity (6, 8) plus (3, 4) gives (9, 12), length 15, which is
// scaled back to (6, 8). With mass 2, force 4 becomes 2 and the velocity becomes 2.
TEST_F(ObjectTest, ApplyForceScalesTheCallersVectorAndCapsAtTen) {
  struct Case {
    const char* name;
    float mass;
    TVector velocity, force;
    TVector wantVelocity, wantForce;
  };
  const Case cases[] = {
      {"sum 11 cut to 10", 1, {9, 0}, {2, 0}, {10, 0}, {2, 0}},
      {"exactly 10 stays", 1, {8, 0}, {2, 0}, {10, 0}, {2, 0}},
      {"mass divides the force in place", 2, {0, 0}, {4, 0}, {2, 0}, {2, 0}},
      {"diagonal capped to length 10", 1, {6, 8}, {3, 4}, {6, 8}, {3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TObject o;
    o.mass = c.mass;
    o.velocity = c.velocity;
    // A copy of the case's force, so the in-place division can be checked afterwards.
    TVector f = c.force;
    o.ApplyForce(f);
    EXPECT_NEAR(o.velocity.x, c.wantVelocity.x, 1e-5);
    EXPECT_NEAR(o.velocity.y, c.wantVelocity.y, 1e-5);
    // Checks the cap on the vector's length as well as on each component.
    EXPECT_NEAR(o.velocity.GetLength(), std::min(c.wantVelocity.GetLength(), 10.0f), 1e-5);
    EXPECT_FLOAT_EQ(f.x, c.wantForce.x);
    EXPECT_FLOAT_EQ(f.y, c.wantForce.y);
  }
}

// Pull is zero at distance 5 and at the attractor's reach, where 100 equals adist. At 10 it is
// 0.45. With masses 3 and 3 at distance 6 the pull is capped at 5, then divided by the object's
// mass, giving 5/3.
TEST_F(ObjectTest, AttractorGravityAndItsRange) {
  struct Case {
    const char* name;
    float distance, adist, mass, attractorMass;
    float wantPull;  // change of x velocity towards the attractor
  };
  const Case cases[] = {
      {"at 5 exactly no pull", 5, 100, 1, 1, 0},
      {"at 10: 9 / 20", 10, 100, 1, 1, 0.45f},
      {"at the reach no pull", 100, 100, 1, 1, 0},
      {"capped at 5, divided by the mass", 6, 100, 3, 3, 5.0f / 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto attractor = std::make_shared<TObject>();
    attractor->mass = c.attractorMass;
    // The attractor sits on +x, so any pull shows up as positive x velocity and zero y.
    attractor->SetPosition(100 + c.distance, 50);
    attractor->SetAttractDistance(c.adist);
    TObject o;
    o.mass = c.mass;
    o.SetPosition(100, 50);
    o.ApplyObjectGravity(*attractor);
    EXPECT_NEAR(o.velocity.x, c.wantPull, 1e-5);
    EXPECT_NEAR(o.velocity.y, 0, 1e-5);
    // Takes the attractor out of the static list so later cases see only their own.
    attractor->Remove();
  }
}

// SetAttractDistance lists the object again on each call, giving two entries. Remove takes out
// only one and zeroes adist. Copy brings neither adist nor a list entry.
TEST_F(ObjectTest, AttractorListMembership) {
  auto hole = std::make_shared<TObject>();
  hole->SetAttractDistance(50);
  hole->SetAttractDistance(60);  // listed again: no check
  EXPECT_EQ(TObject::attractList().Count(), 2u);
  hole->ApplyObjectGravity(*hole);  // never pulls itself
  EXPECT_EQ(hole->velocity.x, 0);
  auto copy = std::make_shared<TObject>();
  copy->Copy(*hole);
  EXPECT_EQ(copy->adist, 0);
  EXPECT_EQ(TObject::attractList().Count(), 2u);
  hole->Remove();
  EXPECT_EQ(TObject::attractList().Count(), 1u);
  EXPECT_EQ(hole->adist, 0);
  // Attractors join the world current when they become one.
  SetCurrentWorld(MenuWorld());
  auto menuHole = std::make_shared<TObject>();
  menuHole->SetAttractDistance(10);
  EXPECT_EQ(TObject::aMenuList().Count(), 1u);
  EXPECT_EQ(TObject::aGameList().Count(), 1u);
  menuHole->Remove();
  // The current world is program-wide, so the game world is set back.
  SetCurrentWorld(GameWorld());
}

// Angles are in degrees with y pointing down. A target straight above (10, 0) is 270, and one to
// the right is 0. The distance to (13, 14) is a 3-4-5 triangle. PositionAdd(90, 10) moves 10 along
// +y.
TEST_F(ObjectTest, AnglesAndDistances) {
  TObject o;
  o.SetPosition(10, 10);
  EXPECT_FLOAT_EQ(o.GetAngle(10, 0), 270);
  EXPECT_FLOAT_EQ(o.GetAngle(0, 10), 180);
  EXPECT_FLOAT_EQ(o.GetAngle(20, 10), 0);
  EXPECT_FLOAT_EQ(o.GetAngle(10, 20), 90);
  EXPECT_FLOAT_EQ(o.GetDistance(13, 14), 5);
  o.PositionAdd(90, 10);
  EXPECT_NEAR(o.GetX(), 10, 1e-5);
  EXPECT_NEAR(o.GetY(), 20, 1e-5);
}

// The bounds are -10..1034. A point just past one side jumps to the other side, and Contain
// returns 1. Points exactly on a bound stay where they are and return 0.
TEST_F(ObjectTest, ContainWrapsAcrossTheRectangle) {
  struct Case {
    float x;
    float wantX;
    int moved;
  };
  const Case cases[] = {{-11, 1034, 1}, {1035, -10, 1}, {-10, -10, 0}, {1034, 1034, 0}};
  for (const Case& c : cases) {
    TObject o;
    o.SetPosition(c.x, 100);
    EXPECT_EQ(o.Contain(-10, -10, 1034, 778), c.moved) << c.x;
    EXPECT_EQ(o.GetX(), c.wantX) << c.x;
  }
}

// The wrap period is 359, not 360: 360 gives 1, 718 gives 0, and -1 gives 358. SetHeading applies
// it, while AddHeading leaves 380 as it is.
TEST_F(ObjectTest, QWrapDegreesWrapsBy359) {
  const std::pair<float, float> cases[] = {{359, 359}, {359.5f, 0.5f}, {360, 1}, {718, 0},
                                           {-1, 358},  {0, 0},         {-359, 0}};
  for (auto [in, want] : cases) EXPECT_FLOAT_EQ(TObject::QWrapDegrees(in), want) << in;
  TObject o;
  o.SetHeading(360);
  EXPECT_EQ(o.heading, 1);
  o.heading = 350;
  o.AddHeading(30);
  EXPECT_EQ(o.heading, 380);  // no wrap at this level
}

// Wrap_Angle uses a period of 360. Even huge inputs end inside 0..360 instead of looping for ever,
// and infinity gives NaN.
TEST_F(ObjectTest, WholeTurnWrapEndsForAnyInput) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::pair<float, float> inRange[] = {{370, 10}, {-20, 340}, {720, 0}, {359.5f, 359.5f}};
  for (auto [in, want] : inRange) EXPECT_FLOAT_EQ(TObject::Wrap_Angle(in), want) << in;
  for (float huge : {1e30f, -1e30f, 3.4e38f, 1e7f}) {
    float a = TObject::Wrap_Angle(huge);
    EXPECT_GE(a, 0) << huge;
    EXPECT_LE(a, 360) << huge;
  }
  EXPECT_TRUE(std::isnan(TObject::Wrap_Angle(inf)));
}

// Update adds the velocity to the position once. A stationary object ignores its velocity.
TEST_F(ObjectTest, UpdateMovesUnlessStationary) {
  TObject o;
  o.SetVelocity(2, -3);
  o.Update();
  EXPECT_EQ(o.GetX(), 2);
  EXPECT_EQ(o.GetY(), -3);
  o.SetStationary(1);
  o.Update();
  EXPECT_EQ(o.GetX(), 2);
}

}  // namespace
