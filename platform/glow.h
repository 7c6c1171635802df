// Glow-line pack: draws an image frame stretched along a segment as a textured strip with a
// colour at each end (packed 0xAARRGGBB, multiplying the texture). The strip ignores the
// drawing state's handle, origin, rotation, scale, colour and alpha; only the blend applies.
// Lines between _Begin and _End may be batched; a line outside a batch is drawn all the same.
#pragma once

#include <cstdint>

#include "platform/gfx.h"

namespace platform {

struct TPoly {
  static void Initialise();  // after every opening of the display
  static void _Begin();
  static void _End();
  // Coordinates and half width in screen pixels. Capped: a triangle strip of eight vertices
  // reaching the half width beyond each end; not capped: four vertices (flipped swaps u, v).
  static void Line(const ImagePtr& image, int frame, float x1, float y1, uint32_t colour1, float x2,
                   float y2, uint32_t colour2, float halfWidth, uint8_t capped, uint8_t flipped);
};

}  // namespace platform
