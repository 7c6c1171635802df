// The OpenGL backend through the front end, read back with GrabPixmap (runs under Xvfb with
// software OpenGL).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/gfx_backend.h"
#include "platform/glow.h"
#include "platform/input.h"
#include "platform/input_sdl.h"
#include "platform/sdl_display.h"
#include "platform/visible.h"

// After the game's headers: Xlib's macros would clash with their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const PixmapPtr& p, int x, int y) {
  size_t at = (static_cast<size_t>(y) * p->width + x) * 4;
  return {p->rgba[at], p->rgba[at + 1], p->rgba[at + 2]};
}

Rgb Grab(int x, int y) { return PixelAt(GrabPixmap(x, y, 1, 1), 0, 0); }

void ExpectNear(Rgb got, Rgb want, int tolerance, const char* what) {
  EXPECT_NEAR(got.r, want.r, tolerance) << what;
  EXPECT_NEAR(got.g, want.g, tolerance) << what;
  EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

ImagePtr SolidImage(int size, uint8_t r, uint8_t g, uint8_t b) {
  TPixmap p;
  p.width = p.height = size;
  for (int i = 0; i < size * size; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, 255});
  return CreateImageFromPixmap(p, 0);
}

// A white dot whose alpha falls from 1 at the centre to 0 at the edge; `cornerRed` is the red
// of its bottom right texel, which no drawn sample of the dot reaches.
ImagePtr RadialDot(int size, uint8_t cornerRed = 255) {
  TPixmap p;
  p.width = p.height = size;
  float c = size / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
      p.rgba.insert(p.rgba.end(),
                    {255, 255, 255, static_cast<uint8_t>(d >= 1 ? 0 : 255 * (1 - d))});
    }
  }
  p.rgba[p.rgba.size() - 4] = cornerRed;
  return CreateImageFromPixmap(p);
}

class DisplayGfx : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRenderBackend(nullptr);
    ASSERT_TRUE(Graphics(1024, 768, 0, 60, 0)) << "no OpenGL display";
    TPoly::Initialise();
    SetTransform(0, 1, 1);
    SetHandle(0, 0);
    SetOrigin(0, 0);
    SetViewport(0, 0, 1024, 768);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetClsColor(0, 0, 0);
    SetBlend(SOLIDBLEND);
    AutoMidHandle(false);
    Cls();
  }
  void TearDown() override { EndGraphics(); }
};

TEST_F(DisplayGfx, BlendModes) {
  const struct {
    const char* name;
    int blend;
    float alpha;
    Rgb want;
  } cases[] = {
      {"solid", SOLIDBLEND, 0.5f, {200, 100, 50}},
      {"alpha", ALPHABLEND, 0.5f, {150, 100, 75}},
      {"light", LIGHTBLEND, 0.5f, {200, 150, 125}},
      {"shade", SHADEBLEND, 0.5f, {78, 39, 20}},
      {"mask keeps opaque enough", MASKBLEND, 0.6f, {200, 100, 50}},
      {"mask drops transparent", MASKBLEND, 0.3f, {100, 100, 100}},
  };
  for (const auto& c : cases) {
    SetBlend(SOLIDBLEND);
    SetAlpha(1);
    SetColor(100, 100, 100);
    DrawRect(0, 0, 64, 64);
    SetBlend(c.blend);
    SetAlpha(c.alpha);
    SetColor(200, 100, 50);
    DrawRect(0, 0, 64, 64);
    ExpectNear(Grab(32, 32), c.want, 2, c.name);
  }
}

TEST_F(DisplayGfx, AdditiveGlowLinesAddUp) {
  ImagePtr dot = RadialDot(64);
  SetBlend(LIGHTBLEND);
  TPoly::_Begin();
  TPoly::Line(dot, 0, 100, 100, 0x80FFFFFF, 300, 100, 0x80FFFFFF, 10, 1, 0);
  TPoly::Line(dot, 0, 100, 300, 0x80FFFFFF, 300, 300, 0x80FFFFFF, 10, 1, 0);
  TPoly::Line(dot, 0, 100, 300, 0x80FFFFFF, 300, 300, 0x80FFFFFF, 10, 1, 0);
  TPoly::_End();
  Rgb one = Grab(200, 100), two = Grab(200, 300);
  EXPECT_GT(one.r, 20);
  EXPECT_GT(two.r, one.r + 20);
  EXPECT_LE(two.r, 255);
  EXPECT_EQ(Grab(200, 200).r, 0);
}

TEST_F(DisplayGfx, CappedGlowLineReachesHalfItsWidthPastEachEnd) {
  ImagePtr solid = SolidImage(64, 255, 255, 255);
  // Drawn outside any batch, with a drawing state that must not move or tint it.
  SetRotation(45);
  SetOrigin(50, 50);
  SetColor(0, 0, 0);
  SetAlpha(0);
  TPoly::Line(solid, 0, 200, 400, 0xFFFFFFFF, 400, 400, 0xFFFFFFFF, 20, 1, 0);
  const struct {
    int x, y;
    bool lit;
  } probes[] = {{181, 400, true}, {178, 400, false}, {418, 400, true}, {422, 400, false},
                {300, 381, true}, {300, 378, false}, {300, 418, true}, {300, 422, false},
                {200, 400, true}, {400, 400, true}};
  for (const auto& p : probes) {
    EXPECT_EQ(Grab(p.x, p.y).r > 128, p.lit) << p.x << "," << p.y;
  }
  // Colours run from one end to the other.
  Cls();
  TPoly::Line(solid, 0, 100, 600, 0xFFFF0000, 900, 600, 0xFF0000FF, 20, 0, 0);
  Rgb left = Grab(110, 600), right = Grab(890, 600);
  EXPECT_GT(left.r, 240);
  EXPECT_LT(left.b, 15);
  EXPECT_GT(right.b, 240);
  EXPECT_LT(right.r, 15);
}

TEST_F(DisplayGfx, ScreenshotIsTheRightWayUp) {
  SetColor(255, 0, 0);
  DrawRect(0, 0, 10, 10);
  SetColor(0, 255, 0);
  DrawRect(0, 758, 10, 10);
  SetColor(0, 0, 255);
  Plot(1000, 5);
  Flip(0);  // the offscreen picture outlives the flip
  PixmapPtr shot = GrabPixmap(0, 0, 1024, 768);
  ASSERT_TRUE(shot);
  ExpectNear(PixelAt(shot, 5, 5), {255, 0, 0}, 0, "top left");
  ExpectNear(PixelAt(shot, 5, 763), {0, 255, 0}, 0, "bottom left");
  ExpectNear(PixelAt(shot, 1000, 5), {0, 0, 255}, 0, "plotted pixel");
  ExpectNear(PixelAt(shot, 1001, 5), {0, 0, 0}, 0, "next to it");

  auto path = std::filesystem::temp_directory_path() / "qx_display_gfx_shot.png";
  ASSERT_TRUE(SavePixmapPNG(shot, path.string()));
  ImagePtr back = LoadImage(path.string(), 0);
  std::filesystem::remove(path);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->width, 1024);
  ASSERT_EQ(back->height, 768);
  auto at = [&](int x, int y) {
    size_t i = (static_cast<size_t>(y) * back->pixels.width + x) * 4;
    return Rgb{back->pixels.rgba[i], back->pixels.rgba[i + 1], back->pixels.rgba[i + 2]};
  };
  ExpectNear(at(5, 5), {255, 0, 0}, 0, "saved top left");
  ExpectNear(at(5, 763), {0, 255, 0}, 0, "saved bottom left");
  EXPECT_EQ(back->pixels.rgba[3], 255);
}

TEST_F(DisplayGfx, TexturesSurviveReopeningTheDisplay) {
  ImagePtr green = SolidImage(8, 0, 200, 0);
  DrawImage(green, 10, 10);
  ExpectNear(Grab(14, 14), {0, 200, 0}, 0, "first opening");
  EndGraphics();
  ASSERT_TRUE(Graphics(1024, 768, 0, 60, 0));
  Cls();
  DrawImage(green, 10, 10);
  ExpectNear(Grab(14, 14), {0, 200, 0}, 0, "after reopening");
}

TEST_F(DisplayGfx, ViewportClipsDrawingAndClearing) {
  SetViewport(100, 100, 50, 50);
  SetClsColor(255, 0, 0);
  Cls();
  SetColor(0, 0, 255);
  DrawRect(0, 0, 130, 130);
  ExpectNear(Grab(140, 140), {255, 0, 0}, 0, "cleared inside");
  ExpectNear(Grab(120, 120), {0, 0, 255}, 0, "drawn inside");
  ExpectNear(Grab(90, 90), {0, 0, 0}, 0, "outside untouched");
  ExpectNear(Grab(160, 120), {0, 0, 0}, 0, "outside untouched");
}

TEST_F(DisplayGfx, AClearOfTheWholeDisplayDropsWhatItCoversUndrawn) {
  SetColor(255, 0, 0);
  DrawRect(0, 0, 64, 64);
  DrawRect(200, 0, 64, 64);
  Cls();
  SetColor(0, 0, 255);
  DrawRect(0, 100, 64, 64);
  Flip(0);
  EXPECT_EQ(CurrentRenderBackend()->DrawCallsLastFrame(), 1) << "only the rectangle after it";
  ExpectNear(Grab(32, 32), {0, 0, 0}, 0, "covered by the clear");
  ExpectNear(Grab(32, 132), {0, 0, 255}, 0, "drawn after it");

  // A clear of part of the display keeps what lies outside that part.
  Cls();
  SetColor(0, 255, 0);
  DrawRect(0, 0, 64, 64);
  DrawRect(100, 100, 64, 64);
  SetViewport(100, 100, 50, 50);
  Cls();
  ExpectNear(Grab(32, 32), {0, 255, 0}, 0, "outside the cleared part");
  ExpectNear(Grab(160, 160), {0, 255, 0}, 0, "outside the cleared part");
  ExpectNear(Grab(120, 120), {0, 0, 0}, 0, "inside the cleared part");
}

// A white picture goes to the driver as RGBA when small and as alpha alone when large (a font's
// atlas); either way it must draw exactly as one with colour.
TEST_F(DisplayGfx, AWhiteTextureDrawsLikeOneWithColour) {
  auto dot = [](int size, bool white) {
    // The top left quarter of a dot is drawn; a texel in the far corner, out of every drawn
    // sample's reach, keeps the second texture in colour.
    ImagePtr image = RadialDot(size, white ? 255 : 254);
    image->frames[0] = {0, 0, 0.5f, 0.5f};
    image->width = image->height = size / 2;
    MidHandleImage(image);
    return image;
  };
  const struct {
    const char* name;
    int blend;
  } blends[] = {{"alpha", ALPHABLEND}, {"light", LIGHTBLEND}, {"mask", MASKBLEND},
                {"shade", SHADEBLEND}, {"solid", SOLIDBLEND}};
  for (int size : {64, 512}) {
    const ImagePtr white = dot(size, true), coloured = dot(size, false);
    ASSERT_FALSE(white->whiteAlpha.empty());
    ASSERT_TRUE(coloured->whiteAlpha.empty());
    const float scale = 64.0f / size;  // both drawn as large as the small one
    for (const auto& b : blends) {
      SCOPED_TRACE(std::to_string(size) + " texels across, " + b.name);
      SetViewport(0, 0, 1024, 768);
      SetClsColor(40, 90, 160);
      Cls();
      SetBlend(b.blend);
      SetColor(250, 120, 30);
      SetAlpha(0.7f);
      SetRotation(30);
      SetScale(1.37f * scale, 0.81f * scale);
      DrawImage(white, 200.3f, 200.6f);
      DrawImage(coloured, 600.3f, 200.6f);
      SetTransform(0, 1, 1);
      PixmapPtr left = GrabPixmap(100, 100, 200, 200), right = GrabPixmap(500, 100, 200, 200);
      ASSERT_TRUE(left && right);
      EXPECT_EQ(left->rgba, right->rgba);
    }
  }
}

TEST_F(DisplayGfx, SmoothTextLiesBelowAndRightOfItsPosition) {
  const char* path = "/usr/share/fonts/truetype/hack/Hack-Regular.ttf";
  if (!std::filesystem::exists(path)) path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  ImageFontPtr font = LoadImageFont(path, 24, 4);
  ASSERT_TRUE(font);
  SetImageFont(font);
  SetBlend(ALPHABLEND);
  int w = TextWidth("HH"), h = TextHeight("HH");
  EXPECT_GT(w, 20);
  EXPECT_GE(h, 24);
  EXPECT_EQ(TextWidth("H\x01H"), w) << "a character without a glyph advances 0";
  DrawText("HH", 200, 100);
  PixmapPtr shot = GrabPixmap(180, 80, w + 40, h + 40);
  int lit = 0, partial = 0, outside = 0;
  for (int y = 0; y < shot->height; ++y) {
    for (int x = 0; x < shot->width; ++x) {
      int v = PixelAt(shot, x, y).r;
      bool inBox = x >= 20 && x < 20 + w && y >= 20 && y < 20 + h;
      if (v > 0 && !inBox) ++outside;
      if (v > 0) ++lit;
      if (v > 0 && v < 255) ++partial;
    }
  }
  EXPECT_GT(lit, 50);
  EXPECT_GT(partial, 0) << "smoothed edges";
  EXPECT_EQ(outside, 0);
  SetImageFont(nullptr);
}

TEST_F(DisplayGfx, ConsecutiveSameTexturePrimitivesShareADrawCall) {
  ImagePtr dot = RadialDot(32);
  SetBlend(LIGHTBLEND);
  for (int i = 0; i < 200; ++i) {
    TPoly::Line(dot, 0, 10, i * 3.0f, 0xFFFFFFFF, 500, i * 3.0f, 0xFF808080, 4, 1, 0);
    DrawImage(dot, i * 4.0f, 600);
  }
  Flip(0);
  EXPECT_EQ(CurrentRenderBackend()->DrawCallsLastFrame(), 1);
}

TEST_F(DisplayGfx, WindowAndDisplayCoordinatesMapBothWays) {
  ASSERT_NE(detail::DisplayWindow(), nullptr);
  for (auto [x, y] : {std::pair{0, 0}, {512, 384}, {1023, 767}}) {
    int wx, wy, dx, dy;
    detail::DisplayToWindow(x, y, wx, wy);
    detail::WindowToDisplay(wx, wy, dx, dy);
    EXPECT_EQ(dx, x);
    EXPECT_EQ(dy, y);
  }
  EndGraphics();
  EXPECT_EQ(detail::DisplayWindow(), nullptr);
}

// A white glow whose alpha falls off to nothing well inside its square, as the game's glow
// sprites do.
ImagePtr GlowSprite(int size) {
  TPixmap p;
  p.width = p.height = size;
  const float c = size / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / (0.7f * c);
      const float a = d >= 1 ? 0 : (1 - d) * (1 - d);
      p.rgba.insert(p.rgba.end(), {255, 255, 255, static_cast<uint8_t>(255 * a)});
    }
  }
  return CreateImageFromPixmap(p);
}

// The backend rasterises only what of a primitive can show: the picture must be the one drawn
// whole, to a level, for images and glow lines under every blend that is cut, at any scale,
// turn and gain.
TEST_F(DisplayGfx, CuttingToWhatShowsKeepsThePicture) {
  ImagePtr glow = GlowSprite(64);
  const struct {
    const char* name;
    int blend;
    float scale, turn, alpha;
    Rgb colour;
  } cases[] = {
      {"additive", LIGHTBLEND, 1, 0, 1, {255, 255, 255}},
      {"additive, large, turned, faint", LIGHTBLEND, 3.3f, 27, 0.2f, {255, 85, 85}},
      {"additive, small, dim colour", LIGHTBLEND, 0.45f, 71, 0.8f, {40, 200, 90}},
      {"alpha over grey", ALPHABLEND, 2.2f, 10, 0.6f, {0, 0, 0}},
      {"mask", MASKBLEND, 1.7f, 45, 1, {255, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PixmapPtr shots[2];
    for (int cut = 0; cut < 2; ++cut) {
      SetTrimToVisible(cut == 1);
      SetBlend(SOLIDBLEND);
      SetTransform(0, 1, 1);
      SetAlpha(1);
      SetColor(90, 90, 90);
      DrawRect(0, 0, 1024, 768);
      SetBlend(c.blend);
      SetColor(c.colour.r, c.colour.g, c.colour.b);
      SetAlpha(c.alpha);
      SetTransform(c.turn, c.scale, c.scale);
      DrawImage(glow, 300.3f, 250.6f);
      DrawImage(glow, 301.1f, 260.2f);  // overlapping: additive sums must agree too
      SetTransform(0, 1, 1);
      const uint32_t argb = (static_cast<uint32_t>(c.alpha * 255) << 24) |
                            (c.colour.r << 16) | (c.colour.g << 8) | c.colour.b;
      TPoly::Line(glow, 0, 500.5f, 500, argb, 800, 610.25f, argb, 12 * c.scale, 1, 0);
      shots[cut] = GrabPixmap(0, 0, 1024, 768);
    }
    SetTrimToVisible(true);
    ASSERT_TRUE(shots[0] && shots[1]);
    int worst = 0;
    for (size_t i = 0; i < shots[0]->rgba.size(); ++i) {
      worst = std::max(worst, std::abs(shots[0]->rgba[i] - shots[1]->rgba[i]));
    }
    EXPECT_LE(worst, 1);
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Whether or not the driver really waits for the vertical blank, a run of Flip(1) lasts about
// one 60 Hz period a frame (the start-up fades rely on it).
TEST_F(DisplayGfx, VerticalBlankFlipsLastAFrameEach) {
  Flip(1);
  uint32_t start = CurrentClock().Millis();
  for (int i = 0; i < 20; ++i) Flip(1);
  uint32_t elapsed = CurrentClock().Millis() - start;
  EXPECT_GE(elapsed, 20u * 16 - 60) << "allows a few frames to find out the driver does not wait";
  start = CurrentClock().Millis();
  for (int i = 0; i < 20; ++i) Flip(0);
  EXPECT_LT(CurrentClock().Millis() - start, 20u * 16);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

constexpr char kTitle[] = "qx display test";

// The game's window as the X server shows it (what a player sees), found by its title.
class ShownWindow {
 public:
  ShownWindow() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    Window rootBack, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(display_, DefaultRootWindow(display_), &rootBack, &parent, &children, &count);
    for (unsigned int i = 0; i < count; ++i) {
      char* name = nullptr;
      if (XFetchName(display_, children[i], &name) != 0 && name != nullptr) {
        if (std::string(name) == kTitle) window_ = children[i];
        XFree(name);
      }
    }
    if (children != nullptr) XFree(children);
  }
  ~ShownWindow() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool Found() const { return window_ != 0; }

  std::pair<int, int> Size() const {
    XWindowAttributes a{};
    XGetWindowAttributes(display_, window_, &a);
    return {a.width, a.height};
  }
  // Places it as a window manager granting another size would.
  void Place(int x, int y, int w, int h) {
    XMoveResizeWindow(display_, window_, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XSync(display_, False);
  }
  // Puts the system's pointer at (x, y) of the window (which may lie outside it).
  void WarpPointer(int x, int y) {
    XWarpPointer(display_, 0, window_, 0, 0, 0, 0, x, y);
    XSync(display_, False);
  }
  // Its pixels as shown once `ready` holds for them (the picture reaches the server a little
  // after the flip); empty after five seconds without.
  std::vector<Rgb> Await(const std::function<bool(const std::vector<Rgb>&, int)>& ready) {
    uint32_t start = CurrentClock().Millis();
    for (;;) {
      auto [w, h] = Size();
      std::vector<Rgb> pixels;
      if (XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(w),
                                    static_cast<unsigned>(h), AllPlanes, ZPixmap)) {
        pixels.reserve(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            pixels.push_back({static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                              static_cast<int>(p & 255)});
          }
        }
        XDestroyImage(image);
        if (ready(pixels, w)) return pixels;
      }
      if (CurrentClock().Millis() - start > 5000) return {};
      CurrentClock().Sleep(20);
    }
  }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
};

// A 16 x 16 mark of its own colour in each corner of the picture.
const struct Corner {
  int x, y;
  Rgb colour;
} kCorners[] = {{0, 0, {255, 0, 0}},
                {1008, 0, {0, 255, 0}},
                {0, 752, {0, 0, 255}},
                {1008, 752, {255, 255, 0}}};

void DrawCorners() {
  Cls();
  for (const Corner& c : kCorners) {
    SetColor(c.colour.r, c.colour.g, c.colour.b);
    DrawRect(static_cast<float>(c.x), static_cast<float>(c.y), 16, 16);
  }
}

bool Same(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

class DisplayShown : public DisplayGfx {
 protected:
  void SetUp() override {
    SetAppTitle(kTitle);
    DisplayGfx::SetUp();
  }
  void TearDown() override {
    DisplayGfx::TearDown();
    SetAppTitle("");
  }
};

// The picture shows whole and undistorted, as large as fits and centred on black, in whatever
// framebuffer the window really has: a full-screen request the window system did not grant
// (without a window manager the window stays 1024 x 768 on the 1280 x 1024 desktop of
// tests/run-xvfb.sh), and windows given other sizes, as a window manager may.
TEST_F(DisplayShown, PictureFitsTheWindowsRealSize) {
  const struct {
    const char* name;
    bool fullScreen;
    int w, h;  // 0 x 0: as the window system leaves it
    double scale;
    int offsetX, offsetY;
  } cases[] = {
      {"full screen not granted", true, 0, 0, 1, 0, 0},
      {"window as asked", false, 0, 0, 1, 0, 0},
      {"taller: one to one, bands above and below", false, 1024, 1000, 1, 0, 116},
      {"larger: scaled up, bands above and below", false, 1280, 1024, 1.25, 0, 32},
      {"smaller: scaled down", false, 800, 600, 0.78125, 0, 0},
      {"wider: bands left and right", false, 1200, 600, 0.78125, 200, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EndGraphics();
    ASSERT_TRUE(Graphics(1024, 768, c.fullScreen ? 32 : 0, 60, 0));
    ShownWindow shown;
    ASSERT_TRUE(shown.Found());
    if (c.w > 0) {
      shown.Place(0, 0, c.w, c.h);
      Flip(0);  // the driver takes up a new window size at the next frame
    }
    auto [w, h] = shown.Size();
    if (c.fullScreen && w != 1024) GTEST_SKIP() << "a window manager granted full screen";
    ASSERT_EQ(std::make_pair(w, h), std::make_pair(c.w > 0 ? c.w : 1024, c.h > 0 ? c.h : 768));

    DrawCorners();
    SetColor(255, 255, 255);
    for (int x = 500; x < 524; x += 2) Plot(static_cast<float>(x), 300);  // single pixels
    PixmapPtr drawn = GrabPixmap(0, 0, 1024, 768);
    Flip(0);
    // Window pixel of the centre of display pixel (x, y).
    auto at = [&](double x, double y) {
      return std::make_pair(static_cast<int>(c.offsetX + (x + 0.5) * c.scale),
                            static_cast<int>(c.offsetY + (y + 0.5) * c.scale));
    };
    auto pixel = [&](const std::vector<Rgb>& p, std::pair<int, int> xy) {
      return p[static_cast<size_t>(xy.second) * w + xy.first];
    };
    std::vector<Rgb> pixels = shown.Await([&](const std::vector<Rgb>& p, int pw) {
      if (pw != w) return false;
      for (const Corner& k : kCorners) {
        if (!Same(pixel(p, at(k.x + 8, k.y + 8)), k.colour, 0)) return false;
      }
      return true;
    });
    ASSERT_FALSE(pixels.empty()) << "the corner marks never showed where they belong";
    for (const Corner& k : kCorners) {
      // The mark's outer pixel lies on the picture's edge, inside the window.
      EXPECT_TRUE(Same(pixel(pixels, at(k.x == 0 ? 0 : 1023, k.y == 0 ? 0 : 767)), k.colour, 60));
    }
    if (c.offsetY > 0) {
      EXPECT_TRUE(Same(pixel(pixels, {w / 2, c.offsetY / 2}), {0, 0, 0}, 0)) << "band above";
      EXPECT_TRUE(Same(pixel(pixels, {2, c.offsetY - 2}), {0, 0, 0}, 0)) << "band above";
      EXPECT_TRUE(Same(pixel(pixels, {w / 2, h - c.offsetY / 2}), {0, 0, 0}, 0)) << "below";
    }
    if (c.offsetX > 0) {
      EXPECT_TRUE(Same(pixel(pixels, {c.offsetX - 2, 2}), {0, 0, 0}, 0)) << "band left";
      EXPECT_TRUE(Same(pixel(pixels, {w - c.offsetX + 1, h - 3}), {0, 0, 0}, 0)) << "right";
    }
    if (c.scale == 1) {
      // One to one the window shows exactly the picture drawn.
      int differ = 0;
      for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
          size_t i = (static_cast<size_t>(y) * 1024 + x) * 4;
          Rgb want{drawn->rgba[i], drawn->rgba[i + 1], drawn->rgba[i + 2]};
          differ += !Same(pixel(pixels, {c.offsetX + x, c.offsetY + y}), want, 0);
        }
      }
      EXPECT_EQ(differ, 0);
    }
    // The pointer maps back through the same letterbox.
    for (auto [x, y] : {std::pair{0, 0}, {512, 384}, {1023, 767}}) {
      auto [wx, wy] = at(x, y);
      int dx, dy;
      detail::WindowToDisplay(wx, wy, dx, dy);
      // Scaled down, one window pixel covers more than one display pixel.
      const int slack = c.scale < 1 ? 1 : 0;
      EXPECT_LE(std::abs(dx - x), slack) << "window " << wx << "," << wy;
      EXPECT_LE(std::abs(dy - y), slack) << "window " << wx << "," << wy;
    }
  }
}

// Before the pointer first moves, the game has it where the system does: over the picture, or
// off it (over no button) when it lies outside the window.
TEST_F(DisplayShown, PointerStartsWhereTheSystemHasIt) {
  SetInputSource(MakeSdlInputSource());
  for (auto [x, y] : {std::pair{100, 50}, {-120, -100}, {700, 600}}) {
    // SDL keeps the system's pointer position between device motion and its own warps, and
    // a test's warp is neither: a warp of ours first makes it ask the system again.
    MoveMouse(0, 0);
    {
      ShownWindow shown;
      ASSERT_TRUE(shown.Found());
      shown.WarpPointer(x, y);
    }
    EndGraphics();  // a new window, which the pointer has not moved over
    ASSERT_TRUE(Graphics(1024, 768, 0, 60, 0));
    EXPECT_EQ(std::make_pair(MouseX(), MouseY()), std::make_pair(x, y));
  }
  SetInputSource(nullptr);
  ResetInputState();
}

}  // namespace
}  // namespace platform
