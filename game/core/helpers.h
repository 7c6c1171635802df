// Small numeric, geometry and colour helpers of the game, and two drawing helpers that work
// below the drawing layer's image calls.
//
// Reals are 32-bit floats, integers 32-bit; tests return 1 for true and 0 for false; conversions
// from real to integer truncate toward zero through platform::Int. None of these fails.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gfx.h"

// v clamped to hi, then to lo: lo wins when lo > hi; NaN gives hi (or lo when hi < lo).
float Limit(float v, float lo, float hi);
// Strictly inside: all four edges excluded.
int PointInRect(int px, int py, int rx, int ry, int rw, int rh);
// The squared distance is truncated to an integer first; touching circles do not overlap.
int CircleOverlap(float x1, float y1, int r1, float x2, float y2, int r2);
// Rectangles that only share an edge do not intersect.
int RectsIntersect(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2);
float Between(float v, float lo, float hi);  // 1.0 when lo <= v <= hi
int WithIn(float v, float lo, float hi);     // 1 when lo < v < hi
// The nearest multiple of |step|, halves away from zero.
float Round(float v, float step);
// Toward zero to a multiple of step.
float FRound(float v, float step);
// A true wrap for lo = 0 and values less than one range outside.
float Wrap(float v, float lo, float hi);

// [a, r, g, b] of a packed 0xAARRGGBB value.
std::array<int, 4> FromARGB(int argb);
// Packs [a, r, g, b] without masking: channels above 255 spill into their neighbours.
int ToARGB(const std::array<int, 4>& c);
// A colour channel clamped to 0..255.
int ClampChannel(int v);
// Each channel plus its delta, clamped to 0..255.
int AdjARGB(int argb, int da, int dr, int dg, int db);

// Draws the source rectangle (sx, sy, sw, sh), in the image's pixels, of one frame at (x, y),
// turned and scaled by the current rotation and scale; the part beyond the image's right or
// bottom edge is cut off. The frame's texture coordinates are left on the whole image.
void DrawImageArea(const platform::ImagePtr& image, float x, float y, float sx, float sy, float sw,
                   float sh, int frame = 0);

// One quad straight to the display, outside the origin, handle, rotation, scale and alpha:
// colour 1 (0..255 each) at the top and colour 2 at the bottom (horizontal 0), or colour 1 at
// the left and colour 2 at the right (any other value). Nothing is drawn while no display is open.
void DrawGradient(float x, float y, float w, float h, int r1, int g1, int b1, int r2, int g2,
                  int b2, int horizontal);
