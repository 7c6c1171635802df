// Recording backend for tests: see gfx_record.h.
#include "platform/gfx_record.h"

#include <algorithm>

namespace platform {

// The returned pointers point into records, so any later push_back or Clear() can leave them
// dangling; take them only after drawing is finished.
std::vector<const GfxRecord*> RecordingBackend::Primitives() const {
  std::vector<const GfxRecord*> out;
  for (const GfxRecord& r : records) {
    if (r.kind == GfxRecord::kPrimitive) out.push_back(&r);
  }
  return out;
}

int RecordingBackend::Count(GfxRecord::Kind kind) const {
  return static_cast<int>(std::count_if(records.begin(), records.end(),
                                        [kind](const GfxRecord& r) { return r.kind == kind; }));
}

bool RecordingBackend::Open(const DisplayMode& mode) {
  // Any non-empty failOpen makes Open fail before the mode is added to opens or open is set, and
  // OpenError hands back that same string.
  if (!failOpen.empty()) return false;
  opens.push_back(mode);
  open = true;
  return true;
}

void RecordingBackend::Submit(Primitive primitive, const GfxVertex* vertices, size_t count,
                              TImage* image, const DrawState& state) {
  GfxRecord r;
  r.kind = GfxRecord::kPrimitive;
  r.primitive = primitive;
  r.vertices.assign(vertices, vertices + count);
  r.image = image;
  r.blend = state.blend;
  // The blend is kept twice, once in its own field and once inside the full state copy.
  r.state = state;
  records.push_back(std::move(r));
}

void RecordingBackend::Clear(const DrawState& state) {
  GfxRecord r;
  r.kind = GfxRecord::kClear;
  r.blend = state.blend;
  r.state = state;
  records.push_back(std::move(r));
  // Only the clear colour is remembered, clamped to 0..255 (a clsR of 300 gives 255, and -5 gives
  // 0), so that ReadPixels can fill with it.
  clear_[0] = static_cast<uint8_t>(std::clamp(state.clsR, 0, 255));
  clear_[1] = static_cast<uint8_t>(std::clamp(state.clsG, 0, 255));
  clear_[2] = static_cast<uint8_t>(std::clamp(state.clsB, 0, 255));
}

bool RecordingBackend::Present(int sync) {
  GfxRecord r;
  r.kind = GfxRecord::kFlip;
  r.sync = sync;
  records.push_back(std::move(r));
  // The flip is recorded whatever the result; the result is false only while pace is set.
  return !pace;
}

bool RecordingBackend::ReadPixels(int /*x*/, int /*y*/, int w, int h, TPixmap& out) {
  out.width = w;
  out.height = h;
  // x and y are ignored and every pixel gets the last clear colour at alpha 255, so w = 2 and h =
  // 3 gives 24 bytes.
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < out.rgba.size(); i += 4) {
    out.rgba[i] = clear_[0];
    out.rgba[i + 1] = clear_[1];
    out.rgba[i + 2] = clear_[2];
    out.rgba[i + 3] = 255;
  }
  return true;
}

std::shared_ptr<RecordingBackend> InstallRecordingBackend(int width, int height) {
  auto backend = std::make_shared<RecordingBackend>();
  // The backend is installed before Graphics runs, so the display opened here is opened on this
  // recorder.
  SetRenderBackend(backend);
  Graphics(width, height, 0, 60, 0);
  return backend;
}

}  // namespace platform
