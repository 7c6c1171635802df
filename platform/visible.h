// What of a textured primitive can show: the OpenGL backend rasterises only that, so a glow
// sprite whose texture fades to nothing well inside its square costs the pixels of its visible
// part, and a sprite that cannot show at all (a zero alpha, black under additive blending)
// costs none. The picture stays the same to the eye: what is cut away of one primitive adds
// under one level to any channel, filtered or not, so a pixel changes by at most a level for each
// primitive cut over it (faint tails of glows, a few levels where many overlap). The drawing
// front end and the recording backend still see the primitives whole.
//
// Only what is known to map exactly is cut: quads, and the stretches of triangle strips drawn
// in pairs across (as glow lines are), that are parallelograms with texture coordinates running
// straight across them (as images, text and glow lines are drawn), under alpha, additive or
// masked blending. Each is cut to the box around its texels that can show.
// Anything else is drawn whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx_backend.h"

namespace platform {

// Triangles as the OpenGL backend draws them: indices into `vertices`, three a triangle.
struct TriangleMesh {
  std::vector<GfxVertex> vertices;
  std::vector<uint32_t> indices;
};

// Appends to `mesh` the triangles that cover what can show of a triangle strip or of quads
// (nothing for a part that cannot show; points and lines are no triangles and append nothing).
// The vertices of what is cut are where the primitive's own mapping puts them: position,
// texture coordinate and colour in step.
void AddVisibleTriangles(Primitive primitive, const GfxVertex* vertices, size_t count,
                         const TImage* image, int blend, TriangleMesh& mesh);

// On by default; off, AddVisibleTriangles draws every primitive whole (to compare pictures).
void SetTrimToVisible(bool on);

}  // namespace platform
