// Vector shapes: a drawing outline with pen flags, an optional collision outline, transform,
// glow drawing, bounding circle and edge-exact collision.
//
// Vertices are stored already turned by `angle` and scaled by `scale`, relative to (x, y);
// SetRotation and SetScale rewrite them in place by the difference from the current transform,
// so rounding accumulates over a shape's life (there is no untransformed model). Outlines of n
// vertices have the edges (i-1, i) for i = 1..n-1 and no closing edge. Units: pixels, y down,
// degrees (0 right, 90 down).
//
// Ownership: shapes are shared (iPolyPtr, reference counted) between an entity and, once handed
// back, the free list. Create takes the most recently removed shape (last in, first out) and
// resets it; Remove links the shape onto the free list without touching its contents, so an
// owner that still tests it after Remove sees it unchanged until someone Creates it again.
// With `recycle` 0 Remove does nothing. A shape already on the free list is not linked again
// (a second Remove would make the pool hand one shape to two owners). Master shapes and the
// player's shape are simply never removed by their owners.
//
// Failure: nothing reports an error. A vertex past the 64th of an outline is rejected. The
// collision results (ix, iy, linea, lineb) are class-level and valid until the next test.
// Single-threaded.
#pragma once

#include <array>
#include <memory>

#include "platform/gfx.h"

class iPoly;
using iPolyPtr = std::shared_ptr<iPoly>;

class iPoly : public std::enable_shared_from_this<iPoly> {
 public:
  static constexpr int kMaxVertices = 64;

  iPolyPtr nextFreePoly;  // next shape of the free list; null while in use
  std::array<float, kMaxVertices> vx{}, vy{};    // drawing vertices
  std::array<float, kMaxVertices> cvx{}, cvy{};  // collision vertices
  std::array<float, kMaxVertices> visible{};     // pen of drawing vertex i: edge (i-1, i) exists
  int count = 0;    // drawing vertices
  int ccount = 0;   // collision vertices; 0 = the drawing outline also collides
  float radius = 0;  // bounding radius about (x, y); 0 = not computed yet
  float angle = 0;   // degrees the stored vertices are turned by
  float scale = 0;   // factor the stored vertices are scaled by
  float x = 0, y = 0;
  int color = 0;  // 0xRRGGBB
  int blend = 0;  // copied by Duplicate, never consulted when drawing
  float alpha = 0;
  float width = 0;  // half width of each glow strip in pixels

  // Class-level state shared by all shapes.
  static platform::ImagePtr tpImg;  // texture of the glow strips
  static platform::ImagePtr img;    // image of GlowLine
  static int tp;                    // 1 glow view, 0 debug view
  static float ix, iy;              // point of the last intersection found
  static float linea[4];            // own edge of the last kept collision hit (x1, y1, x2, y2)
  static float lineb[4];            // the other shape's edge of that hit
  static float fdistance;           // unused
  static iPolyPtr freePoly;         // head of the free list
  static int recycle;               // 1 = Remove returns shapes to the pool
  // Every static above back to its start value; the free list is emptied.
  static void ResetShared();

  // A bare shape: every scalar 0. Game code takes shapes from Create.
  iPoly() = default;

  // --- Pool, building, transform, drawing ---
  static iPolyPtr Create();
  // Hands the shape back to the pool (only a shape owned through an iPolyPtr).
  void Remove();
  void AddVertex(float x, float y, int pen);
  void AddCollisionVertex(float x, float y);
  iPolyPtr Duplicate() const;
  void Draw() const;
  void SetPosition(float x, float y);
  void SetRotation(float angle);
  void SetScale(float scale);
  void SetTransform(float angle, float scale);

  // --- Bounds and collision ---
  void CalcRadius();
  float CircleOverlap(iPoly& other);          // 1.0 when the bounding circles overlap
  int Collide(iPoly& other, int keepLines);   // 1 when any pair of edges crosses
  int CollideLine(float x1, float y1, float x2, float y2);
  float InsideDistance(float x1, float y1, float x2, float y2, float a, float b);
  static float OtherSide(float x1, float y1, float x2, float y2, float m, float px, float py,
                         float a, float b);
  static double DistanceToLineSegment(double ax, double ay, double bx, double by, double px,
                                      double py);  // squared distance from p to segment a-b
  static int Intersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                       float y4);

  // --- Drawing helpers ---
  static void DrawCircle(int cx, int cy, int r);  // one-pixel midpoint circle of Plots
  static void GlowLine(float x1, float y1, float x2, float y2);
  static float GetAngle2D(float x1, float y1, float x2, float y2);  // 0 to under 360
  static float GetDistance2D(float x1, float y1, float x2, float y2);

 private:
  bool pooled_ = false;  // on the free list; guards against linking it twice
};
