// The preview sheet, for a person to judge the assets: the title logo as the menu shows it, the
// banner and the small images, every shape at its game scale and colour, both training rooms
// with the ship's start pose and the pickups, and the atlas with sample text in both fonts.
// Shapes are drawn as the game draws them: each edge a glow strip 20 pixels either side.
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "tools/assetgen/gen.h"

namespace assetgen {
namespace {

constexpr double kGlow = 20;

void DrawShape(Canvas& c, const Shape& s, double x, double y, double scale, double heading) {
  const double a = heading * M_PI / 180, ca = std::cos(a), sa = std::sin(a);
  auto px = [&](const Shape::Vertex& v) {
    return std::pair{x + (v.x * ca - v.y * sa) * scale, y + (v.x * sa + v.y * ca) * scale};
  };
  for (size_t i = 1; i < s.draw.size(); ++i) {
    if (!s.draw[i].pen) continue;
    const auto [x1, y1] = px(s.draw[i - 1]);
    const auto [x2, y2] = px(s.draw[i]);
    c.GlowLine(x1, y1, x2, y2, s.colour, 1.0, kGlow);
  }
}

void Pickup(Canvas& c, double x, double y, uint32_t colour) {
  const double r = 0.375 * 18;
  c.GlowLine(x + r, y, x, y - r, colour, 1, kGlow);
  c.GlowLine(x, y - r, x - r, y, colour, 1, kGlow);
  c.GlowLine(x - r, y, x, y + r, colour, 1, kGlow);
  c.GlowLine(x, y + r, x + r, y, colour, 1, kGlow);
}

struct Glyph {
  int x, y, w, h, charW;
};
using Font = std::vector<Glyph>;

std::map<std::string, Font> ReadPac(const std::string& path) {
  const auto bytes = ReadFile(path);
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::map<std::string, Font> groups;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> col;
    size_t p;
    while ((p = line.find(", ")) != std::string::npos) {
      col.push_back(line.substr(0, p));
      line = line.substr(p + 2);
    }
    col.push_back(line);
    if (col.size() < 8) continue;
    Font& f = groups[col[6]];
    const size_t frame = size_t(std::stoi(col[7]));
    if (f.size() <= frame) f.resize(frame + 1);
    f[frame] = {std::stoi(col[1]), std::stoi(col[2]), std::stoi(col[3]), std::stoi(col[4]),
                std::stoi(col[5])};
  }
  return groups;
}

// Text as the atlas fonts draw it: cells advanced by charW (or by the cell width in mono), each
// cell shifted left by half of (cell - charW) unless mono.
void AtlasText(Canvas& c, const std::vector<uint8_t>& atlas, const Font& f, const std::string& text,
               double x, double y, double spacing, bool mono, uint32_t tint) {
  double cx = x;
  for (unsigned char ch : text) {
    if (ch < 32 || ch > 126) continue;
    const Glyph& g = f[ch - 32];
    const int centre = mono ? 0 : (g.w - g.charW) / 2;
    std::vector<uint8_t> cell(size_t(g.w) * g.h * 4);
    for (int j = 0; j < g.h; ++j)
      for (int i = 0; i < g.w; ++i)
        for (int k = 0; k < 4; ++k)
          cell[(size_t(j) * g.w + i) * 4 + k] = atlas[(size_t(g.y + j) * 512 + g.x + i) * 4 + k];
    c.Blit(cell, g.w, g.h, int(cx - centre), int(y), tint);
    cx += (mono ? g.w : g.charW) + spacing;
  }
}

}  // namespace

void MakePreview(const std::string& root, const std::string& out) {
  Canvas c(2048, 1900);
  const auto shapes = AllShapes();
  // The menu: logo at (W/2 - 200, 170), scale 20, on a 1024-wide screen.
  DrawShape(c, shapes[0], 512 - 200, 170, 20, 0);
  // Banner and images.
  int w, h;
  const auto banner = ReadPng(root + "/gfx/zantiv.png", &w, &h);
  c.Blit(banner, w, h, 1100, 20, 0xFFFFFF);
  int x = 1100;
  for (const char* name : {"glowing_dot", "blob", "thrust", "gage"}) {
    const auto img = ReadPng(root + "/gfx/" + name + ".png", &w, &h);
    c.Blit(img, w, h, x, 200, 0xFFFFFF);
    x += w + 30;
  }
  const auto strip = ReadPng(root + "/gfx/part5.png", &w, &h);
  for (int row = 0; row < 64; ++row) c.Blit(strip, w, 1, x, 200 + row, 0xFFFFFF);
  // Ship, shot and enemies at their game scales.
  for (size_t i = 1; i <= 9; ++i)
    DrawShape(c, shapes[i], 120 + 200.0 * (i - 1), 500, shapes[i].scale, 0);
  // Training rooms with the ship's start pose and the pickups.
  const double W = 1024, H = 768;
  for (int room = 0; room < 2; ++room) {
    const double ox = room * 1024, oy = 600;
    const Shape& s = shapes[10 + size_t(room)];
    DrawShape(c, s, ox + W / 2, oy + H / 2, 35, 0);
    if (room == 0) {
      DrawShape(c, shapes[1], ox + 700, oy + H / 2, 4, 180);
      Pickup(c, ox + 316, oy + 195, 0xAA2222);
      Pickup(c, ox + 316, oy + H - 195, 0xAA2222);
      Pickup(c, ox + W / 2, oy + 250, 0x2222FF);
      Pickup(c, ox + W / 2, oy + H - 250, 0x2222FF);
    } else {
      DrawShape(c, shapes[1], ox + 828, oy + H / 2, 4, 270);
      Pickup(c, ox + 160, oy + 130, 0xAA2222);
      Pickup(c, ox + 160, oy + H - 130, 0x22AA22);
      Pickup(c, ox + W - 160, oy + 130, 0xAA2222);
      Pickup(c, ox + W - 160, oy + H - 130, 0x22AA22);
      Pickup(c, ox + W / 2, oy + 210, 0x2222FF);
      Pickup(c, ox + W / 2, oy + H - 210, 0x2222FF);
    }
    c.FillRect(int(ox), int(oy), 1024, 1, 0x333344, 1);
    c.FillRect(int(ox) + 1023, int(oy), 1, 768, 0x333344, 1);
  }
  // The atlas on grey, and sample text in both fonts.
  const auto atlas = ReadPng(root + "/gfx/radiofont.png", &w, &h);
  c.FillRect(0, 1380, 512, 512, 0x303038, 1);
  c.Blit(atlas, w, h, 0, 1380, 0xFFFFFF);
  const auto groups = ReadPac(root + "/gfx/radiofont.pac");
  const Font& big = groups.at("Radio Stars_32");
  const Font& small = groups.at("Radio Stars_32_2");
  AtlasText(c, atlas, big, "High Scores   New Game   Options", 560, 1400, 1, false, 0xFFFFFF);
  AtlasText(c, atlas, big, "Local Top Ten", 560, 1440, 1, false, 0xFFFFFF);
  AtlasText(c, atlas, small, "Collect the Red, Green and Blue Rocks", 560, 1490, 0, false,
            0x55EE55);
  AtlasText(c, atlas, small, "Full Screen _   VWait `   <^^^^^^^^^^>", 560, 1520, 1, false,
            0xFFFFFF);
  AtlasText(c, atlas, small, " 1  WWWWWWWWMMMM   1234567890", 560, 1560, -11, true, 0xFFAA55);
  AtlasText(c, atlas, small, " 2  player_one@x   0000120450", 560, 1585, -11, true, 0xFFAA55);
  AtlasText(c, atlas, small, "!\"#$%&'()*+,-./:;<=>?@[\\]{|}~", 560, 1620, 1, false, 0xFFFFFF);
  WritePng(out, c.OnBlack(), c.w, c.h);
  std::printf("preview: %s\n", out.c_str());
}

}  // namespace assetgen
