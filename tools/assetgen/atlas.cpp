// The two fonts (copied from Debian's font packages with their licences) and the glyph atlas
// rendered from the display font: "gfx/radiofont.png" (512 x 512, white glyphs with smooth
// alpha) and its index "gfx/radiofont.pac".
//
// Groups: "Radio Stars_32", cells 34 x 32 on a 35 x 33 grid from (0, 0); "Radio Stars_32_2",
// cells 25 x 19 on a 26 x 20 grid from (385, 198), in the space the large font leaves. Frame k
// is character k + 32; each glyph's advance (charW) is centred in its cell. In the small group
// "_" (95) and "`" (96) are an empty and a filled box and "^" a bar segment: the options page
// shows its on/off toggles and its sensitivity bar with them.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "tools/assetgen/gen.h"

namespace assetgen {
namespace {

constexpr const char* kDisplayFont = "/usr/share/fonts/opentype/jura/Jura-SemiBold.otf";
constexpr const char* kDisplayCopyright = "/usr/share/doc/fonts-jura/copyright";
constexpr const char* kConsoleFont = "/usr/share/fonts/truetype/hack/Hack-Regular.ttf";
constexpr const char* kConsoleCopyright = "/usr/share/doc/fonts-hack/copyright";
constexpr int kAtlasSide = 512;

struct Cell {
  int x, y, w, h, charW;
};

struct Face {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  explicit Face(const std::string& path) {
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, path.c_str(), 0, &face))
      throw std::runtime_error("cannot open font " + path);
  }
  ~Face() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
  void Render(int c) {
    if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
      throw std::runtime_error("cannot render character " + std::to_string(c));
  }
};

// Extent of the printable glyphs at one pixel size: rows above and below the baseline, widest
// ink, widest advance.
struct Extent {
  int above = 0, below = 0, ink = 0, advance = 0;
};
Extent Measure(Face& f, int px) {
  FT_Set_Pixel_Sizes(f.face, 0, FT_UInt(px));
  Extent e;
  for (int c = 33; c <= 126; ++c) {
    f.Render(c);
    const FT_GlyphSlot g = f.face->glyph;
    e.above = std::max(e.above, g->bitmap_top);
    e.below = std::max(e.below, int(g->bitmap.rows) - g->bitmap_top);
    e.ink = std::max(e.ink, int(g->bitmap.width));
    e.advance = std::max(e.advance, int((g->advance.x + 32) >> 6));
  }
  return e;
}

// Largest pixel size whose glyphs fit the cell height and the ink and advance limits.
int FitSize(Face& f, int cellH, int maxInk, int maxAdvance) {
  for (int px = cellH * 2; px > 4; --px) {
    const Extent e = Measure(f, px);
    if (e.above + e.below <= cellH - 2 && e.ink <= maxInk && e.advance <= maxAdvance) return px;
  }
  throw std::runtime_error("display font does not fit its cells");
}

void Put(std::vector<uint8_t>& img, int x, int y, int alpha) {
  if (x < 0 || y < 0 || x >= kAtlasSide || y >= kAtlasSide) return;
  uint8_t* p = &img[(size_t(y) * kAtlasSide + x) * 4];
  p[0] = p[1] = p[2] = 255;
  p[3] = uint8_t(std::max<int>(p[3], alpha));
}

// Renders one group; returns its cells in frame order.
std::vector<Cell> RenderGroup(Face& f, std::vector<uint8_t>& img, int px, int cellW, int cellH,
                              auto cellOrigin, bool toggleGlyphs) {
  const Extent e = Measure(f, px);
  const int baseline = 1 + e.above + (cellH - 2 - e.above - e.below) / 2;
  f.Render('H');
  const int capH = f.face->glyph->bitmap_top;
  std::vector<Cell> cells;
  for (int k = 0; k < 95; ++k) {
    const int c = k + 32;
    const auto [cx, cy] = cellOrigin(k);
    Cell cell{cx, cy, cellW, cellH, 0};
    if (toggleGlyphs && (c == 95 || c == 96 || c == '^')) {
      // Box toggles (95 off, 96 on) and the bar segment, drawn crisp on the cap height.
      const int bw = c == '^' ? 7 : capH, bh = capH;
      cell.charW = c == '^' ? 9 : bw + 3;
      const int x0 = cx + (cellW - bw) / 2, y0 = cy + baseline - bh;
      for (int y = 0; y < bh; ++y) {
        for (int x = 0; x < bw; ++x) {
          const bool border = x == 0 || y == 0 || x == bw - 1 || y == bh - 1;
          if (c != 95 || border) Put(img, x0 + x, y0 + y, 255);
        }
      }
      cells.push_back(cell);
      continue;
    }
    f.Render(c);
    const FT_GlyphSlot g = f.face->glyph;
    cell.charW = std::min(cellW, int((g->advance.x + 32) >> 6));
    const int penX = cx + (cellW - cell.charW) / 2;
    for (unsigned r = 0; r < g->bitmap.rows; ++r) {
      for (unsigned i = 0; i < g->bitmap.width; ++i) {
        const int x = penX + g->bitmap_left + int(i), y = cy + baseline - g->bitmap_top + int(r);
        if (x < cx || x >= cx + cellW || y < cy || y >= cy + cellH) continue;  // stay in the cell
        Put(img, x, y, g->bitmap.buffer[r * unsigned(g->bitmap.pitch) + i]);
      }
    }
    cells.push_back(cell);
  }
  return cells;
}

std::string CheckGlyphs(const std::string& path) {
  Face f(path);
  for (int c = 32; c <= 126; ++c) {
    if (FT_Get_Char_Index(f.face, FT_ULong(c)) == 0)
      throw std::runtime_error(path + " lacks character " + std::to_string(c));
  }
  return f.face->family_name ? f.face->family_name : "";
}

}  // namespace

void MakeFonts(const std::string& root) {
  const std::string gfx = root + "/gfx/";
  CheckGlyphs(kDisplayFont);
  CheckGlyphs(kConsoleFont);
  WriteFile(gfx + "radiostars.ttf", ReadFile(kDisplayFont));
  WriteFile(gfx + "whitrabt.ttf", ReadFile(kConsoleFont));
  WriteFile(gfx + "LICENSE-Jura.txt", ReadFile(kDisplayCopyright));
  WriteFile(gfx + "LICENSE-Hack.txt", ReadFile(kConsoleCopyright));
}

void MakeAtlas(const std::string& root) {
  Face f(root + "/gfx/radiostars.ttf");
  std::vector<uint8_t> img(size_t(kAtlasSide) * kAtlasSide * 4, 0);

  const int bigPx = FitSize(f, 32, 34, 34);
  const auto big = RenderGroup(
      f, img, bigPx, 34, 32,
      [](int k) {
        return std::pair{35 * (k % 14), 33 * (k / 14)};
      },
      false);
  // The small cells fill the rest of the large font's last row (from x 385), then whole rows
  // below it. Score rows draw them 14 pixels apart, so no glyph may be wider than 13.
  const int smallPx = FitSize(f, 19, 13, 25);
  const auto small = RenderGroup(
      f, img, smallPx, 25, 19,
      [](int k) {
        if (k < 8) return std::pair{385 + 26 * (k % 4), 198 + 20 * (k / 4)};
        return std::pair{26 * ((k - 8) % 19), 238 + 20 * ((k - 8) / 19)};
      },
      true);

  WritePng(root + "/gfx/radiofont.png", img, kAtlasSide, kAtlasSide);
  std::string pac = "# atlas of gfx/radiostars.ttf, made by tools/assetgen\r\n";
  pac += "#frames: " + std::to_string(big.size() + small.size()) + "\r\n";
  pac += "#name, x, y, w, h, charW, parent, frame\r\n";
  auto rows = [&](const std::vector<Cell>& cells, const std::string& group,
                  const std::string& suffix) {
    for (size_t k = 0; k < cells.size(); ++k) {
      const Cell& c = cells[k];
      char line[160];
      std::snprintf(line, sizeof line, "Radio Stars_%zu%s, %d, %d, %d, %d, %d, %s, %zu\r\n", k + 32,
                    suffix.c_str(), c.x, c.y, c.w, c.h, c.charW, group.c_str(), k);
      pac += line;
    }
  };
  rows(big, "Radio Stars_32", "");
  rows(small, "Radio Stars_32_2", "_2");
  WriteFile(root + "/gfx/radiofont.pac", std::vector<uint8_t>(pac.begin(), pac.end()));
  std::printf("atlas: large font %d px, small font %d px\n", bigPx, smallPx);
}

}  // namespace assetgen
