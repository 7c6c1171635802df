// Pixels drawn per frame, counted from a recording backend's primitives: what the OpenGL
// backend rasterises, whether the pixel ends up showing or not (each primitive cut to what can
// show first, as that backend does: platform/visible.h). Triangles (quads and strips cut as the
// OpenGL backend cuts them) count their area clipped to the scissor of their viewport; a line
// counts its longer axis times its width; a point one pixel. Clears are not counted (the frame's
// clear is the floor's cost too). The sum is also split by the texture drawn (the game's named
// images and font atlases; "plain" for untextured; the glow dot split into the shapes' glow
// strips and the particles), which shows where the pixels go.
//
// "shaded" counts what a software rasteriser working in 4 x 4 blocks (Mesa's llvmpipe) runs its
// fragment code on: 16 pixels for every block a triangle touches, once per triangle, so the
// blocks along an edge two triangles share count twice. Lines and points count as drawn.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/ui/atlastext.h"
#include "game/core/globals.h"
#include "game/actors/player.h"
#include "platform/font.h"
#include "platform/gfx_record.h"
#include "platform/visible.h"
#include "support/pacimage/pacimage.h"

class Coverage {
 public:
  // Adds the primitives recorded since the backend was last cleared as one frame.
  void AddFrame(const platform::RecordingBackend& recorder) {
    ++frames_;
    for (const platform::GfxRecord* r : recorder.Primitives()) {
      std::string source = SourceOf(r->image);
      // The glow dot is both the texture of the shapes' glow strips and the particles' image.
      if (source == "glow dot") {
        source = r->primitive == platform::Primitive::kTriangleStrip ? "glow strips" : "particles";
      }
      const Cost cost = CostOf(*r);
      bySource_[source] += cost.area;
      shaded_ += cost.shaded;
    }
  }

  // Counters per frame: "pixels" in all, and "px <source>" for each source that drew.
  void Report(benchmark::State& state) const {
    if (frames_ == 0) return;
    double total = 0;
    for (const auto& [source, pixels] : bySource_) {
      total += pixels;
      state.counters["px " + source] = pixels / frames_;
    }
    state.counters["pixels"] = total / frames_;
    state.counters["shaded"] = shaded_ / frames_;
  }

 private:
  struct Pt {
    double x, y;
  };

  static std::string SourceOf(const platform::TImage* image) {
    if (image == nullptr) return "plain";
    const std::pair<const platform::ImagePtr*, const char*> named[] = {
        {&DOT, "glow dot"}, {&DOTB, "blob"},   {&DOT2, "glow line"},
        {&GAGE, "gage"},    {&ZANTIV, "banner"}, {&TPlayer::imgThrust, "thrust"}};
    for (const auto& [ptr, name] : named) {
      if (ptr->get() == image) return name;
    }
    if (PAC && PAC->image.get() == image) return "atlas text";
    for (const platform::ImageFontPtr* font : {&FONT, &FONTMENU, &FONTSM, &FONTTEXT, &FONTCON}) {
      if (*font && (*font)->Atlas().get() == image) return "font text";
    }
    return "other image";
  }

  // The scissor rectangle of the record's viewport, as the OpenGL backend sets it.
  static void Scissor(const platform::DrawState& s, double& x0, double& y0, double& x1,
                      double& y1) {
    x0 = 0, y0 = 0, x1 = 1024, y1 = 768;
    if (s.viewportW > 0 && s.viewportH > 0) {
      x0 = std::clamp<double>(s.viewportX, 0, 1024);
      y0 = std::clamp<double>(s.viewportY, 0, 768);
      x1 = std::clamp<double>(static_cast<double>(s.viewportX) + s.viewportW, x0, 1024);
      y1 = std::clamp<double>(static_cast<double>(s.viewportY) + s.viewportH, y0, 768);
    }
  }

  // A triangle clipped to a rectangle (Sutherland-Hodgman, one edge at a time).
  static std::vector<Pt> Clipped(Pt a, Pt b, Pt c, double x0, double y0, double x1, double y1) {
    std::vector<Pt> poly = {a, b, c};
    auto clip = [&poly](auto inside, auto cross) {
      std::vector<Pt> out;
      for (size_t i = 0; i < poly.size(); ++i) {
        const Pt p = poly[i], q = poly[(i + 1) % poly.size()];
        const bool pin = inside(p), qin = inside(q);
        if (pin) out.push_back(p);
        if (pin != qin) out.push_back(cross(p, q));
      }
      poly.swap(out);
    };
    auto atX = [](double x) {
      return [x](Pt p, Pt q) { return Pt{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)}; };
    };
    auto atY = [](double y) {
      return [y](Pt p, Pt q) { return Pt{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y}; };
    };
    clip([x0](Pt p) { return p.x >= x0; }, atX(x0));
    clip([x1](Pt p) { return p.x <= x1; }, atX(x1));
    clip([y0](Pt p) { return p.y >= y0; }, atY(y0));
    clip([y1](Pt p) { return p.y <= y1; }, atY(y1));
    return poly;
  }

  // Twice the polygon's area, positive when it winds with x towards y.
  static double TwiceSignedArea(const std::vector<Pt>& poly) {
    double twice = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
      const Pt p = poly[i], q = poly[(i + 1) % poly.size()];
      twice += p.x * q.y - q.x * p.y;
    }
    return twice;
  }

  // Pixels in the 4 x 4 blocks of the window's grid that a convex polygon overlaps (with area:
  // a block it only grazes is not counted). Separating axes: the block's own and each edge's.
  static double BlockPixels(const std::vector<Pt>& poly) {
    const double twice = TwiceSignedArea(poly);
    if (poly.size() < 3 || twice == 0) return 0;
    double lx = 1e9, ly = 1e9, hx = -1e9, hy = -1e9;
    for (const Pt& p : poly) {
      lx = std::min(lx, p.x), hx = std::max(hx, p.x);
      ly = std::min(ly, p.y), hy = std::max(hy, p.y);
    }
    const double turn = twice > 0 ? 1 : -1;
    double blocks = 0;
    for (double by = std::floor(ly / 4) * 4; by < hy; by += 4) {
      for (double bx = std::floor(lx / 4) * 4; bx < hx; bx += 4) {
        if (bx + 4 <= lx || by + 4 <= ly) continue;
        bool apart = false;
        for (size_t i = 0; i < poly.size() && !apart; ++i) {
          const Pt p = poly[i], q = poly[(i + 1) % poly.size()];
          // The block is apart when all its corners lie on the outer side of this edge.
          apart = true;
          for (const Pt c : {Pt{bx, by}, Pt{bx + 4, by}, Pt{bx, by + 4}, Pt{bx + 4, by + 4}}) {
            if (turn * ((q.x - p.x) * (c.y - p.y) - (q.y - p.y) * (c.x - p.x)) > 0) apart = false;
          }
        }
        blocks += apart ? 0 : 1;
      }
    }
    return 16 * blocks;
  }

  struct Cost {
    double area = 0, shaded = 0;
  };

  static Cost CostOf(const platform::GfxRecord& r) {
    double x0, y0, x1, y1;
    Scissor(r.state, x0, y0, x1, y1);
    if (x1 <= x0 || y1 <= y0) return {};
    const std::vector<platform::GfxVertex>& v = r.vertices;
    Cost cost;
    switch (r.primitive) {
      case platform::Primitive::kPoints:
        for (const platform::GfxVertex& p : v) {
          cost.area += p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1 ? 1 : 0;
        }
        break;
      case platform::Primitive::kLines: {
        const double width = r.state.lineWidth > 0 ? r.state.lineWidth : 1;
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
          cost.area +=
              width * std::max(std::abs(v[i + 1].x - v[i].x), std::abs(v[i + 1].y - v[i].y));
        }
        break;
      }
      case platform::Primitive::kTriangleStrip:
      case platform::Primitive::kQuads: {
        platform::TriangleMesh mesh;
        platform::AddVisibleTriangles(r.primitive, v.data(), v.size(), r.image, r.blend, mesh);
        auto pt = [&mesh](uint32_t i) { return Pt{mesh.vertices[i].x, mesh.vertices[i].y}; };
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
          const std::vector<Pt> poly = Clipped(pt(mesh.indices[i]), pt(mesh.indices[i + 1]),
                                               pt(mesh.indices[i + 2]), x0, y0, x1, y1);
          cost.area += std::abs(TwiceSignedArea(poly)) / 2;
          cost.shaded += BlockPixels(poly);
        }
        break;
      }
    }
    if (r.primitive == platform::Primitive::kPoints ||
        r.primitive == platform::Primitive::kLines) {
      cost.shaded = cost.area;
    }
    return cost;
  }

  int64_t frames_ = 0;
  double shaded_ = 0;
  std::map<std::string, double> bySource_;
};
