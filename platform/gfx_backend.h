// The seam between the drawing front end (gfx.cpp) and whatever shows the picture.
//
// The front end owns the drawing state and does every transform; a backend receives finished
// primitives in display pixels (y down, the logical 1024 x 768 picture), each vertex with its
// texture coordinate and an RGBA colour already clamped to 0..255, plus the texture (an image,
// or nullptr for plain colour) and a copy of the drawing state (for the blend, viewport and line
// width). Backends: the OpenGL one (gfx_gl.cpp) and the recording one (gfx_record.h).
//
// Textures: an image's `texture` is valid only while its `textureGeneration` equals
// DisplayGeneration(); a backend uploads the picture again whenever it is not, from `pixels`
// or, for a white picture, `whiteAlpha` (gfx.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gfx.h"

namespace platform {

struct GfxVertex {
  float x = 0, y = 0;  // display pixels
  float u = 0, v = 0;  // texture coordinates (0..1 of the whole texture)
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

enum class Primitive : uint8_t {
  kPoints,         // one vertex each
  kLines,          // two vertices each
  kTriangleStrip,  // one strip of any length >= 3
  kQuads,          // four vertices each, in order around the quad
};

// The whole drawing state, as the Get/Set functions of gfx.h see it (raw, unclamped).
struct DrawState {
  int colorR = 255, colorG = 255, colorB = 255;
  float alpha = 1;
  int blend = MASKBLEND;
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
  float handleX = 0, handleY = 0;
  float originX = 0, originY = 0;
  int viewportX = 0, viewportY = 0, viewportW = 0, viewportH = 0;  // 0 x 0 = whole display
  float lineWidth = 1;
  int maskR = 0, maskG = 0, maskB = 0;
  int clsR = 0, clsG = 0, clsB = 0;
  ImageFontPtr font;
};

struct DisplayMode {
  int width = 1024, height = 768;
  int depth = 0;  // 0 window, otherwise full screen at the desktop's mode
  int hz = 60;
  int flags = 0;
  std::string title;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool Open(const DisplayMode& mode) = 0;
  // Why the last Open failed, in words a player can pass on (the system's own error included).
  virtual std::string OpenError() const { return {}; }
  virtual void Close() = 0;
  virtual void SetTitle(const std::string& /*title*/) {}
  // `image` may be nullptr (untextured). `count` matches the primitive (see Primitive).
  virtual void Submit(Primitive primitive, const GfxVertex* vertices, size_t count, TImage* image,
                      const DrawState& state) = 0;
  // Fills the state's viewport (the whole display when it is empty) with the clear colour.
  virtual void Clear(const DrawState& state) = 0;
  // Shows the picture. Returns true when the backend itself waited for the vertical blank;
  // otherwise the front end paces sync 1 and -1 to 60 Hz.
  virtual bool Present(int sync) = 0;
  // Reads a rectangle of the picture (already clipped to the display), top row first.
  virtual bool ReadPixels(int x, int y, int w, int h, TPixmap& out) = 0;
  // Frees a texture of the current generation (called when its image goes away).
  virtual void ReleaseTexture(uint32_t /*texture*/) {}
  // Draw calls made for the last shown frame (0 where it means nothing).
  virtual int DrawCallsLastFrame() const { return 0; }
};

// Counts openings of the display; 0 before the first.
uint32_t DisplayGeneration();
// The drawing state in force (for code that submits primitives itself, such as glow lines).
const DrawState& CurrentDrawState();

}  // namespace platform
