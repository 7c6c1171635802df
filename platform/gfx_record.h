// A drawing backend that needs no display: it keeps every primitive, clear and flip, with the
// vertices in display pixels, the texture, the blend and a copy of the whole drawing state.
//
//   auto rec = platform::InstallRecordingBackend();   // installed and opened at 1024 x 768
//   ... draw ...
//   ASSERT_EQ(rec->Primitives().size(), 1u);
//
// GrabPixmap on it gives the last clear colour everywhere (it rasterises nothing). Flip does
// not pace unless `pace` is set (then the front end sleeps on the current clock).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx_backend.h"

namespace platform {

struct GfxRecord {
  enum Kind { kPrimitive, kClear, kFlip } kind = kPrimitive;
  Primitive primitive = Primitive::kPoints;
  std::vector<GfxVertex> vertices;
  const TImage* image = nullptr;  // nullptr for plain colour
  int blend = 0;
  int sync = 0;     // kFlip only
  DrawState state;  // at the time of the call
};

class RecordingBackend : public RenderBackend {
 public:
  std::vector<GfxRecord> records;
  std::vector<DisplayMode> opens;  // every Open, in order
  bool open = false;
  bool pace = false;
  std::string failOpen;  // non-empty: Open fails with this reason, as a missing display would

  void Clear() { records.clear(); }
  std::vector<const GfxRecord*> Primitives() const;  // kPrimitive records in order
  int Count(GfxRecord::Kind kind) const;

  bool Open(const DisplayMode& mode) override;
  std::string OpenError() const override { return failOpen; }
  void Close() override { open = false; }
  void Submit(Primitive primitive, const GfxVertex* vertices, size_t count, TImage* image,
              const DrawState& state) override;
  void Clear(const DrawState& state) override;
  bool Present(int sync) override;
  bool ReadPixels(int x, int y, int w, int h, TPixmap& out) override;

 private:
  uint8_t clear_[3] = {0, 0, 0};
};

// A backend that drops every primitive: benchmarks time only our side of the drawing with it.
class NullBackend : public RenderBackend {
 public:
  bool Open(const DisplayMode&) override { return true; }
  void Close() override {}
  void Submit(Primitive, const GfxVertex*, size_t, TImage*, const DrawState&) override {}
  void Clear(const DrawState&) override {}
  bool Present(int) override { return false; }
  bool ReadPixels(int, int, int, int, TPixmap&) override { return false; }
};

// Installs a new recording backend (closing any open display) and opens a width x height
// display on it.
std::shared_ptr<RecordingBackend> InstallRecordingBackend(int width = 1024, int height = 768);

}  // namespace platform
