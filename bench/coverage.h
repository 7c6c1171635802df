// Pixels drawn per frame, counted from a recording backend's primitives: what the OpenGL
// backend rasterises, whether the pixel ends up showing or not (each primitive cut to what can
// show first, as that backend does: platform/visible.h). Triangles (quads and strips cut as the
// OpenGL backend cuts them) count their area clipped to the scissor of their viewport; a line
// counts its longer axis times its width; a point one pixel. Clears are not counted (the frame's
// clear is the floor's cost too). The sum is also split by the texture drawn (the game's named
// images and font atlases; "plain" for untextured; the glow dot split into the shapes' glow
// strips and the particles), which shows where the pixels go.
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
      bySource_[source] += Area(*r);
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

  // Area of a triangle clipped to a rectangle (Sutherland-Hodgman, one edge at a time).
  static double ClippedArea(Pt a, Pt b, Pt c, double x0, double y0, double x1, double y1) {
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
    double twice = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
      const Pt p = poly[i], q = poly[(i + 1) % poly.size()];
      twice += p.x * q.y - q.x * p.y;
    }
    return std::abs(twice) / 2;
  }

  static double Area(const platform::GfxRecord& r) {
    double x0, y0, x1, y1;
    Scissor(r.state, x0, y0, x1, y1);
    if (x1 <= x0 || y1 <= y0) return 0;
    const std::vector<platform::GfxVertex>& v = r.vertices;
    double area = 0;
    switch (r.primitive) {
      case platform::Primitive::kPoints:
        for (const platform::GfxVertex& p : v) {
          area += p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1 ? 1 : 0;
        }
        break;
      case platform::Primitive::kLines: {
        const double width = r.state.lineWidth > 0 ? r.state.lineWidth : 1;
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
          area += width * std::max(std::abs(v[i + 1].x - v[i].x), std::abs(v[i + 1].y - v[i].y));
        }
        break;
      }
      case platform::Primitive::kTriangleStrip:
      case platform::Primitive::kQuads: {
        platform::TriangleMesh mesh;
        platform::AddVisibleTriangles(r.primitive, v.data(), v.size(), r.image, r.blend, mesh);
        auto pt = [&mesh](uint32_t i) { return Pt{mesh.vertices[i].x, mesh.vertices[i].y}; };
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
          area += ClippedArea(pt(mesh.indices[i]), pt(mesh.indices[i + 1]),
                              pt(mesh.indices[i + 2]), x0, y0, x1, y1);
        }
        break;
      }
    }
    return area;
  }

  int64_t frames_ = 0;
  std::map<std::string, double> bySource_;
};
