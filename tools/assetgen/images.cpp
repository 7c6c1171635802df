// The game's pictures: the glowing dot and its 64 x 2 strip, the soft blob, the exhaust flame,
// the gauge and the studio banner. All but the banner are white with the shape in alpha, since
// the game tints them; every one has a fully transparent border so that nothing shows an edge.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/gen.h"

namespace assetgen {
namespace {

using Picture = std::vector<uint8_t>;

Picture WhiteWithAlpha(int w, int h, auto alphaAt) {
  Picture out(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &out[(size_t(y) * w + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = uint8_t(std::lround(std::clamp(alphaAt(x + 0.5, y + 0.5), 0.0, 1.0) * 255.0));
    }
  }
  return out;
}

// Distance from the centre of a square picture of side n, as a fraction of half the side.
double Radial(double x, double y, int n) {
  return std::hypot(x - n / 2.0, y - n / 2.0) / (n / 2.0);
}

// Stroke letters on a 4 x 6 grid (y down), for the banner's name.
struct Stroke {
  std::vector<std::pair<double, double>> pts;
};
std::vector<Stroke> Letter(char c) {
  switch (c) {
    case 'V':
      return {{{{0, 0}, {2, 6}, {4, 0}}}};
    case 'O':
      return {{{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}}};
    case 'L':
      return {{{{0, 0}, {0, 6}, {4, 6}}}};
    case 'T':
      return {{{{0, 0}, {4, 0}}}, {{{2, 0}, {2, 6}}}};
    case 'W':
      return {{{{0, 0}, {1, 6}, {2, 2}, {3, 6}, {4, 0}}}};
    case 'R':
      return {{{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}}, {{{2, 3}, {4, 6}}}};
    case 'E':
      return {{{{4, 0}, {0, 0}, {0, 6}, {4, 6}}}, {{{0, 3}, {3, 3}}}};
    case 'N':
      return {{{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}};
    default:
      return {};
  }
}

void DrawStrokes(Canvas& c, const std::vector<Stroke>& strokes, double ox, double oy, double s,
                 uint32_t rgb, double alpha, double half) {
  for (const auto& st : strokes) {
    for (size_t i = 1; i < st.pts.size(); ++i) {
      c.GlowLine(ox + st.pts[i - 1].first * s, oy + st.pts[i - 1].second * s,
                 ox + st.pts[i].first * s, oy + st.pts[i].second * s, rgb, alpha, half);
    }
  }
}

Picture Banner(int w, int h) {
  Canvas c(w, h);
  // Emblem: a hexagon holding a lightning bolt.
  const double ex = 70, ey = h / 2.0, er = 40;
  std::vector<Stroke> emblem(2);
  for (int i = 0; i <= 6; ++i) {
    const double a = (60.0 * i + 30.0) * M_PI / 180.0;
    emblem[0].pts.push_back({ex + er * std::cos(a), ey + er * std::sin(a)});
  }
  emblem[1].pts = {{ex + 8, ey - 28}, {ex - 12, ey + 4}, {ex + 4, ey + 2}, {ex - 8, ey + 28},
                   {ex + 14, ey - 6}, {ex - 2, ey - 4},  {ex + 8, ey - 28}};
  DrawStrokes(c, emblem, 0, 0, 1, 0xFF3FD0, 1.0, 9);
  // The name, on a 4 x 6 grid per letter with 2 units between letters.
  const double s = 7.0, tx = 130, ty = ey - 3 * s - 6;
  const std::string name = kStudio;
  for (size_t i = 0; i < name.size(); ++i) {
    DrawStrokes(c, Letter(name[i]), tx + i * 6 * s, ty, s, 0x38E8FF, 1.0, 8);
  }
  const double lineY = ty + 6 * s + 16, lineEnd = tx + (name.size() * 6 - 2) * s;
  c.GlowLine(tx, lineY, lineEnd, lineY, 0x8A4DFF, 0.8, 6);
  return c.LightToRgba();
}

}  // namespace

void MakeImages(const std::string& root) {
  const std::string gfx = root + "/gfx/";
  WritePng(gfx + "glowing_dot.png",
           WhiteWithAlpha(64, 64, [](double x, double y) { return GlowProfile(Radial(x, y, 64)); }),
           64, 64);
  // The strip is the dot's cross-section, the same on both rows: drawn stretched along a line it
  // gives the same neon look as the glow strips.
  WritePng(
      gfx + "part5.png",
      WhiteWithAlpha(64, 2, [](double x, double) { return GlowProfile(std::fabs(x - 32) / 32); }),
      64, 2);
  WritePng(gfx + "blob.png",
           WhiteWithAlpha(64, 64,
                          [](double x, double y) {
                            const double d = Radial(x, y, 64);
                            if (d >= 1) return 0.0;
                            return std::exp(-(d * d) / (0.42 * 0.42)) * (1 - d * d) * (1 - d * d);
                          }),
           64, 64);
  // Exhaust flame, 128 x 64: drawn turned to the ship's heading, so its round hot head lies at
  // +x (towards the ship) and it tapers off towards -x.
  WritePng(gfx + "thrust.png",
           WhiteWithAlpha(128, 64,
                          [](double x, double y) {
                            const double head = 100, tail = 8, cy = 32;
                            const double dy = std::fabs(y - cy);
                            if (x > head) {
                              const double d = std::hypot(x - head, dy) / 18.0;
                              return d >= 1 ? 0.0 : std::pow(1 - d * d, 2.0);
                            }
                            const double u =
                                (head - x) / (head - tail);  // 0 at the head, 1 at the tail
                            if (u >= 1) return 0.0;
                            const double width = 18.0 * std::pow(1 - u, 0.8) + 0.5;
                            const double across = dy / width;
                            if (across >= 1) return 0.0;
                            const double body = std::pow(1 - across * across, 2.0);
                            const double core = std::exp(-across * across / 0.08) * 0.5;
                            return std::min(1.0, (body * 0.75 + core) * std::pow(1 - u, 1.3));
                          }),
           128, 64);
  // Gauge: a rounded bar with ten notches, brighter along its middle.
  WritePng(gfx + "gage.png",
           WhiteWithAlpha(64, 16,
                          [](double x, double y) {
                            const double ex = std::max(0.0, std::max(4 - x, x - 60));
                            const double ey = std::max(0.0, std::max(4 - y, y - 12));
                            const double out = std::hypot(ex, ey);
                            if (out >= 2) return 0.0;
                            const double edge = 1 - out / 2;
                            const double fill = 0.55 + 0.45 * std::exp(-std::pow((y - 8) / 3.0, 2));
                            const double notch =
                                std::fmod(x - 2, 6.0) < 1.0 && x > 4 && x < 60 ? 0.35 : 1.0;
                            return edge * fill * notch;
                          }),
           64, 16);
  WritePng(gfx + "zantiv.png", Banner(512, 128), 512, 128);
}

}  // namespace assetgen
