// OpenGL backend and the SDL window behind the display (gfx_gl.h, sdl_display.h).
//
// Everything is drawn with indexed triangles, lines or points from one streamed vertex buffer;
// quads and strips are cut into triangles here. Each frame is drawn straight into the window's
// framebuffer when the window shows the picture one to one; otherwise into an offscreen picture
// that Present copies, scaled and letterboxed, into the window with one framebuffer blit. The
// window's size is measured every frame from its real framebuffer, not from what was asked for:
// a window manager need not grant a full-screen request. Both targets keep OpenGL's bottom-up
// row order; ReadPixels turns it top row first.
#include "platform/gfx_gl.h"

#include <GL/glx.h>
#include <SDL.h>
#include <SDL_opengl.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/sdl_display.h"
#include "platform/visible.h"

namespace platform {

namespace {

// The window of the open display, read by the SDL input source through sdl_display.h.
SDL_Window* g_window = nullptr;
int g_logicalWidth = 1024, g_logicalHeight = 768;
int g_drawableWidth = 0, g_drawableHeight = 0;  // the window's framebuffer, last measured

// Functions past OpenGL 1.1 that Linux's libGL need not export: fetched from the context.
struct GlFunctions {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
  PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
  PFNGLGENBUFFERSPROC GenBuffers = nullptr;
  PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
  PFNGLBINDBUFFERPROC BindBuffer = nullptr;
  PFNGLBUFFERDATAPROC BufferData = nullptr;

  template <typename F>
  static bool Load(F& f, const char* name, const char* extName) {
    f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    if (f == nullptr && extName != nullptr) f = reinterpret_cast<F>(SDL_GL_GetProcAddress(extName));
    return f != nullptr;
  }
  bool LoadAll() {
    return Load(GenFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT") &&
           Load(DeleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT") &&
           Load(BindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT") &&
           Load(FramebufferTexture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT") &&
           Load(CheckFramebufferStatus, "glCheckFramebufferStatus",
                "glCheckFramebufferStatusEXT") &&
           Load(BlitFramebuffer, "glBlitFramebuffer", "glBlitFramebufferEXT") &&
           Load(GenBuffers, "glGenBuffers", "glGenBuffersARB") &&
           Load(DeleteBuffers, "glDeleteBuffers", "glDeleteBuffersARB") &&
           Load(BindBuffer, "glBindBuffer", "glBindBufferARB") &&
           Load(BufferData, "glBufferData", "glBufferDataARB");
  }
};

// The letterbox: where the logical picture lies in a drawable of dw x dh pixels.
struct Letterbox {
  double scale, offsetX, offsetY;
};

Letterbox FitPicture(int dw, int dh, int width, int height) {
  double scale = std::min(static_cast<double>(dw) / width, static_cast<double>(dh) / height);
  if (!(scale > 0)) scale = 1;
  return {scale, (dw - width * scale) / 2, (dh - height * scale) / 2};
}

// What must be equal for two primitives to share a draw call.
struct BatchKey {
  GLenum mode = GL_TRIANGLES;
  GLuint texture = 0;
  int blend = 0;
  int scissor[4] = {0, 0, 0, 0};
  float lineWidth = 1;
  bool operator==(const BatchKey& o) const {
    return mode == o.mode && texture == o.texture && blend == o.blend &&
           std::equal(scissor, scissor + 4, o.scissor) &&
           (mode != GL_LINES || lineWidth == o.lineWidth);
  }
};

// White pictures of at least this many texels (256 kB as RGBA) go to the driver as alpha alone.
constexpr size_t kAlphaAloneFromTexels = size_t{1} << 16;

// Quick swaps in a row after which a granted swap interval is taken to be ignored by the driver
// (software renderers accept it and then do not wait).
constexpr int kQuickSwapsToDistrust = 3;
constexpr uint32_t kQuickSwapMs = 4;

class GlBackend : public RenderBackend {
 public:
  ~GlBackend() override { Close(); }

  bool Open(const DisplayMode& mode) override;
  std::string OpenError() const override { return openError_; }
  void Close() override;
  void SetTitle(const std::string& title) override {
    if (window_ != nullptr) SDL_SetWindowTitle(window_, title.c_str());
  }
  void Submit(Primitive primitive, const GfxVertex* vertices, size_t count, TImage* image,
              const DrawState& state) override;
  void Clear(const DrawState& state) override;
  bool Present(int sync) override;
  bool ReadPixels(int x, int y, int w, int h, TPixmap& out) override;
  void ReleaseTexture(uint32_t texture) override;
  int DrawCallsLastFrame() const override { return lastFrameDrawCalls_; }

 private:
  GLuint TextureFor(TImage* image);
  void ScissorFor(const DrawState& state, int out[4]) const;
  void Flush();
  void ApplyBlend(int blend);
  // Measures the window and binds the target of the frame about to be drawn (once a frame).
  void BeginFrame();
  void MeasureDrawable();
  bool EnsureOffscreen();
  void ShowScaled();

  // Closes what Open made so far and keeps the reason, with SDL's own error text.
  bool Fail(const std::string& what);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string openError_;
  GlFunctions gl_;
  int width_ = 0, height_ = 0;
  GLuint fbo_ = 0, picture_ = 0, white_ = 0, vbo_ = 0, ibo_ = 0;  // fbo_, picture_: when scaled
  bool frameBegun_ = false;
  bool direct_ = true;  // this frame is drawn into the window's own framebuffer
  int swapInterval_ = -1;  // last interval asked of the driver (-1: none yet)
  bool swapIntervalGranted_ = false;
  bool vsyncTrusted_ = true;
  int quickSwaps_ = 0;
  uint32_t lastSwapMs_ = 0;

  BatchKey key_;
  std::vector<GfxVertex> vertices_;
  std::vector<GLuint> indices_;
  TriangleMesh visible_;  // the strip or quads being submitted, cut to what can show
  int drawCalls_ = 0;
  int lastFrameDrawCalls_ = 0;
};

bool GlBackend::Fail(const std::string& what) {
  const char* sdl = SDL_GetError();
  openError_ = sdl != nullptr && *sdl != '\0' ? what + " (" + sdl + ")" : what;
  Close();
  return false;
}

bool GlBackend::Open(const DisplayMode& mode) {
  Close();
  openError_.clear();
  SDL_ClearError();
  if (!detail::EnsureSdlVideo()) return Fail("no video device could be started");
  // Finding no display, SDL falls back to a driver that shows nothing; a game nobody can see
  // must not start, unless that driver was asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                            std::strcmp(driver, "dummy") == 0) &&
      SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
    SDL_ClearError();
    return Fail(std::string("no display was found (SDL offers only its ") + driver +
                " video driver)");
  }
  // Mesa's software renderer frees its per-frame buffers and allocates them anew. By default
  // the C library hands a freed top of the heap back to the system, and the next frame faults
  // every page in again: on a level-10 field that alone kept frames from 60 a second. Freed
  // heap up to 64 MB is kept for reuse instead; the peak in use is unchanged.
  // Setting it also freezes the size from which a block gets a mapping of its own, given back
  // when freed, wherever the C library's own tuning had moved it by then (to half a megabyte,
  // by the start-up so far). Blocks below that size come from the heap, and the pictures and
  // sounds decoded and let go while loading would leave it higher for good: 0.7 MB more at
  // peak. So that size goes back to the C library's starting one, 128 kB.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 128 << 10);
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (mode.depth != 0) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(mode.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             mode.width, mode.height, flags);
  if (window_ == nullptr) return Fail("the window could not be made");
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr || SDL_GL_MakeCurrent(window_, context_) != 0) {
    return Fail("no OpenGL context could be made");
  }
  if (!gl_.LoadAll()) {
    SDL_ClearError();
    return Fail("OpenGL lacks framebuffer objects or vertex buffers");
  }
  width_ = mode.width;
  height_ = mode.height;

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  gl_.GenBuffers(1, &vbo_);
  gl_.GenBuffers(1, &ibo_);

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glAlphaFunc(GL_GEQUAL, 0.5f);
  g_window = window_;
  g_logicalWidth = width_;
  g_logicalHeight = height_;
  frameBegun_ = false;
  direct_ = true;
  BeginFrame();
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  frameBegun_ = false;  // the first frame measures the window again when it starts

  swapInterval_ = -1;
  swapIntervalGranted_ = false;
  vsyncTrusted_ = true;
  quickSwaps_ = 0;
  lastSwapMs_ = CurrentClock().Millis();
  key_ = BatchKey{};
  vertices_.clear();
  indices_.clear();
  drawCalls_ = lastFrameDrawCalls_ = 0;
  return true;
}

void GlBackend::Close() {
  if (context_ != nullptr) {
    SDL_GL_MakeCurrent(window_, context_);
    if (fbo_ != 0) gl_.DeleteFramebuffers(1, &fbo_);
    if (vbo_ != 0) gl_.DeleteBuffers(1, &vbo_);
    if (ibo_ != 0) gl_.DeleteBuffers(1, &ibo_);
    GLuint textures[2] = {picture_, white_};
    glDeleteTextures(2, textures);
    SDL_GL_DeleteContext(context_);
  }
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (g_window == window_) g_window = nullptr;
  window_ = nullptr;
  context_ = nullptr;
  fbo_ = picture_ = white_ = vbo_ = ibo_ = 0;
  vertices_.clear();
  indices_.clear();
}

void GlBackend::MeasureDrawable() {
  // SDL reports the size it asked the window system for; GLX knows the framebuffer's own.
  int w = 0, h = 0;
  Display* display = glXGetCurrentDisplay();
  GLXDrawable drawable = glXGetCurrentDrawable();
  if (display != nullptr && drawable != 0) {
    unsigned int gw = 0, gh = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &gw);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &gh);
    w = static_cast<int>(gw);
    h = static_cast<int>(gh);
  }
  if (w <= 0 || h <= 0) SDL_GL_GetDrawableSize(window_, &w, &h);  // not GLX (Wayland's EGL)
  g_drawableWidth = w;
  g_drawableHeight = h;
}

bool GlBackend::EnsureOffscreen() {
  if (fbo_ != 0) return true;
  glGenTextures(1, &picture_);
  glBindTexture(GL_TEXTURE_2D, picture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl_.GenFramebuffers(1, &fbo_);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
  if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);  // a new picture starts black, as the display does
    return true;
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.DeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &picture_);
  fbo_ = picture_ = 0;
  return false;
}

void GlBackend::BeginFrame() {
  if (frameBegun_) return;
  frameBegun_ = true;
  MeasureDrawable();
  // Where the offscreen picture cannot be made the picture is drawn unscaled rather than not.
  direct_ = (g_drawableWidth == width_ && g_drawableHeight == height_) || !EnsureOffscreen();
  gl_.BindFramebuffer(GL_FRAMEBUFFER, direct_ ? 0 : fbo_);
  glViewport(0, 0, width_, height_);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width_, height_, 0, -1, 1);  // y down, one unit a pixel
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

GLuint GlBackend::TextureFor(TImage* image) {
  if (image == nullptr) return white_;
  if (image->texture != 0 && image->textureGeneration == DisplayGeneration()) {
    return image->texture;
  }
  if (!image->HasPicture()) return white_;
  const TPixmap& px = image->pixels;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint filter = (image->flags & FILTEREDIMAGE) ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A white picture draws the same as alpha alone or as RGBA: the texture environment multiplies
  // the vertex colour by white either way. A large one (a font's atlas) goes to the driver as
  // alpha alone, at a quarter of the memory. A small one goes as RGBA: a software renderer
  // samples that faster, and the glows drawn over much of every frame are small white pictures
  // (a twentieth of the CPU of the menu and of a level-10 field).
  const std::vector<uint8_t>& alpha = image->whiteAlpha;
  if (alpha.size() >= kAlphaAloneFromTexels) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, px.width, px.height, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 alpha.data());
  } else {
    std::vector<uint8_t> widened;  // a small white picture, as RGBA
    if (!alpha.empty()) {
      widened.assign(alpha.size() * 4, 255);
      for (size_t i = 0; i < alpha.size(); ++i) widened[4 * i + 3] = alpha[i];
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, px.width, px.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 alpha.empty() ? px.rgba.data() : widened.data());
  }
  image->texture = texture;
  image->textureGeneration = DisplayGeneration();
  return texture;
}

void GlBackend::ScissorFor(const DrawState& state, int out[4]) const {
  int x0 = 0, y0 = 0, x1 = width_, y1 = height_;
  if (state.viewportW > 0 && state.viewportH > 0) {
    x0 = std::clamp(state.viewportX, 0, width_);
    y0 = std::clamp(state.viewportY, 0, height_);
    x1 = static_cast<int>(
        std::clamp<int64_t>(int64_t{state.viewportX} + state.viewportW, x0, width_));
    y1 = static_cast<int>(
        std::clamp<int64_t>(int64_t{state.viewportY} + state.viewportH, y0, height_));
  }
  // OpenGL counts rows from the bottom.
  out[0] = x0;
  out[1] = height_ - y1;
  out[2] = x1 - x0;
  out[3] = y1 - y0;
}

void GlBackend::Submit(Primitive primitive, const GfxVertex* vertices, size_t count, TImage* image,
                       const DrawState& state) {
  if (context_ == nullptr || count == 0) return;
  BatchKey key;
  switch (primitive) {
    case Primitive::kPoints:
      key.mode = GL_POINTS;
      break;
    case Primitive::kLines:
      key.mode = GL_LINES;
      count -= count % 2;
      break;
    case Primitive::kTriangleStrip:
      key.mode = GL_TRIANGLES;
      if (count < 3) return;
      break;
    case Primitive::kQuads:
      key.mode = GL_TRIANGLES;
      count -= count % 4;
      break;
  }
  if (count == 0) return;
  const bool triangles = key.mode == GL_TRIANGLES;
  if (triangles) {
    // Only what can show is rasterised (visible.h).
    visible_.vertices.clear();
    visible_.indices.clear();
    AddVisibleTriangles(primitive, vertices, count, image, state.blend, visible_);
    if (visible_.indices.empty()) return;
  }
  key.texture = TextureFor(image);
  key.blend = state.blend;
  key.lineWidth = state.lineWidth > 0 && std::isfinite(state.lineWidth) ? state.lineWidth : 1;
  ScissorFor(state, key.scissor);
  if (!(key == key_)) {
    Flush();
    key_ = key;
  }
  const auto base = static_cast<GLuint>(vertices_.size());
  if (triangles) {
    vertices_.insert(vertices_.end(), visible_.vertices.begin(), visible_.vertices.end());
    for (uint32_t i : visible_.indices) indices_.push_back(base + i);
    return;
  }
  // Points and lines, at pixel centres, so that one at integer coordinates lights that pixel.
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  for (size_t i = base; i < vertices_.size(); ++i) {
    vertices_[i].x += 0.5f;
    vertices_[i].y += 0.5f;
  }
  for (GLuint i = 0; i < count; ++i) indices_.push_back(base + i);
}

void GlBackend::ApplyBlend(int blend) {
  glDisable(GL_ALPHA_TEST);
  switch (blend) {
    case MASKBLEND:
      glDisable(GL_BLEND);
      glEnable(GL_ALPHA_TEST);
      break;
    case ALPHABLEND:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case LIGHTBLEND:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
    case SHADEBLEND:
      glEnable(GL_BLEND);
      glBlendFunc(GL_DST_COLOR, GL_ZERO);
      break;
    default:  // SOLIDBLEND and anything unknown: replace
      glDisable(GL_BLEND);
      break;
  }
}

void GlBackend::Flush() {
  if (indices_.empty() || context_ == nullptr) {
    vertices_.clear();
    indices_.clear();
    return;
  }
  BeginFrame();
  ApplyBlend(key_.blend);
  glEnable(GL_SCISSOR_TEST);
  glScissor(key_.scissor[0], key_.scissor[1], key_.scissor[2], key_.scissor[3]);
  if (key_.mode == GL_LINES) glLineWidth(key_.lineWidth);
  glBindTexture(GL_TEXTURE_2D, key_.texture);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GfxVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
  glVertexPointer(2, GL_FLOAT, sizeof(GfxVertex),
                  reinterpret_cast<const void*>(offsetof(GfxVertex, x)));
  glTexCoordPointer(2, GL_FLOAT, sizeof(GfxVertex),
                    reinterpret_cast<const void*>(offsetof(GfxVertex, u)));
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(GfxVertex),
                 reinterpret_cast<const void*>(offsetof(GfxVertex, r)));
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(GLuint)),
                 indices_.data(), GL_STREAM_DRAW);
  glDrawElements(key_.mode, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  vertices_.clear();
  indices_.clear();
}

void GlBackend::Clear(const DrawState& state) {
  if (context_ == nullptr) return;
  int scissor[4];
  ScissorFor(state, scissor);
  if (scissor[0] == 0 && scissor[1] == 0 && scissor[2] == width_ && scissor[3] == height_) {
    // The whole picture is cleared: what is still batched would never show (images drawn as
    // they load, before the next frame's clear), so it is not drawn at all.
    vertices_.clear();
    indices_.clear();
  } else {
    Flush();
  }
  BeginFrame();
  glEnable(GL_SCISSOR_TEST);
  glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
  glClearColor(std::clamp(state.clsR, 0, 255) / 255.0f, std::clamp(state.clsG, 0, 255) / 255.0f,
               std::clamp(state.clsB, 0, 255) / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

bool GlBackend::Present(int sync) {
  if (context_ == nullptr) return false;
  Flush();
  BeginFrame();  // a frame with nothing drawn shows what its target holds
  lastFrameDrawCalls_ = drawCalls_;
  drawCalls_ = 0;
  if (!direct_) ShowScaled();

  int want = sync == 1 ? 1 : 0;
  if (swapInterval_ != want) {
    swapInterval_ = want;
    swapIntervalGranted_ = SDL_GL_SetSwapInterval(want) == 0;
  }
  SDL_GL_SwapWindow(window_);
  frameBegun_ = false;

  uint32_t now = CurrentClock().Millis();
  bool waited = false;
  if (sync == 1 && swapIntervalGranted_ && vsyncTrusted_) {
    quickSwaps_ = now - lastSwapMs_ < kQuickSwapMs ? quickSwaps_ + 1 : 0;
    if (quickSwaps_ >= kQuickSwapsToDistrust) vsyncTrusted_ = false;
    waited = vsyncTrusted_;
  }
  lastSwapMs_ = now;
  return waited;
}

void GlBackend::ShowScaled() {
  // The picture, as large as fits, centred on black; a whole-number scale copies pixels
  // unblurred.
  const int dw = g_drawableWidth, dh = g_drawableHeight;
  Letterbox box = FitPicture(dw, dh, width_, height_);
  const auto x0 = static_cast<GLint>(std::lround(box.offsetX));
  const auto y0 = static_cast<GLint>(std::lround(box.offsetY));
  const auto x1 = static_cast<GLint>(std::lround(box.offsetX + width_ * box.scale));
  const auto y1 = static_cast<GLint>(std::lround(box.offsetY + height_ * box.scale));
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, dw, dh);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  gl_.BlitFramebuffer(0, 0, width_, height_, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT,
                      box.scale == std::floor(box.scale) ? GL_NEAREST : GL_LINEAR);
}

bool GlBackend::ReadPixels(int x, int y, int w, int h, TPixmap& out) {
  if (context_ == nullptr || w <= 0 || h <= 0) return false;
  Flush();
  BeginFrame();
  std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, height_ - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  out.width = w;
  out.height = h;
  out.rgba.resize(rows.size());
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  for (int row = 0; row < h; ++row) {
    std::copy_n(rows.begin() + static_cast<ptrdiff_t>(row * rowBytes), rowBytes,
                out.rgba.begin() + static_cast<ptrdiff_t>((h - 1 - row) * rowBytes));
  }
  return true;
}

void GlBackend::ReleaseTexture(uint32_t texture) {
  if (context_ == nullptr || texture == 0) return;
  if (key_.texture == texture) Flush();
  GLuint name = texture;
  glDeleteTextures(1, &name);
}

}  // namespace

std::shared_ptr<RenderBackend> MakeGlBackend() { return std::make_shared<GlBackend>(); }

namespace detail {

SDL_Window* DisplayWindow() { return g_window; }

namespace {

// The letterbox of the open window in drawable pixels, and the drawable's pixels per window
// coordinate; false while there is no window (coordinates then map one to one).
bool WindowLetterbox(Letterbox& box, double& perX, double& perY) {
  if (g_window == nullptr) return false;
  // SDL's two sizes agree with each other (both stale when a window manager ignored a
  // full-screen request): their ratio is the drawable's pixels per window coordinate.
  int ww = 0, wh = 0, sdw = 0, sdh = 0;
  SDL_GetWindowSize(g_window, &ww, &wh);
  SDL_GL_GetDrawableSize(g_window, &sdw, &sdh);
  if (ww <= 0 || wh <= 0 || sdw <= 0 || sdh <= 0) return false;
  if (g_drawableWidth <= 0 || g_drawableHeight <= 0) return false;
  box = FitPicture(g_drawableWidth, g_drawableHeight, g_logicalWidth, g_logicalHeight);
  perX = static_cast<double>(sdw) / ww;
  perY = static_cast<double>(sdh) / wh;
  return true;
}

}  // namespace

void WindowToDisplay(int wx, int wy, int& dx, int& dy) {
  dx = wx;
  dy = wy;
  Letterbox box;
  double perX, perY;
  if (!WindowLetterbox(box, perX, perY)) return;
  dx = static_cast<int>(std::floor((wx * perX - box.offsetX) / box.scale));
  dy = static_cast<int>(std::floor((wy * perY - box.offsetY) / box.scale));
}

void DisplayToWindow(int dx, int dy, int& wx, int& wy) {
  wx = dx;
  wy = dy;
  Letterbox box;
  double perX, perY;
  if (!WindowLetterbox(box, perX, perY)) return;
  // The centre of the display pixel, so that mapping back gives the same pixel.
  wx = static_cast<int>(std::floor((box.offsetX + (dx + 0.5) * box.scale) / perX));
  wy = static_cast<int>(std::floor((box.offsetY + (dy + 0.5) * box.scale) / perY));
}

bool EnsureSdlVideo() {
  static bool up = false;
  if (!up) up = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  return up;
}

}  // namespace detail

}  // namespace platform
