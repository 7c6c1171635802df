// Image fonts rasterised with FreeType into one texture of white glyphs whose alpha is the
// coverage, so the drawing colour and alpha tint them like any image.
#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Codes below 32 are control codes: Build never fills their entries, so they keep the default
// glyph (not present, advance 0, frame -1).
constexpr int kFirstCode = 32;
constexpr int kMaxPixelSize = 256;  // larger sizes are refused (the atlas would be huge)
constexpr int kPad = 1;             // empty pixels around each glyph against filter bleed

FT_Library Library() {
  // One library for the whole run; never freed (faces are closed right after loading).
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

// Smallest power of two not below v, and 1 for v <= 1: 300 gives 512, 256 stays 256.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// One glyph's coverage between rendering and packing; `code` finds its glyphs_ entry again after
// the sort reorders the list.
struct Raster {
  int code = 0;
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;  // width x height, 0..255
  int x = 0, y = 0;               // place in the atlas
};

// Copies FreeType's bitmap (8-bit grey or 1-bit mono, either pitch sign) to plain coverage.
bool CopyBitmap(const FT_Bitmap& bitmap, Raster& raster) {
  raster.width = static_cast<int>(bitmap.width);
  raster.height = static_cast<int>(bitmap.rows);
  raster.coverage.assign(static_cast<size_t>(raster.width) * raster.height, 0);
  // A blank glyph such as the space counts as copied, with empty coverage, before the buffer is
  // looked at.
  if (raster.width == 0 || raster.height == 0) return true;
  if (bitmap.buffer == nullptr) return false;
  for (int row = 0; row < raster.height; ++row) {
    // The offset is signed, so a negative pitch steps from the buffer the other way instead of
    // wrapping.
    const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    uint8_t* dst = raster.coverage.data() + static_cast<size_t>(row) * raster.width;
    for (int col = 0; col < raster.width; ++col) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Eight pixels per byte, leftmost in the high bit: column 10 reads byte 1 under mask 0x20.
        dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
      } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        // Scales the face's grey levels to 0..255: with 16 levels grays is 15, so 15 gives 255 and
        // 7 gives 119; fewer than two levels falls back to 255, which also keeps the division away
        // from zero.
        int grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
        dst[col] = static_cast<uint8_t>(std::min(255, src[col] * 255 / grays));
      } else {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool TImageFont::Build(const std::vector<uint8_t>& bytes, int size, bool smooth) {
  FT_Library library = Library();
  if (library == nullptr || bytes.empty() || size <= 0 || size > kMaxPixelSize) return false;
  FT_Face face = nullptr;
  // The face reads `bytes` in place; it is closed before Build returns, while `bytes` is still
  // valid.
  if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) !=
      0) {
    return false;
  }
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
    FT_Done_Face(face);
    return false;
  }
  // Metrics are 26.6 fixed point; adding 63 before the shift rounds up, so 1000 (15.625 px)
  // becomes 16.
  lineHeight_ = static_cast<int>((face->size->metrics.height + 63) >> 6);
  ascender_ = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  FT_Int32 loadFlags = FT_LOAD_RENDER | (smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);

  std::vector<Raster> rasters;
  for (int code = kFirstCode; code < 256; ++code) {
    FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
    if (index == 0 || FT_Load_Glyph(face, index, loadFlags) != 0) continue;
    FT_GlyphSlot slot = face->glyph;
    Raster raster;
    raster.code = code;
    if (!CopyBitmap(slot->bitmap, raster)) continue;
    Glyph& glyph = glyphs_[code];
    glyph.present = true;
    // Adding 32 rounds the advance to the nearest pixel: 600 (9.375 px) gives 9.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = raster.width;
    glyph.height = raster.height;
    if (raster.width > 0 && raster.height > 0) rasters.push_back(std::move(raster));
  }
  FT_Done_Face(face);

  // Shelf packing, tallest first, into a square-ish power-of-two texture.
  int64_t area = 0;
  int widest = 1;
  for (const Raster& r : rasters) {
    area += static_cast<int64_t>(r.width + kPad) * (r.height + kPad);
    widest = std::max(widest, r.width + 2 * kPad);
  }
  // At least as wide as the widest padded glyph, and wide enough for the padded area plus 30%
  // slack for shelf waste: an area of 10000 gives sqrt(13000) = 114, so 115 and then 128.
  int texWidth = std::max(NextPow2(widest), NextPow2(static_cast<int>(std::sqrt(area * 1.3)) + 1));
  std::sort(rasters.begin(), rasters.end(),
            [](const Raster& a, const Raster& b) { return a.height > b.height; });
  int x = kPad, y = kPad, shelf = 0;
  for (Raster& r : rasters) {
    // A glyph that would cross the right edge, its right pad included, starts a new shelf below
    // the tallest glyph of the current one.
    if (x + r.width + kPad > texWidth) {
      x = kPad;
      y += shelf + kPad;
      shelf = 0;
    }
    r.x = x;
    r.y = y;
    x += r.width + kPad;
    shelf = std::max(shelf, r.height);
  }
  int texHeight = NextPow2(y + shelf + kPad);

  auto atlas = std::make_shared<TImage>();
  atlas->width = atlas->texWidth = texWidth;
  atlas->height = atlas->texHeight = texHeight;
  atlas->flags = FILTEREDIMAGE;
  atlas->pixels.width = texWidth;
  atlas->pixels.height = texHeight;
  // Only whiteAlpha is filled and pixels.rgba stays empty: the white-alpha form HasPicture
  // accepts, tinted by the drawing colour.
  atlas->whiteAlpha.assign(static_cast<size_t>(texWidth) * texHeight, 0);  // white glyphs
  for (const Raster& r : rasters) {
    for (int row = 0; row < r.height; ++row) {
      std::copy_n(r.coverage.begin() + static_cast<ptrdiff_t>(row) * r.width, r.width,
                  atlas->whiteAlpha.begin() +
                      static_cast<ptrdiff_t>(static_cast<size_t>(r.y + row) * texWidth + r.x));
    }
    // Frame numbers follow the packed, tallest-first order, not code order; the frame's corners
    // are normalised by the texture size.
    glyphs_[r.code].frame = static_cast<int>(atlas->frames.size());
    atlas->frames.push_back({static_cast<float>(r.x) / texWidth,
                             static_cast<float>(r.y) / texHeight,
                             static_cast<float>(r.x + r.width) / texWidth,
                             static_cast<float>(r.y + r.height) / texHeight});
  }
  // A face with nothing drawable still gets one all-zero frame, while every glyph keeps frame -1.
  if (atlas->frames.empty()) atlas->frames.push_back({});
  atlas_ = std::move(atlas);
  return true;
}

int TImageFont::Width(const std::string& text) const {
  int width = 0;
  // The cast keeps bytes 128..255 from indexing negatively; missing glyphs add 0 and no kerning is
  // applied.
  for (char c : text) width += glyphs_[static_cast<unsigned char>(c)].advance;
  return width;
}

}  // namespace platform
