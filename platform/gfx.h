// Drawing and display layer: one global 2D drawing state over a pluggable backend.
//
// The front end (gfx.cpp) owns the whole drawing state and does every transform itself; a
// backend only receives finished screen-space primitives (see gfx_backend.h). The real backend
// draws with OpenGL into the window itself when it shows the picture one to one, otherwise into
// an offscreen picture scaled into the window at Flip; the recording backend keeps every
// primitive for tests. Units: pixels of the logical display, y down; angles in
// degrees; colour channels 0..255 stored raw (values outside that range are kept and clamped
// only when drawing); alpha 0..1 stored raw.
//
// Blend modes: 1 mask, 2 solid, 3 alpha (src*a + dst*(1-a)), 4 light (src*a + dst), 5 shade.
// Failure: Graphics() returns false when no display can be opened (GraphicsError() says why);
// loaders return nullptr.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class RenderBackend;

enum BlendMode : int {
  MASKBLEND = 1,
  SOLIDBLEND = 2,
  ALPHABLEND = 3,
  LIGHTBLEND = 4,
  SHADEBLEND = 5
};

// Image flags. MASKEDIMAGE: in a picture without an alpha channel, pixels of the mask colour
// (SetMaskColor at load time) become transparent. FILTEREDIMAGE: smooth (linear) scaling.
enum ImageFlags : int { MASKEDIMAGE = 1, FILTEREDIMAGE = 2, DEFAULT_IMAGE_FLAGS = 3 };

// Texture coordinates of one image frame; the atlas rewrites them (they are plain data).
struct ImageFrame {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Pixels in RGBA8, top row first.
struct TPixmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};
using PixmapPtr = std::shared_ptr<TPixmap>;

// An image: its picture lies at the top left of a power-of-two texture. The pixels stay on the
// CPU side so the texture can be re-uploaded after the display is reopened. A picture whose
// every texel is white (a font's glyphs, a glow) keeps only its alpha there: a quarter of the
// memory, and the form its texture takes too. Read texels through Texel(), which knows both.
class TImage {
 public:
  TImage() = default;
  // A copy gets its own texture (uploaded when first drawn); the texture dies with its image.
  TImage(const TImage& other);
  TImage& operator=(const TImage& other);
  ~TImage();

  int width = 0, height = 0;        // picture size in pixels (one frame's cell for strips)
  int texWidth = 0, texHeight = 0;  // texture size: next powers of two of the picture's sides
  float handleX = 0, handleY = 0;   // pivot in the image's own unscaled pixels
  int flags = 0;
  std::vector<ImageFrame> frames;  // at least one
  // The whole picture, texWidth x texHeight: RGBA8 in `pixels.rgba`, or, for a white picture,
  // a byte of alpha a texel in `whiteAlpha` with `pixels.rgba` empty. `pixels` gives the size.
  TPixmap pixels;
  std::vector<uint8_t> whiteAlpha;
  uint32_t texture = 0;            // backend handle; 0 = not uploaded yet
  uint32_t textureGeneration = 0;  // display generation the texture belongs to
  // Which part of each drawn rectangle of `pixels` can show at all, worked out when first drawn
  // (visible.cpp); not copied.
  mutable std::shared_ptr<struct FrameReaches> reaches;

  // True when the pixels hold a whole picture of their size, in either form.
  bool HasPicture() const;
  // Red, green, blue and alpha of texel (x, y), which must lie inside the picture.
  std::array<uint8_t, 4> Texel(int x, int y) const;
};
using ImagePtr = std::shared_ptr<TImage>;

class TImageFont;
using ImageFontPtr = std::shared_ptr<TImageFont>;

// --- Mode ---------------------------------------------------------------------------------
void SetGraphicsDriver(int driver, int flags);  // driver 0 = OpenGL 2D; flags 2 = back buffer
// depth 0: a window at the desktop's depth; any other depth: full screen (the desktop's mode,
// the picture letterboxed, never a change of the desktop's resolution). Returns false on failure.
bool Graphics(int width, int height, int depth = 0, int hz = 60, int flags = 0);
// Why the last failed Graphics() call failed, naming the system's own error where there is one.
const std::string& GraphicsError();
void EndGraphics();
bool GraphicsOpen();
int GraphicsWidth();
int GraphicsHeight();
// sync 1: after the vertical blank (paced to 60 Hz where the driver does not wait); 0: at once;
// -1: paced to 60 Hz by sleeping.
void Flip(int sync = -1);
void Cls();
void SetAppTitle(const std::string& title);
const std::string& AppTitle();

// Backend seam: the default is the OpenGL backend; tests install a recording backend.
void SetRenderBackend(std::shared_ptr<RenderBackend> backend);
RenderBackend* CurrentRenderBackend();

// --- State (readable back exactly) ----------------------------------------------------------
// Every setting below back to its start value (white, opaque, mask blend, no rotation, scale 1,
// handle and origin 0, no font, automatic mid handle off); the viewport becomes the whole open
// display; flip pacing starts again at the next paced flip. The display itself, its mode and
// the backend stay.
void ResetDrawState();
void SetColor(int r, int g, int b);
void GetColor(int& r, int& g, int& b);
void SetAlpha(float alpha);
float GetAlpha();
void SetBlend(int blend);
int GetBlend();
void SetRotation(float degrees);
float GetRotation();
void SetScale(float sx, float sy);  // keeps the rotation
void GetScale(float& sx, float& sy);
void SetTransform(float rotation = 0, float sx = 1, float sy = 1);
void SetHandle(float x, float y);
void GetHandle(float& x, float& y);
void SetOrigin(float x, float y);
void GetOrigin(float& x, float& y);
void SetViewport(int x, int y, int w, int h);
void GetViewport(int& x, int& y, int& w, int& h);
void SetLineWidth(float width);
float GetLineWidth();
void SetMaskColor(int r, int g, int b);
void GetMaskColor(int& r, int& g, int& b);
void SetClsColor(int r, int g, int b);
void GetClsColor(int& r, int& g, int& b);
void SetImageFont(const ImageFontPtr& font);  // with nullptr text draws nothing and measures 0
ImageFontPtr GetImageFont();

// --- Images ---------------------------------------------------------------------------------
// flags -1 = the default (masked, filtered). Path may be "incbin::" + an embedded name.
ImagePtr LoadImage(const std::string& path, int flags = -1);
ImagePtr LoadImageFromMemory(const void* data, size_t size, int flags = -1);
// An animation strip: the picture cut into cells of cellWidth x cellHeight, left to right and
// then top to bottom; the image's frames are cellCount cells from firstCell on, and its width
// and height are one cell's. nullptr when the picture does not hold that many cells.
ImagePtr LoadAnimImageFromMemory(const void* data, size_t size, int cellWidth, int cellHeight,
                                 int firstCell, int cellCount, int flags = -1);
// The pixmap is RGBA, so masking never applies; nullptr for an empty or inconsistent pixmap.
ImagePtr CreateImageFromPixmap(const TPixmap& pixmap, int flags = -1);
void AutoMidHandle(bool on);
bool AutoMidHandleEnabled();
void SetImageHandle(const ImagePtr& image, float x, float y);
void MidHandleImage(const ImagePtr& image);
int ImageWidth(const ImagePtr& image);
int ImageHeight(const ImagePtr& image);
void DrawImage(const ImagePtr& image, float x, float y, int frame = 0);
// Stretches the frame over (-hx, -hy) to (w - hx, h - hy) about (x, y).
void DrawImageRect(const ImagePtr& image, float x, float y, float w, float h, int frame = 0);

// --- Primitives -----------------------------------------------------------------------------
void DrawRect(float x, float y, float w, float h);  // scale acts on the size, not the position
void DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel = true);
void Plot(float x, float y);

// --- Text -----------------------------------------------------------------------------------
// A TrueType font rasterised at `size` pixels (style 4 = smoothed, else one bit per pixel);
// nullptr when the file cannot be read or parsed. Characters are 8-bit codes (Latin-1); those
// the font lacks draw nothing and advance 0. TextHeight is the font's line height.
ImageFontPtr LoadImageFont(const std::string& path, int size, int style = 4);
void DrawText(const std::string& text, float x, float y);
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);

// --- Screenshots ----------------------------------------------------------------------------
// The picture as drawn so far, opaque; the part outside the display is black. After Flip and
// before any drawing it is what the driver keeps of the frame shown (the whole frame with Mesa;
// other drivers may keep an older one).
// nullptr while the display is closed or for an empty rectangle.
PixmapPtr GrabPixmap(int x, int y, int w, int h);
bool SavePixmapPNG(const PixmapPtr& pixmap, const std::string& path, int compression = 0);

}  // namespace platform
