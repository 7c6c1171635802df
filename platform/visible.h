// What of a textured primitive can show: the OpenGL backend rasterises only that, so a glow
// sprite whose texture fades to nothing well inside its square costs the pixels of its visible
// part, and a sprite that cannot show at all (a zero alpha, black under additive blending)
// costs none. The picture stays the same: everything cut away changes no channel by as much as
// half a level, filtered or not. The drawing front end and the recording backend still see the
// primitives whole.
//
// Only what is known to map exactly is cut: quads and triangle strips whose texture
// coordinates run straight across parallelograms (as images, text and glow lines are drawn),
// with frames on whole texels, under alpha, additive or masked blending. Anything else is left
// as it is.
#pragma once

#include <cstddef>

#include "platform/gfx_backend.h"

namespace platform {

// The part of the texels (x0, y0) to (x1, y1) of the image's texture that can change the
// picture when drawn with `blend` and vertex colours whose largest channel is at most `colour`
// and whose alpha is at most `alpha` (both 0..1): left, top, right, bottom as fractions of that
// rectangle. False when nothing of it can show. Worked out once per rectangle and kept with the
// image.
bool VisibleTexels(const TImage& image, long x0, long y0, long x1, long y1, int blend, float colour,
                   float alpha, float part[4]);

// Cuts the primitive's vertices (rewritten in place) down to what can show; returns the number
// of vertices left: `count` when only cut, fewer when quads that cannot show were dropped, 0
// when nothing can show.
size_t TrimToVisible(Primitive primitive, GfxVertex* vertices, size_t count, const TImage* image,
                     int blend);

// On by default; off, TrimToVisible leaves every primitive whole (to compare pictures).
void SetTrimToVisible(bool on);

}  // namespace platform
