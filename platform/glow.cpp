// Glow-line pack: an image frame stretched along a segment as a textured triangle strip.
//
// Texture coordinates below are fractions of the frame; they are mapped into the frame's part
// of the texture (an image sits at the top left of a power-of-two texture). Consecutive strips
// with the same texture and blend are batched by the backend, so _Begin and _End need to do
// nothing: a line outside any batch is drawn exactly like one inside.
#include "platform/glow.h"

#include <cmath>

#include "platform/gfx_backend.h"

namespace platform {

namespace {

// Emits the strip through the backend directly: the drawing state's transform, colour and
// alpha do not apply to glow lines, only its blend.
void SubmitStrip(TImage* image, const GfxVertex* vertices, size_t count) {
  if (!GraphicsOpen()) return;
  CurrentRenderBackend()->Submit(Primitive::kTriangleStrip, vertices, count, image,
                                 CurrentDrawState());
}

GfxVertex Vertex(float x, float y, float u, float v, uint32_t argb, const ImageFrame& frame) {
  GfxVertex out;
  out.x = x;
  out.y = y;
  out.u = frame.u0 + u * (frame.u1 - frame.u0);
  out.v = frame.v0 + v * (frame.v1 - frame.v0);
  out.a = static_cast<uint8_t>(argb >> 24);
  out.r = static_cast<uint8_t>(argb >> 16);
  out.g = static_cast<uint8_t>(argb >> 8);
  out.b = static_cast<uint8_t>(argb);
  return out;
}

}  // namespace

void TPoly::Initialise() {}
void TPoly::_Begin() {}
void TPoly::_End() {}

void TPoly::Line(const ImagePtr& image, int frame, float x1, float y1, uint32_t colour1, float x2,
                 float y2, uint32_t colour2, float halfWidth, uint8_t capped, uint8_t flipped) {
  if (!image || frame < 0 || static_cast<size_t>(frame) >= image->frames.size()) return;
  const ImageFrame& fr = image->frames[static_cast<size_t>(frame)];
  // f: the half width along the direction from p2 to p1. A segment of length 0 (or one whose
  // length does not compute) has no direction; it takes (1, 0), which draws a round dot.
  float dx = x1 - x2, dy = y1 - y2;
  float length = std::sqrt(dx * dx + dy * dy);
  float fx = halfWidth, fy = 0;
  if (length > 0 && std::isfinite(length)) {
    fx = dx / length * halfWidth;
    fy = dy / length * halfWidth;
  }
  float qx = -fy, qy = fx;  // f turned by +90 degrees
  if (capped) {
    const GfxVertex strip[8] = {
        Vertex(x1 + qx + fx, y1 + qy + fy, 1, 0, colour1, fr),
        Vertex(x1 - qx + fx, y1 - qy + fy, 1, 1, colour1, fr),
        Vertex(x1 + qx, y1 + qy, 0.4985f, 0, colour1, fr),
        Vertex(x1 - qx, y1 - qy, 0.4985f, 1, colour1, fr),
        Vertex(x2 + qx, y2 + qy, 0.5015f, 0, colour2, fr),
        Vertex(x2 - qx, y2 - qy, 0.5015f, 1, colour2, fr),
        Vertex(x2 + qx - fx, y2 + qy - fy, 1, 0, colour2, fr),
        Vertex(x2 - qx - fx, y2 - qy - fy, 1, 1, colour2, fr),
    };
    SubmitStrip(image.get(), strip, 8);
    return;
  }
  // Not capped: (u, v) of the second and third vertex swap when flipped.
  float u1 = flipped ? 1.0f : 0.0f, v1 = flipped ? 0.0f : 1.0f;
  const GfxVertex strip[4] = {
      Vertex(x1 + qx, y1 + qy, 0, 0, colour1, fr),
      Vertex(x1 - qx, y1 - qy, u1, v1, colour1, fr),
      Vertex(x2 + qx, y2 + qy, v1, u1, colour2, fr),
      Vertex(x2 - qx, y2 - qy, 1, 1, colour2, fr),
  };
  SubmitStrip(image.get(), strip, 4);
}

}  // namespace platform
