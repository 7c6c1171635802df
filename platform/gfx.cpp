// Drawing front end: the one global drawing state, every transform, images, text and
// screenshots. Backends (gfx_backend.h) only see finished display-pixel primitives.
//
// Transform of an item drawn at (x, y): a point p of the item's own unscaled coordinates lands
// on (x, y) + origin + R(rotation) S(scale) (p - handle). Images use their own handle, every
// other item the global one. Angles are degrees, clockwise on screen (y points down).
#include "platform/gfx.h"
#include "platform/input.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "platform/font.h"
#include "platform/framestats.h"
#include "platform/gfx_backend.h"
#include "platform/gfx_gl.h"
#include "platform/image.h"
#include "platform/numeric.h"
#include "platform/stream.h"

namespace platform {

namespace {

// The single drawing context: every drawing call reads and writes this one instance through G(),
// so state set by one call (colour, transform, font) applies to all later drawing until changed.
struct GfxGlobals {
  DrawState state;
  std::shared_ptr<RenderBackend> backend;
  bool open = false;
  DisplayMode mode;
  std::string title;
  std::string openError;  // why the last Graphics() failed
  bool autoMidHandle = false;
  // Counts openings of the display; a texture is tagged with the count current when it was made,
  // and one from an earlier opening is never handed back to the backend.
  uint32_t generation = 0;
  int driver = 0, driverFlags = 2;
  // Sleep pacing: a virtual millisecond count built from the wrapping clock, and the deadline
  // of the next frame on that count.
  bool pacing = false;
  uint32_t lastMillis = 0;
  // Milliseconds since pacing started, summed from 32-bit clock steps so it does not wrap the way
  // the clock does.
  int64_t paceNow = 0;
  double paceDeadline = 0;
  std::vector<GfxVertex> scratch;  // reused by text drawing
};

GfxGlobals& G() {
  // Never destroyed: images may release textures during static destruction.
  static GfxGlobals* globals = new GfxGlobals;
  return *globals;
}

// The GL backend is made on first use unless SetRenderBackend installed another one; a null
// backend installed there is replaced the same way.
RenderBackend& Backend() {
  GfxGlobals& g = G();
  if (!g.backend) g.backend = MakeGlBackend();
  return *g.backend;
}

int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

uint8_t Channel(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

// Alpha 0.5 gives lround(127.5) = 128; anything not above zero, NaN included, gives 0.
uint8_t AlphaByte(float alpha) {
  if (!(alpha > 0)) return 0;  // also NaN
  if (alpha >= 1) return 255;
  return static_cast<uint8_t>(std::lround(alpha * 255.0f));
}

// Affine map from an item's own coordinates to display pixels.
struct Xform {
  float a, b, c, d, tx, ty;
  void Apply(float px, float py, GfxVertex& v) const {
    v.x = a * px + b * py + tx;
    v.y = c * px + d * py + ty;
  }
};

// With rotation 90, scale 1 and handle (10, 0): a = 0, b = -1, c = 1, d = 0, tx = x + originX and
// ty = y + originY - 10, so the handle lands on (x, y) + origin and the point (20, 0) lands 10
// pixels below it, turned clockwise on screen.
Xform MakeXform(float x, float y, float hx, float hy) {
  const DrawState& s = G().state;
  double rad = static_cast<double>(s.rotation) * (M_PI / 180.0);
  float cs = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
  Xform m{cs * s.scaleX, -sn * s.scaleY, sn * s.scaleX, cs * s.scaleY, 0, 0};
  m.tx = x + s.originX - (m.a * hx + m.b * hy);
  m.ty = y + s.originY - (m.c * hx + m.d * hy);
  return m;
}

// Only colour and alpha are set here; the callers fill in position and texture coordinates per
// vertex.
GfxVertex Tinted() {
  const DrawState& s = G().state;
  GfxVertex v;
  v.r = Channel(s.colorR);
  v.g = Channel(s.colorG);
  v.b = Channel(s.colorB);
  v.a = AlphaByte(s.alpha);
  return v;
}

// Four corners (left, top) to (right, bottom) of the item's own coordinates, in order around.
void Quad(const Xform& m, float left, float top, float right, float bottom, const ImageFrame& uv,
          GfxVertex* out) {
  // Corners go top-left, top-right, bottom-right, bottom-left, and the frame's u0/u1 and v0/v1
  // follow them; untextured callers pass a default ImageFrame.
  GfxVertex v = Tinted();
  const float xs[4] = {left, right, right, left};
  const float ys[4] = {top, top, bottom, bottom};
  const float us[4] = {uv.u0, uv.u1, uv.u1, uv.u0};
  const float vs[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
  for (int i = 0; i < 4; ++i) {
    m.Apply(xs[i], ys[i], v);
    v.u = us[i];
    v.v = vs[i];
    out[i] = v;
  }
}

void Submit(Primitive primitive, const GfxVertex* vertices, size_t count, TImage* image) {
  GfxGlobals& g = G();
  // Drawing while no display is open is dropped here, after the vertices were built; the backend
  // gets the whole draw state with each batch.
  if (!g.open || count == 0) return;
  g.backend->Submit(primitive, vertices, count, image, g.state);
}

void DrawFrameRect(const ImagePtr& image, float x, float y, float w, float h, int frame) {
  // A null image or a frame outside its frames draws nothing; w and h stretch the quad while the
  // frame's texture corners stay the same.
  if (!image || frame < 0 || static_cast<size_t>(frame) >= image->frames.size()) return;
  Xform m = MakeXform(x, y, image->handleX, image->handleY);
  GfxVertex quad[4];
  Quad(m, 0, 0, w, h, image->frames[static_cast<size_t>(frame)], quad);
  Submit(Primitive::kQuads, quad, 4, image.get());
}

// Sleeps so that consecutive paced flips are one period apart; after a stall longer than a
// period it starts again from now instead of rushing to catch up.
void Pace() {
  GfxGlobals& g = G();
  Clock& clock = CurrentClock();
  // Period in milliseconds: 60 Hz gives 16.67, and a mode without a rate is paced as 60 Hz.
  double period = 1000.0 / (g.mode.hz > 0 ? g.mode.hz : 60);
  uint32_t now = clock.Millis();
  // The first paced flip after an opening or reset only starts the count; it never sleeps.
  if (!g.pacing) {
    g.pacing = true;
    g.lastMillis = now;
    g.paceNow = 0;
    g.paceDeadline = period;
    return;
  }
  // Unsigned subtraction then a signed cast survives the wrap: last 0xFFFFFFF0 and now 0x10 give
  // 32 ms, and a clock set backwards gives a negative step.
  g.paceNow += static_cast<int32_t>(now - g.lastMillis);
  g.lastMillis = now;
  double ahead = g.paceDeadline - static_cast<double>(g.paceNow);
  // At 60 Hz, a deadline more than 33.3 ms ahead or more than 16.7 ms behind is dropped and set
  // one period from now, without sleeping.
  if (ahead > 2 * period || ahead < -period) {  // the clock jumped, or we fell behind
    g.paceDeadline = static_cast<double>(g.paceNow) + period;
    return;
  }
  if (ahead > 0) {
    // Rounded up so the sleep ends at or after the deadline: 4.2 ms ahead sleeps 5.
    int ms = static_cast<int>(std::ceil(ahead));
    clock.Sleep(ms);
    // The clock is read again so the count includes the time actually slept, oversleeping
    // included.
    now = clock.Millis();
    g.paceNow += static_cast<int32_t>(now - g.lastMillis);
    g.lastMillis = now;
  }
  // The deadline moves by the exact period, not from the wake-up time, so fractions add up:
  // deadlines 16.67, 33.33, 50 keep 60 flips a second on a millisecond clock.
  g.paceDeadline += period;
}

// Keeps an RGBA picture whose every texel is white as its alpha alone (see TImage).
void KeepWhiteAsAlpha(TImage& image) {
  // Every stored texel, the power-of-two padding included, must be white; a single other texel
  // leaves the RGBA form in place.
  const std::vector<uint8_t>& rgba = image.pixels.rgba;
  if (rgba.empty()) return;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    if (rgba[i] != 255 || rgba[i + 1] != 255 || rgba[i + 2] != 255) return;
  }
  image.whiteAlpha.resize(rgba.size() / 4);
  for (size_t i = 0; i < image.whiteAlpha.size(); ++i) image.whiteAlpha[i] = rgba[4 * i + 3];
  image.pixels.rgba = {};  // gives the memory back, which clear() would keep
}

// Copies the picture into the top-left of a power-of-two texture whose padding is zero bytes: 100
// x 50 becomes 128 x 64, and frame 0 spans u 0..0.78125 and v 0..0.78125. Bad sizes or an RGBA
// buffer of the wrong length give nullptr.
ImagePtr MakeImage(TPixmap&& picture, bool hasAlpha, int flags) {
  if (picture.width <= 0 || picture.height <= 0 || picture.width > kMaxPictureSide ||
      picture.height > kMaxPictureSide ||
      picture.rgba.size() != static_cast<size_t>(picture.width) * picture.height * 4) {
    return nullptr;
  }
  if (flags == -1) flags = DEFAULT_IMAGE_FLAGS;
  const DrawState& s = G().state;
  auto image = std::make_shared<TImage>();
  image->width = picture.width;
  image->height = picture.height;
  image->texWidth = NextPow2(picture.width);
  image->texHeight = NextPow2(picture.height);
  image->flags = flags;
  image->frames.push_back({0, 0, static_cast<float>(picture.width) / image->texWidth,
                           static_cast<float>(picture.height) / image->texHeight});
  TPixmap& px = image->pixels;
  px.width = image->texWidth;
  px.height = image->texHeight;
  px.rgba.assign(static_cast<size_t>(px.width) * px.height * 4, 0);
  const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
  for (int row = 0; row < picture.height; ++row) {
    std::copy_n(picture.rgba.begin() + static_cast<ptrdiff_t>(row * rowBytes), rowBytes,
                px.rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(row) * px.width * 4));
  }
  // Masking uses the mask colour at load time and exact RGB equality, and only for pictures
  // without alpha of their own; later SetMaskColor calls change no loaded image.
  if ((flags & MASKEDIMAGE) && !hasAlpha) {
    const uint8_t mr = Channel(s.maskR), mg = Channel(s.maskG), mb = Channel(s.maskB);
    for (size_t i = 0; i < px.rgba.size(); i += 4) {
      if (px.rgba[i] == mr && px.rgba[i + 1] == mg && px.rgba[i + 2] == mb) px.rgba[i + 3] = 0;
    }
  }
  KeepWhiteAsAlpha(*image);
  // Uses the picture's size, so LoadAnimImageFromMemory sets the handle again after narrowing to
  // one cell.
  if (G().autoMidHandle) MidHandleImage(image);
  return image;
}

}  // namespace

uint32_t DisplayGeneration() { return G().generation; }
const DrawState& CurrentDrawState() { return G().state; }

// --- TImage ---------------------------------------------------------------------------------

TImage::TImage(const TImage& other)
    : width(other.width),
      height(other.height),
      texWidth(other.texWidth),
      texHeight(other.texHeight),
      handleX(other.handleX),
      handleY(other.handleY),
      flags(other.flags),
      frames(other.frames),
      pixels(other.pixels),
      whiteAlpha(other.whiteAlpha) {}

// The temporary is built first, so a throwing copy leaves this image as it was; the swaps then
// hand this image's texture, its generation and its reaches to the temporary, whose destructor
// deals with that texture.
TImage& TImage::operator=(const TImage& other) {
  if (this == &other) return *this;
  TImage copy(other);
  std::swap(width, copy.width);
  std::swap(height, copy.height);
  std::swap(texWidth, copy.texWidth);
  std::swap(texHeight, copy.texHeight);
  std::swap(handleX, copy.handleX);
  std::swap(handleY, copy.handleY);
  std::swap(flags, copy.flags);
  std::swap(frames, copy.frames);
  std::swap(pixels, copy.pixels);
  std::swap(whiteAlpha, copy.whiteAlpha);
  std::swap(texture, copy.texture);  // our old texture dies with the copy
  std::swap(textureGeneration, copy.textureGeneration);
  std::swap(reaches, copy.reaches);  // ours were for the old pixels
  return *this;
}

// Two valid forms: full RGBA, or empty RGBA with one alpha byte per texel; a 4 x 2 texture needs
// 32 RGBA bytes or 8 alpha bytes.
bool TImage::HasPicture() const {
  if (pixels.width <= 0 || pixels.height <= 0) return false;
  const size_t texels = static_cast<size_t>(pixels.width) * pixels.height;
  return whiteAlpha.empty() ? pixels.rgba.size() == texels * 4
                            : pixels.rgba.empty() && whiteAlpha.size() == texels;
}

// x and y must lie inside the stored texture; in the white-alpha form the colour is always white.
std::array<uint8_t, 4> TImage::Texel(int x, int y) const {
  const size_t at = static_cast<size_t>(y) * pixels.width + x;
  if (!whiteAlpha.empty()) return {255, 255, 255, whiteAlpha[at]};
  const uint8_t* t = &pixels.rgba[at * 4];
  return {t[0], t[1], t[2], t[3]};
}

TImage::~TImage() {
  GfxGlobals& g = G();
  // Released only while the display of the texture's own opening is still open; a texture from an
  // earlier opening, or one outliving the display, is never passed to the backend.
  if (texture != 0 && g.open && textureGeneration == g.generation && g.backend) {
    g.backend->ReleaseTexture(texture);
  }
}

// --- Mode -----------------------------------------------------------------------------------

void SetGraphicsDriver(int driver, int flags) {
  G().driver = driver;
  G().driverFlags = flags;
}

bool Graphics(int width, int height, int depth, int hz, int flags) {
  GfxGlobals& g = G();
  // An open display is closed first, so a failed call leaves no display open.
  if (g.open) EndGraphics();
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    g.openError = "no display of " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels can be made";
    return false;
  }
  DisplayMode mode;
  mode.width = width;
  mode.height = height;
  mode.depth = depth;
  // A rate of 0 or less opens at 60 Hz, the rate Pace then keeps.
  mode.hz = hz > 0 ? hz : 60;
  mode.flags = flags;
  mode.title = g.title;
  // Raised before the attempt, so even a failed opening makes the earlier textures stale.
  ++g.generation;  // textures of any earlier opening are stale from here on
  if (!Backend().Open(mode)) {
    g.openError = Backend().OpenError();
    if (g.openError.empty()) g.openError = "the display could not be opened";
    return false;
  }
  g.mode = mode;
  g.open = true;
  // The new display starts a new pacing rhythm and a full-display viewport; colour, transform and
  // font are kept.
  g.pacing = false;
  g.state.viewportX = g.state.viewportY = 0;
  g.state.viewportW = width;
  g.state.viewportH = height;
  return true;
}

const std::string& GraphicsError() { return G().openError; }

void EndGraphics() {
  GfxGlobals& g = G();
  if (!g.open) return;
  g.open = false;
  // g.backend is set here: open only becomes true after Backend() made or found one, and
  // SetRenderBackend closes before replacing it.
  g.backend->Close();
}

bool GraphicsOpen() { return G().open; }
int GraphicsWidth() { return G().open ? G().mode.width : 0; }
int GraphicsHeight() { return G().open ? G().mode.height : 0; }

void Flip(int sync) {
  GfxGlobals& g = G();
  if (!g.open) return;
  // Sleep pacing runs only when a synced flip was asked for and the backend reports that it did
  // not wait for the display itself.
  bool waited = g.backend->Present(sync);
  CountShownFrame();
  if (sync != 0 && !waited) Pace();
  // Keeps the window answering its system during stretches with no input queries (the fades).
  PollSystem();
}

void Cls() {
  GfxGlobals& g = G();
  if (g.open) g.backend->Clear(g.state);
}

void SetAppTitle(const std::string& title) {
  GfxGlobals& g = G();
  g.title = title;
  if (g.open) g.backend->SetTitle(title);
}

const std::string& AppTitle() { return G().title; }

void SetRenderBackend(std::shared_ptr<RenderBackend> backend) {
  GfxGlobals& g = G();
  // Closing first keeps the old backend from holding an open display that nothing can reach any
  // more; the next Graphics opens on the new one.
  EndGraphics();
  g.backend = std::move(backend);
}

RenderBackend* CurrentRenderBackend() { return &Backend(); }

// --- State ----------------------------------------------------------------------------------

void SetColor(int r, int g, int b) {
  DrawState& s = G().state;
  s.colorR = r;
  s.colorG = g;
  s.colorB = b;
}
void GetColor(int& r, int& g, int& b) {
  const DrawState& s = G().state;
  r = s.colorR;
  g = s.colorG;
  b = s.colorB;
}
void SetAlpha(float alpha) { G().state.alpha = alpha; }
float GetAlpha() { return G().state.alpha; }
void SetBlend(int blend) { G().state.blend = blend; }
int GetBlend() { return G().state.blend; }
void SetRotation(float degrees) { G().state.rotation = degrees; }
float GetRotation() { return G().state.rotation; }
void SetScale(float sx, float sy) {
  G().state.scaleX = sx;
  G().state.scaleY = sy;
}
void GetScale(float& sx, float& sy) {
  sx = G().state.scaleX;
  sy = G().state.scaleY;
}
void SetTransform(float rotation, float sx, float sy) {
  SetRotation(rotation);
  SetScale(sx, sy);
}
void SetHandle(float x, float y) {
  G().state.handleX = x;
  G().state.handleY = y;
}
void GetHandle(float& x, float& y) {
  x = G().state.handleX;
  y = G().state.handleY;
}
void SetOrigin(float x, float y) {
  G().state.originX = x;
  G().state.originY = y;
}
void GetOrigin(float& x, float& y) {
  x = G().state.originX;
  y = G().state.originY;
}
// Stored as given, with no clamping to the display; Graphics and ResetDrawState reset it to the
// full display.
void SetViewport(int x, int y, int w, int h) {
  DrawState& s = G().state;
  s.viewportX = x;
  s.viewportY = y;
  s.viewportW = w;
  s.viewportH = h;
}
void GetViewport(int& x, int& y, int& w, int& h) {
  const DrawState& s = G().state;
  x = s.viewportX;
  y = s.viewportY;
  w = s.viewportW;
  h = s.viewportH;
}
void SetLineWidth(float width) { G().state.lineWidth = width; }
float GetLineWidth() { return G().state.lineWidth; }
void SetMaskColor(int r, int g, int b) {
  DrawState& s = G().state;
  s.maskR = r;
  s.maskG = g;
  s.maskB = b;
}
void GetMaskColor(int& r, int& g, int& b) {
  const DrawState& s = G().state;
  r = s.maskR;
  g = s.maskG;
  b = s.maskB;
}
void SetClsColor(int r, int g, int b) {
  DrawState& s = G().state;
  s.clsR = r;
  s.clsG = g;
  s.clsB = b;
}
void GetClsColor(int& r, int& g, int& b) {
  const DrawState& s = G().state;
  r = s.clsR;
  g = s.clsG;
  b = s.clsB;
}
void SetImageFont(const ImageFontPtr& font) { G().state.font = font; }
ImageFontPtr GetImageFont() { return G().state.font; }

// --- Images ---------------------------------------------------------------------------------

ImagePtr LoadImage(const std::string& path, int flags) {
  std::vector<uint8_t> bytes;
  if (!LoadBytes(path, bytes)) return nullptr;
  return LoadImageFromMemory(bytes.data(), bytes.size(), flags);
}

ImagePtr LoadImageFromMemory(const void* data, size_t size, int flags) {
  TPixmap picture;
  bool hasAlpha = false;
  if (!DecodePng(static_cast<const uint8_t*>(data), size, picture, hasAlpha)) return nullptr;
  return MakeImage(std::move(picture), hasAlpha, flags);
}

ImagePtr LoadAnimImageFromMemory(const void* data, size_t size, int cellWidth, int cellHeight,
                                 int firstCell, int cellCount, int flags) {
  // Cells are numbered row by row across the picture; partial cells at the right and bottom edges
  // are not counted.
  if (cellWidth <= 0 || cellHeight <= 0 || firstCell < 0 || cellCount <= 0) return nullptr;
  TPixmap picture;
  bool hasAlpha = false;
  if (!DecodePng(static_cast<const uint8_t*>(data), size, picture, hasAlpha)) return nullptr;
  const int columns = picture.width / cellWidth;
  const int64_t cells = int64_t{columns} * (picture.height / cellHeight);
  // A 64 x 32 picture of 16 x 16 cells has 4 columns and 8 cells, so first 5 with count 4 is
  // refused; cells wider than the picture give 0 columns and 0 cells, which refuses every request
  // before the division below.
  if (int64_t{firstCell} + cellCount > cells) return nullptr;
  ImagePtr image = MakeImage(std::move(picture), hasAlpha, flags);
  if (!image) return nullptr;
  // The image now reports one cell's size, so DrawImage draws one cell at its own size.
  image->width = cellWidth;
  image->height = cellHeight;
  image->frames.clear();
  const float tw = static_cast<float>(image->texWidth), th = static_cast<float>(image->texHeight);
  for (int cell = firstCell; cell < firstCell + cellCount; ++cell) {
    const int x = cell % columns * cellWidth, y = cell / columns * cellHeight;
    image->frames.push_back({x / tw, y / th, (x + cellWidth) / tw, (y + cellHeight) / th});
  }
  if (G().autoMidHandle) MidHandleImage(image);  // the cell's centre, not the strip's
  return image;
}

ImagePtr CreateImageFromPixmap(const TPixmap& pixmap, int flags) {
  TPixmap copy = pixmap;
  return MakeImage(std::move(copy), true, flags);
}

void AutoMidHandle(bool on) { G().autoMidHandle = on; }

// Back to the default state; with a display open the viewport covers it again, otherwise it keeps
// DrawState's default.
void ResetDrawState() {
  GfxGlobals& g = G();
  g.state = DrawState{};
  g.autoMidHandle = false;
  g.pacing = false;  // the next paced flip starts a new rhythm from the clock's reading then
  if (g.open) {
    g.state.viewportW = g.mode.width;
    g.state.viewportH = g.mode.height;
  }
}
bool AutoMidHandleEnabled() { return G().autoMidHandle; }

void SetImageHandle(const ImagePtr& image, float x, float y) {
  if (!image) return;
  image->handleX = x;
  image->handleY = y;
}

void MidHandleImage(const ImagePtr& image) {
  if (!image) return;
  image->handleX = image->width * 0.5f;
  image->handleY = image->height * 0.5f;
}

int ImageWidth(const ImagePtr& image) { return image ? image->width : 0; }
int ImageHeight(const ImagePtr& image) { return image ? image->height : 0; }

void DrawImage(const ImagePtr& image, float x, float y, int frame) {
  if (!image) return;
  DrawFrameRect(image, x, y, static_cast<float>(image->width), static_cast<float>(image->height),
                frame);
}

void DrawImageRect(const ImagePtr& image, float x, float y, float w, float h, int frame) {
  DrawFrameRect(image, x, y, w, h, frame);
}

// --- Primitives -----------------------------------------------------------------------------

void DrawRect(float x, float y, float w, float h) {
  const DrawState& s = G().state;
  Xform m = MakeXform(x, y, s.handleX, s.handleY);
  GfxVertex quad[4];
  Quad(m, 0, 0, w, h, ImageFrame{}, quad);
  Submit(Primitive::kQuads, quad, 4, nullptr);
}

void DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel) {
  const DrawState& s = G().state;
  // The transform is anchored at the start point, so rotation and scale turn the line about (x1,
  // y1) and the end is placed by its offset from there.
  Xform m = MakeXform(x1, y1, s.handleX, s.handleY);
  GfxVertex line[2] = {Tinted(), Tinted()};
  m.Apply(0, 0, line[0]);
  m.Apply(x2 - x1, y2 - y1, line[1]);
  Submit(Primitive::kLines, line, 2, nullptr);
  // The end vertex is also drawn as a point so the last pixel is lit.
  if (drawLastPixel) Submit(Primitive::kPoints, &line[1], 1, nullptr);
}

void Plot(float x, float y) {
  const DrawState& s = G().state;
  GfxVertex point = Tinted();
  MakeXform(x, y, s.handleX, s.handleY).Apply(0, 0, point);
  Submit(Primitive::kPoints, &point, 1, nullptr);
}

// --- Text -----------------------------------------------------------------------------------

ImageFontPtr LoadImageFont(const std::string& path, int size, int style) {
  std::vector<uint8_t> bytes;
  if (!LoadBytes(path, bytes)) return nullptr;
  auto font = std::make_shared<TImageFont>();
  // Bit 4 of style chooses smooth grey glyphs, otherwise one-bit ones; no other style bit is read.
  if (!font->Build(bytes, size, (style & 4) != 0)) return nullptr;
  return font;
}

void DrawText(const std::string& text, float x, float y) {
  GfxGlobals& g = G();
  const ImageFontPtr font = g.state.font;
  if (!font || !g.open) return;
  Xform m = MakeXform(x, y, g.state.handleX, g.state.handleY);
  const ImagePtr& atlas = font->Atlas();
  g.scratch.clear();
  int pen = 0;
  for (char c : text) {
    const TImageFont::Glyph& glyph = font->GlyphFor(static_cast<unsigned char>(c));
    if (glyph.frame >= 0) {
      float left = static_cast<float>(pen + glyph.left);
      // Lines up each glyph's box from the top of the line: with ascender 12 and glyph top 9 the
      // box starts 3 pixels below y, so y is the top of the text, not its baseline.
      float top = static_cast<float>(font->Ascender() - glyph.top);
      size_t at = g.scratch.size();
      g.scratch.resize(at + 4);
      Quad(m, left, top, left + glyph.width, top + glyph.height,
           atlas->frames[static_cast<size_t>(glyph.frame)], &g.scratch[at]);
    }
    // Glyphs without a frame, blanks and missing codes alike, still move the pen by their advance,
    // which is 0 for a missing code.
    pen += glyph.advance;
  }
  // All glyphs go to the backend in one batch with the atlas as texture; text with nothing
  // drawable submits nothing.
  Submit(Primitive::kQuads, g.scratch.data(), g.scratch.size(), atlas.get());
}

int TextWidth(const std::string& text) {
  const ImageFontPtr& font = G().state.font;
  // Unscaled pixels of the current font, with rotation and scale ignored; 0 without a font.
  return font ? font->Width(text) : 0;
}

int TextHeight(const std::string& /*text*/) {
  const ImageFontPtr& font = G().state.font;
  return font ? font->LineHeight() : 0;
}

// --- Screenshots ----------------------------------------------------------------------------

PixmapPtr GrabPixmap(int x, int y, int w, int h) {
  GfxGlobals& g = G();
  if (!g.open || w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) return nullptr;
  auto out = std::make_shared<TPixmap>();
  out->width = w;
  out->height = h;
  out->rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  // Parts of the rectangle off the display come back opaque black.
  for (size_t i = 3; i < out->rgba.size(); i += 4) out->rgba[i] = 255;
  // The part of the rectangle that lies on the display (64-bit: x + w may overflow).
  int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  int64_t right = std::min<int64_t>(int64_t{x} + w, g.mode.width);
  int64_t bottom = std::min<int64_t>(int64_t{y} + h, g.mode.height);
  if (left >= right || top >= bottom) return out;
  TPixmap part;
  int pw = static_cast<int>(right - left), ph = static_cast<int>(bottom - top);
  if (!g.backend->ReadPixels(static_cast<int>(left), static_cast<int>(top), pw, ph, part) ||
      part.rgba.size() != static_cast<size_t>(pw) * ph * 4) {
    return out;
  }
  for (int row = 0; row < ph; ++row) {
    for (int col = 0; col < pw; ++col) {
      size_t src = (static_cast<size_t>(row) * pw + col) * 4;
      // Places the read part at its offset inside the requested rectangle: with x = -10 the
      // display's column 0 lands at column 10.
      size_t dst = (static_cast<size_t>(top - y + row) * w + (left - x + col)) * 4;
      // Only red, green and blue are copied, so every grabbed pixel stays fully opaque.
      std::copy_n(part.rgba.begin() + static_cast<ptrdiff_t>(src), 3,
                  out->rgba.begin() + static_cast<ptrdiff_t>(dst));
    }
  }
  return out;
}

bool SavePixmapPNG(const PixmapPtr& pixmap, const std::string& path, int compression) {
  std::vector<uint8_t> bytes;
  if (!pixmap || !EncodePng(*pixmap, compression, bytes)) return false;
  StreamPtr stream = WriteStream(path);
  if (!stream) return false;
  // True only when every byte was written and the flush succeeded; the stream is closed either
  // way.
  bool ok = stream->Write(bytes.data(), bytes.size()) == bytes.size() && stream->Flush();
  stream->Close();
  return ok;
}

}  // namespace platform
