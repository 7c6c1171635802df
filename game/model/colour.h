// TARGB: the game's colour value, four channels 0..255 with their packed 0xAARRGGBB form and
// a fade-in that starts from white and runs to the colour over a number of logic steps.
//
// Every setter keeps `argb` equal to the packing of a, r, g, b. A colour given as 0xRRGGBB has
// alpha 0. Set with an array of a length other than 1, 3 or 4 is a fatal error (RuntimeError).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TARGB {
 public:
  static constexpr int ALPHA = 0, RED = 1, GREEN = 2, BLUE = 3;

  int a = 255;
  int r = 255;
  int g = 255;
  int b = 255;
  int argb = static_cast<int>(0xFFFFFFFFu);
  float blendframe = -1;      // steps of fade left; -1: no fade running
  float blendframes = 0;      // length of the fade in steps
  int blendcolor = 0xFFFFFF;  // the fade starts from this colour

  static std::shared_ptr<TARGB> Create(const std::vector<int>& values);
  // 1 value: packed; 3: opaque r, g, b; 4: a, r, g, b; anything else: fatal error.
  void Set(const std::vector<int>& values);
  void CopyTo(TARGB& target) const { target._FromInt(argb); }
  void CopyFrom(const TARGB& source) { _FromInt(source.argb); }
  // The colour of this step of the fade (counting it down one step), or `argb` when none runs.
  int Blend();
  // Adds the deltas, each channel clamped to 0..255.
  void AdjARGB(int da, int dr, int dg, int db);
  void _SetARGB();
  void _FromInt(int v);
  void _FromArray(const int values[4]);
};
