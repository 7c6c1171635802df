// The drawing front end against the recording backend: transforms, state, images, text,
// screenshots and flip pacing.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/clock.h"
#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/gfx_record.h"
#include "platform/image.h"
#include "tests/platform_gfx/recording_fixture.h"

namespace platform {
namespace {

// A point used for the expected vertex positions.
struct Pt {
  float x, y;
};

class GfxFront : public RecordingTest {
 protected:
  // Compares the recorded vertex positions, in order, with the given corners to within 0.001. It
  // stops at once if the vertex counts differ.
  void ExpectCorners(const GfxRecord& r, std::initializer_list<Pt> corners) {
    ASSERT_EQ(r.vertices.size(), corners.size());
    size_t i = 0;
    for (const Pt& p : corners) {
      EXPECT_NEAR(r.vertices[i].x, p.x, 1e-3) << "vertex " << i;
      EXPECT_NEAR(r.vertices[i].y, p.y, 1e-3) << "vertex " << i;
      ++i;
    }
  }
};

// Builds a w x h pixmap in which every pixel has the given RGBA: four bytes per pixel, in row
// order.
TPixmap SolidPixmap(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  TPixmap p;
  p.width = w;
  p.height = h;
  // GCC 12 at -O2 reports a false overflow in the inlined vector insert (its bug 106199).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
  for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, a});
#pragma GCC diagnostic pop
  return p;
}

// Encodes p as PNG. Without alpha it goes through EncodePng with flags 0. With alpha it uses
// libpng's simplified API: the first write with a null buffer only reports the size, the second
// fills a buffer of that size, and the last resize trims to the bytes actually written.
std::vector<uint8_t> PngBytes(const TPixmap& p, bool withAlpha) {
  png_image image;
  // libpng's simplified API needs the png_image zeroed and its version set before use.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = p.width;
  image.height = p.height;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> out;
  if (!withAlpha) {
    EXPECT_TRUE(EncodePng(p, 0, out));
    return out;
  }
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, p.rgba.data(), 0, nullptr);
  out.resize(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, p.rgba.data(), 0, nullptr));
  out.resize(size);
  return out;
}

TEST_F(GfxFront, RectangleTransforms) {
  struct Case {
    const char* name;
    float hx, hy, rot, sx, sy, ox, oy;
    float x, y, w, h;
    Pt c[4];
  };
  // Each case sets a handle, rotation, scale and origin, then draws the rect and expects four
  // corners in order: top-left, top-right, bottom-right, bottom-left. In "scale about the handle",
  // handle 10 at scale 2 puts the left edge at 50 - 2*10 = 30 and the right edge at 30 + 2*20 =
  // 70. At 90 degrees the corner offset (30, 40) turns to (-40, 30), giving (-30, 50).
  const Case cases[] = {
      {"plain", 0, 0, 0, 1, 1, 0, 0, 10, 20, 30, 40, {{10, 20}, {40, 20}, {40, 60}, {10, 60}}},
      {"handle lands on the position",
       15,
       20,
       0,
       1,
       1,
       0,
       0,
       10,
       20,
       30,
       40,
       {{-5, 0}, {25, 0}, {25, 40}, {-5, 40}}},
      {"scale acts on the size only",
       0,
       0,
       0,
       2,
       3,
       0,
       0,
       10,
       20,
       30,
       40,
       {{10, 20}, {70, 20}, {70, 140}, {10, 140}}},
      {"scale about the handle",
       10,
       0,
       0,
       2,
       2,
       0,
       0,
       50,
       50,
       20,
       10,
       {{30, 50}, {70, 50}, {70, 70}, {30, 70}}},
      {"rotation 90 turns clockwise",
       0,
       0,
       90,
       1,
       1,
       0,
       0,
       10,
       20,
       30,
       40,
       {{10, 20}, {10, 50}, {-30, 50}, {-30, 20}}},
      {"rotation about the handle",
       15,
       20,
       180,
       1,
       1,
       0,
       0,
       100,
       100,
       30,
       40,
       {{115, 120}, {85, 120}, {85, 80}, {115, 80}}},
      {"negative sizes extend left and up",
       0,
       0,
       0,
       1,
       1,
       0,
       0,
       10,
       20,
       -30,
       -40,
       {{10, 20}, {-20, 20}, {-20, -20}, {10, -20}}},
      {"origin is added",
       5,
       5,
       0,
       1,
       1,
       100,
       200,
       10,
       20,
       30,
       40,
       {{105, 215}, {135, 215}, {135, 255}, {105, 255}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the recorder first means each case sees only its own primitive.
    rec->Clear();
    SetHandle(c.hx, c.hy);
    SetTransform(c.rot, c.sx, c.sy);
    SetOrigin(c.ox, c.oy);
    DrawRect(c.x, c.y, c.w, c.h);
    auto prims = rec->Primitives();
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0]->primitive, Primitive::kQuads);
    EXPECT_EQ(prims[0]->image, nullptr);
    ExpectCorners(*prims[0], {c.c[0], c.c[1], c.c[2], c.c[3]});
  }
}

TEST_F(GfxFront, ImagesUseTheirOwnHandleAndTextureCorner) {
  // A 3 x 5 picture is padded to a 4 x 8 texture. The frame's far texture corner is therefore u1 =
  // 3/4 = 0.75 and v1 = 5/8 = 0.625.
  ImagePtr image = CreateImageFromPixmap(SolidPixmap(3, 5, 255, 255, 255, 255));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->texWidth, 4);
  EXPECT_EQ(image->texHeight, 8);
  EXPECT_EQ(image->pixels.width, 4);
  EXPECT_FLOAT_EQ(image->frames[0].u1, 0.75f);
  EXPECT_FLOAT_EQ(image->frames[0].v1, 0.625f);
  EXPECT_EQ(image->handleX, 0);

  SetHandle(100, 100);  // the global handle does not move images
  SetImageHandle(image, 1, 2);
  // The image handle (1, 2) at position (50, 60) gives corners from (49, 58) to (52, 63).
  DrawImage(image, 50, 60);
  // Stretched over (-hx, -hy) to (w - hx, h - hy) about the position, scaled about it.
  SetScale(2, 2);
  // A 10 x 20 rect scaled by 2 about the position, with handle (1, 2), spans x 50 - 2 = 48 to 48 +
  // 20 = 68 and y 60 - 4 = 56 to 56 + 40 = 96.
  DrawImageRect(image, 50, 60, 10, 20);
  // Texture coordinates are read from frames[0], so rewriting it changes the u and v of the next
  // draw.
  image->frames[0] = {0.25f, 0.5f, 0.75f, 1.0f};  // an atlas points the frame elsewhere
  SetScale(1, 1);
  DrawImage(image, 0, 0);
  // Only frame 0 exists, which leaves three primitives in all.
  DrawImage(image, 0, 0, 1);  // no such frame: nothing
  auto prims = rec->Primitives();
  ASSERT_EQ(prims.size(), 3u);
  EXPECT_EQ(prims[0]->image, image.get());
  ExpectCorners(*prims[0], {{49, 58}, {52, 58}, {52, 63}, {49, 63}});
  EXPECT_FLOAT_EQ(prims[0]->vertices[2].u, 0.75f);
  EXPECT_FLOAT_EQ(prims[0]->vertices[2].v, 0.625f);
  ExpectCorners(*prims[1], {{48, 56}, {68, 56}, {68, 96}, {48, 96}});
  EXPECT_FLOAT_EQ(prims[2]->vertices[0].u, 0.25f);
  EXPECT_FLOAT_EQ(prims[2]->vertices[0].v, 0.5f);
  EXPECT_FLOAT_EQ(prims[2]->vertices[2].u, 0.75f);
  EXPECT_FLOAT_EQ(prims[2]->vertices[2].v, 1.0f);

  // While AutoMidHandle is on, new images get a centred handle: 3/2 and 5/2.
  AutoMidHandle(true);
  ImagePtr centred = CreateImageFromPixmap(SolidPixmap(3, 5, 1, 2, 3, 255));
  EXPECT_FLOAT_EQ(centred->handleX, 1.5f);
  EXPECT_FLOAT_EQ(centred->handleY, 2.5f);
  SetImageHandle(centred, 0, 0);
  // MidHandleImage recomputes the centre after the handle was set to zero.
  MidHandleImage(centred);
  EXPECT_FLOAT_EQ(centred->handleY, 2.5f);

  // Null images are ignored everywhere.
  DrawImage(nullptr, 0, 0);
  DrawImageRect(nullptr, 0, 0, 1, 1);
  SetImageHandle(nullptr, 1, 1);
  EXPECT_EQ(ImageWidth(nullptr), 0);
}

TEST_F(GfxFront, LinesPlotTheLastPixelOnRequestAndPointsUseTheHandle) {
  SetHandle(1, 2);
  DrawLine(10, 10, 20, 30, true);
  DrawLine(10, 10, 20, 30, false);
  Plot(5, 5);
  auto prims = rec->Primitives();
  ASSERT_EQ(prims.size(), 4u);
  EXPECT_EQ(prims[0]->primitive, Primitive::kLines);
  ExpectCorners(*prims[0], {{9, 8}, {19, 28}});
  EXPECT_EQ(prims[1]->primitive, Primitive::kPoints);
  ExpectCorners(*prims[1], {{19, 28}});
  EXPECT_EQ(prims[2]->primitive, Primitive::kLines);
  EXPECT_EQ(prims[3]->primitive, Primitive::kPoints);
  ExpectCorners(*prims[3], {{4, 3}});
}

TEST_F(GfxFront, StateReadsBackRawAndIsClampedOnlyWhenDrawn) {
  auto font = std::make_shared<TImageFont>();
  // Out-of-range values are stored as given: colour -5 and 300, alpha 1.7, mask blue 256.
  SetColor(-5, 300, 128);
  SetAlpha(1.7f);
  SetBlend(LIGHTBLEND);
  SetRotation(33.25f);
  SetScale(-2.5f, 0.125f);
  SetHandle(-1.5f, 7.25f);
  SetOrigin(3.5f, -4.5f);
  SetViewport(10, 20, 300, 400);
  SetLineWidth(2.5f);
  SetMaskColor(255, 0, 256);
  SetClsColor(-1, 1000, 7);
  SetImageFont(font);

  int r, g, b, x, y, w, h;
  float fx, fy;
  GetColor(r, g, b);
  EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(-5, 300, 128));
  EXPECT_EQ(GetAlpha(), 1.7f);
  EXPECT_EQ(GetBlend(), LIGHTBLEND);
  EXPECT_EQ(GetRotation(), 33.25f);
  GetScale(fx, fy);
  EXPECT_EQ(std::make_pair(fx, fy), std::make_pair(-2.5f, 0.125f));
  SetScale(1, 1);
  EXPECT_EQ(GetRotation(), 33.25f) << "SetScale keeps the rotation";
  GetHandle(fx, fy);
  EXPECT_EQ(std::make_pair(fx, fy), std::make_pair(-1.5f, 7.25f));
  GetOrigin(fx, fy);
  EXPECT_EQ(std::make_pair(fx, fy), std::make_pair(3.5f, -4.5f));
  GetViewport(x, y, w, h);
  EXPECT_EQ(std::make_tuple(x, y, w, h), std::make_tuple(10, 20, 300, 400));
  EXPECT_EQ(GetLineWidth(), 2.5f);
  GetMaskColor(r, g, b);
  EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(255, 0, 256));
  GetClsColor(r, g, b);
  EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(-1, 1000, 7));
  EXPECT_EQ(GetImageFont(), font);

  // Identity transform and zero origin for the per-alpha vertex checks.
  SetTransform(0, 1, 1);
  SetOrigin(0, 0);
  const struct {
    float alpha;
    uint8_t byte;
  } alphas[] = {{1.7f, 255}, {1.0f, 255}, {0.5f, 128}, {0.0f, 0}, {-0.3f, 0}, {NAN, 0}};
  for (const auto& a : alphas) {
    rec->Clear();
    SetAlpha(a.alpha);
    DrawRect(0, 0, 1, 1);
    const GfxVertex& v = rec->Primitives().at(0)->vertices[0];
    EXPECT_EQ(std::make_tuple(v.r, v.g, v.b, v.a), std::make_tuple(0, 255, 128, a.byte))
        << "alpha " << a.alpha;
    EXPECT_EQ(rec->Primitives()[0]->blend, LIGHTBLEND);
    EXPECT_EQ(rec->Primitives()[0]->state.colorR, -5);
  }
  SetImageFont(nullptr);
}

TEST_F(GfxFront, OpeningTheDisplay) {
  // The display starts open at 1024 x 768, and the viewport covers all of it.
  EXPECT_TRUE(GraphicsOpen());
  EXPECT_EQ(GraphicsWidth(), 1024);
  EXPECT_EQ(GraphicsHeight(), 768);
  int x, y, w, h;
  GetViewport(x, y, w, h);
  EXPECT_EQ(std::make_tuple(x, y, w, h), std::make_tuple(0, 0, 1024, 768));
  // The generation must grow once the display is opened again below.
  uint32_t generation = DisplayGeneration();
  // The title set now is used by the next open, as the recorded open shows.
  SetAppTitle("Quarrix");
  EndGraphics();
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_EQ(GraphicsWidth(), 0);
  // While the display is closed, drawing records nothing and grabbing gives null.
  DrawRect(0, 0, 5, 5);  // nothing to draw on
  EXPECT_TRUE(rec->Primitives().empty());
  EXPECT_EQ(GrabPixmap(0, 0, 4, 4), nullptr);
  ASSERT_TRUE(Graphics(1024, 768, 32, 60, 0));
  EXPECT_GT(DisplayGeneration(), generation);
  EXPECT_EQ(rec->opens.back().depth, 32);
  EXPECT_EQ(rec->opens.back().title, "Quarrix");

  // failOpen makes the recorder's open fail with this text, which GraphicsError then reports.
  rec->failOpen = "no display here";
  EXPECT_FALSE(Graphics(1024, 768, 0, 60, 0));
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_EQ(GraphicsError(), "no display here");
  rec->failOpen.clear();
  // A zero width is refused with its own message, even when the recorder would open.
  EXPECT_FALSE(Graphics(0, 768, 0, 60, 0));
  EXPECT_EQ(GraphicsError(), "no display of 0 x 768 pixels can be made");
}

TEST_F(GfxFront, PngLoadingMasksOnlyPicturesWithoutAlpha) {
  // Pixel 0 is opaque black. Pixel 1 has red 200 and, only in the RGBA encoding, alpha 99.
  TPixmap picture = SolidPixmap(2, 1, 0, 0, 0, 255);
  picture.rgba[4] = 200;  // second pixel red
  picture.rgba[7] = 99;   // and, where alpha is kept, partly transparent
  std::vector<uint8_t> rgb = PngBytes(picture, false);
  std::vector<uint8_t> rgba = PngBytes(picture, true);

  struct Case {
    const char* name;
    const std::vector<uint8_t>* bytes;
    int flags;
    int maskR;
    uint8_t alpha0, alpha1;
  };
  // Flags -1 mask black, so pixel 0 gets alpha 0. FILTEREDIMAGE alone masks nothing. MASKEDIMAGE
  // with mask red 200 clears pixel 1. The RGBA picture keeps its own alpha of 255 and 99. Red
  // stays 200 in every case.
  const Case cases[] = {
      {"default flags mask black", &rgb, -1, 0, 0, 255},
      {"no mask flag", &rgb, FILTEREDIMAGE, 0, 255, 255},
      {"mask colour red", &rgb, MASKEDIMAGE, 200, 255, 0},
      {"alpha channel is kept", &rgba, -1, 0, 255, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetMaskColor(c.maskR, 0, 0);
    ImagePtr image = LoadImageFromMemory(c.bytes->data(), c.bytes->size(), c.flags);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->texWidth, 2);
    EXPECT_EQ(image->pixels.rgba[3], c.alpha0);
    EXPECT_EQ(image->pixels.rgba[7], c.alpha1);
    EXPECT_EQ(image->pixels.rgba[4], 200);
  }
}

// Pictures whose every texel is white keep their alpha alone; anything else keeps RGBA. Either
// way Texel() reads back what was loaded, and a copy keeps the form.
TEST_F(GfxFront, WhitePicturesAreKeptAsAlphaAlone) {
  // Texel 1 of the white picture gets alpha 40. In offWhite, byte 12 is texel 3's red, set to 254.
  TPixmap white = SolidPixmap(2, 2, 255, 255, 255, 255);
  white.rgba[7] = 40;
  TPixmap offWhite = white;
  offWhite.rgba[12] = 254;
  // Width 3 pads to 4, so texel 3 is the transparent black padding, not white.
  TPixmap odd = SolidPixmap(3, 1, 255, 255, 255, 255);  // padded with transparent black

  struct Case {
    const char* name;
    ImagePtr image;
    bool alphaOnly;
    std::array<uint8_t, 4> texel1, texel3;
  };
  SetMaskColor(255, 255, 255);
  // Masking with white zeroes every alpha but leaves the texels white, so the image stays
  // alpha-only.
  const std::vector<uint8_t> whitePng = PngBytes(SolidPixmap(2, 2, 255, 255, 255, 255), false);
  const Case cases[] = {
      {"white", CreateImageFromPixmap(white), true, {255, 255, 255, 40}, {255, 255, 255, 255}},
      {"one texel off white", CreateImageFromPixmap(offWhite), false, {255, 255, 255, 40},
       {254, 255, 255, 255}},
      {"white masked to nothing",
       LoadImageFromMemory(whitePng.data(), whitePng.size(), MASKEDIMAGE), true,
       {255, 255, 255, 0}, {255, 255, 255, 0}},
      {"padding is not white", CreateImageFromPixmap(odd), false, {255, 255, 255, 255},
       {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.image);
    // The copy must keep the same storage form and texels as the original.
    const TImage copy(*c.image);
    for (const TImage* image : {static_cast<const TImage*>(c.image.get()), &copy}) {
      EXPECT_TRUE(image->HasPicture());
      EXPECT_EQ(!image->whiteAlpha.empty(), c.alphaOnly);
      EXPECT_EQ(image->pixels.rgba.empty(), c.alphaOnly);
      EXPECT_EQ(image->Texel(1, 0), c.texel1);
      // Texel 3 is addressed as (3 % width, 3 / width): (1, 1) in a 2 x 2 picture and (3, 0) in a
      // width-4 one.
      EXPECT_EQ(image->Texel(3 % image->pixels.width, 3 / image->pixels.width), c.texel3);
    }
  }
}

TEST_F(GfxFront, BadPicturesGiveNoImage) {
  TPixmap picture = SolidPixmap(8, 8, 9, 9, 9, 255);
  std::vector<uint8_t> good = PngBytes(picture, true);
  // Only the first half of a valid PNG.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> corruptData = good;
  // Bytes are flipped everywhere except the first 40 and the last 12, damaging the middle of an
  // otherwise well-formed file.
  for (size_t i = 40; i < corruptData.size() - 12; ++i) corruptData[i] ^= 0x5A;
  std::vector<uint8_t> garbage(100, 0xAB);
  // A header that claims a 100000 x 100000 picture.
  std::vector<uint8_t> huge = good;
  // By the PNG standard, width and height are 4-byte big-endian fields at offsets 16 and 20: an
  // 8-byte signature, then the header chunk's 4-byte length and 4-byte type.
  huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;
  huge[20] = 0x00, huge[21] = 0x01, huge[22] = 0x86, huge[23] = 0xA0;
  for (const auto* bytes : {&truncated, &corruptData, &garbage, &huge}) {
    EXPECT_EQ(LoadImageFromMemory(bytes->data(), bytes->size()), nullptr);
  }
  EXPECT_EQ(LoadImageFromMemory(nullptr, 0), nullptr);
  EXPECT_EQ(LoadImage("no/such/picture.png"), nullptr);
  EXPECT_EQ(LoadImage("incbin::no/such/picture.png"), nullptr);
  // rgba one byte short of width * height * 4 gives null, as does an empty pixmap.
  TPixmap inconsistent = picture;
  inconsistent.rgba.pop_back();
  EXPECT_EQ(CreateImageFromPixmap(inconsistent), nullptr);
  EXPECT_EQ(CreateImageFromPixmap(TPixmap{}), nullptr);
  EXPECT_EQ(LoadImageFont("no/such/font.ttf", 16), nullptr);
}

TEST_F(GfxFront, ScreenshotsOfTheRecorder) {
  SetClsColor(10, 20, 30);
  Cls();
  // Grabbing starts two columns left of the display, so the first two of the four columns lie
  // outside it.
  PixmapPtr shot = GrabPixmap(-2, 0, 4, 2);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->rgba.size(), 4u * 2 * 4);
  // Columns -2 and -1 lie off the display: black; the rest is the picture, all opaque.
  EXPECT_EQ(std::vector<uint8_t>(shot->rgba.begin(), shot->rgba.begin() + 16),
            (std::vector<uint8_t>{0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 255, 10, 20, 30, 255}));
  // A zero-width grab gives null.
  EXPECT_EQ(GrabPixmap(0, 0, 0, 5), nullptr);
  EXPECT_TRUE(GrabPixmap(2000, 2000, 3, 3)) << "wholly off the display: black";

  auto dir = std::filesystem::temp_directory_path() / "qx_gfx_shot";
  std::filesystem::create_directories(dir);
  std::string path = (dir / "shot.png").string();
  ASSERT_TRUE(SavePixmapPNG(shot, path));
  // Saving fails into a missing folder, onto a directory, and for a null pixmap.
  EXPECT_FALSE(SavePixmapPNG(shot, (dir / "missing" / "x.png").string()));
  EXPECT_FALSE(SavePixmapPNG(shot, dir.string())) << "a directory is not a file";
  EXPECT_FALSE(SavePixmapPNG(nullptr, path));
  // Texel 2 of the reloaded shot, bytes 8 to 11, holds the clear colour with alpha 255.
  ImagePtr back = LoadImage(path, 0);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 4);
  EXPECT_EQ(back->pixels.rgba[8], 10);
  EXPECT_EQ(back->pixels.rgba[11], 255);
  std::filesystem::remove_all(dir);
}

TEST_F(GfxFront, PacedFlipsKeepSixtyHertz) {
  // The flips' sleeps advance the fake clock, so the time they take can be measured exactly.
  auto clock = std::make_shared<FakeClock>(5000);
  SetClock(clock);
  rec->pace = true;
  const struct {
    int sync;
    int frames;
    uint32_t minMs, maxMs;
  } cases[] = {{1, 51, 833, 852}, {-1, 61, 1000, 1017}, {0, 100, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sync);
    clock->Advance(1000);  // a stall first: pacing starts again from now
    Flip(c.sync);
    // start is read after the first flip, so frames - 1 intervals are measured.
    uint32_t start = clock->Now();
    for (int i = 1; i < c.frames; ++i) Flip(c.sync);
    EXPECT_GE(clock->Now() - start, c.minMs);
    EXPECT_LE(clock->Now() - start, c.maxMs);
  }
  // Drawing slower than the rate makes no extra sleeps.
  Flip(1);
  uint32_t before = clock->Now();
  for (int i = 0; i < 10; ++i) {
    // 30 ms per frame is longer than the 16.67 ms interval, so the total stays 10 * 30 = 300 ms.
    clock->Advance(30);
    Flip(1);
  }
  EXPECT_EQ(clock->Now() - before, 300u);
  // The three cases' flips, plus the single flip and the ten slow ones.
  EXPECT_EQ(rec->Count(GfxRecord::kFlip), 51 + 61 + 100 + 11);
  SetClock(nullptr);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

const char* TestFontPath() {
  // Uses the Hack font if it is installed, otherwise DejaVu Sans.
  const char* hack = "/usr/share/fonts/truetype/hack/Hack-Regular.ttf";
  return std::filesystem::exists(hack) ? hack : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

TEST_F(GfxFront, TextTopLeftLandsOnThePositionLessTheHandle) {
  ImageFontPtr font = LoadImageFont(TestFontPath(), 20);
  ASSERT_TRUE(font);
  // With no font selected, text has zero width and DrawText records nothing.
  EXPECT_EQ(TextWidth("AB"), 0) << "no font selected";
  DrawText("AB", 0, 0);
  EXPECT_TRUE(rec->Primitives().empty());

  SetImageFont(font);
  int w = TextWidth("AB"), h = TextHeight("AB");
  EXPECT_GT(w, 10);
  // Text height does not depend on the string and is at least the font size of 20.
  EXPECT_EQ(h, TextHeight(""));
  EXPECT_GE(h, 20);
  DrawText("AB", 100, 50);
  // The literal is split because a hex escape takes every following hex digit, and "\x01B" would
  // be a single character.
  DrawText(
      "A\x01"
      "B",
      100, 50);  // no glyph: draws nothing, advances 0
  EXPECT_EQ(TextWidth("A\x01"
                      "B"),
            w);
  SetHandle(10, 5);
  DrawText("AB", 100, 50);
  SetScale(2, 2);
  DrawText("AB", 100, 50);
  SetTransform(90, 1, 1);
  DrawText("AB", 100, 50);

  auto prims = rec->Primitives();
  // There are five DrawText calls. Each "AB" is two glyph quads of four vertices, so 8 vertices
  // per primitive.
  ASSERT_EQ(prims.size(), 5u);
  const auto& plain = prims[0]->vertices;
  ASSERT_EQ(plain.size(), 8u);
  EXPECT_EQ(prims[0]->image, font->Atlas().get());
  EXPECT_EQ(prims[1]->vertices.size(), 8u);
  for (size_t i = 0; i < plain.size(); ++i) {
    SCOPED_TRACE(i);
    // The string with the missing glyph matches the plain one, vertex for vertex.
    EXPECT_FLOAT_EQ(prims[1]->vertices[i].x, plain[i].x);
    EXPECT_GE(plain[i].x, 100);
    EXPECT_LE(plain[i].x, 100 + w);
    EXPECT_GE(plain[i].y, 50);
    EXPECT_LE(plain[i].y, 50 + h);
    // The plain text was drawn with handle 0. Subtracting the later handle (10, 5) gives the
    // offsets expected once that handle is set.
    float dx = plain[i].x - 10 - 100, dy = plain[i].y - 5 - 50;  // relative to the position
    EXPECT_NEAR(prims[2]->vertices[i].x, 100 + dx, 1e-3);
    EXPECT_NEAR(prims[2]->vertices[i].y, 50 + dy, 1e-3);
    EXPECT_NEAR(prims[3]->vertices[i].x, 100 + 2 * dx, 1e-3);
    EXPECT_NEAR(prims[3]->vertices[i].y, 50 + 2 * dy, 1e-3);
    // A 90 degree turn maps the offset (dx, dy) to (-dy, dx), the same as for rectangles.
    EXPECT_NEAR(prims[4]->vertices[i].x, 100 - dy, 1e-3);
    EXPECT_NEAR(prims[4]->vertices[i].y, 50 + dx, 1e-3);
  }
  // The selected font is global state, so it is cleared for later tests.
  SetImageFont(nullptr);
}

TEST_F(GfxFront, FontsFromGarbageOrAbsurdSizesFail) {
  std::vector<uint8_t> garbage(4096, 0x42);
  auto dir = std::filesystem::temp_directory_path() / "qx_gfx_font";
  std::filesystem::create_directories(dir);
  std::string path = (dir / "bad.ttf").string();
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(garbage.data(), 1, garbage.size(), f);
    std::fclose(f);
  }
  EXPECT_EQ(LoadImageFont(path, 16), nullptr);
  // A size of 0, a negative size and a size of 100000 are all refused.
  for (int size : {0, -3, 100000}) EXPECT_EQ(LoadImageFont(TestFontPath(), size), nullptr) << size;
  // With the third argument 0, glyph alpha may only be 0 or 255.
  ImageFontPtr rough = LoadImageFont(TestFontPath(), 12, 0);
  ASSERT_TRUE(rough) << "one bit per pixel";
  bool onlyFullOrEmpty = true;
  ASSERT_FALSE(rough->Atlas()->whiteAlpha.empty()) << "glyphs are white, kept as alpha";
  for (uint8_t a : rough->Atlas()->whiteAlpha) {
    onlyFullOrEmpty = onlyFullOrEmpty && (a == 0 || a == 255);
  }
  EXPECT_TRUE(onlyFullOrEmpty);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
