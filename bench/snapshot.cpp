// Saves one frame of a benchmark scene (scenes.h) as drawn by OpenGL, for comparing the picture
// before and after a change to the drawing: the scenes run on a fake clock with fixed seeds, so
// the same frame of the same scene is the same picture unless the drawing changed.
//   qx_snapshot menu|play|level FRAMES OUT.png
// Needs a display (tests/run-xvfb.sh).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/scenes.h"
#include "platform/gfx_backend.h"
#include "platform/gfx_gl.h"

namespace {

// The OpenGL backend, with the picture read back just before a frame is shown.
class GrabbingBackend : public platform::RenderBackend {
 public:
  std::shared_ptr<platform::RenderBackend> gl = platform::MakeGlBackend();
  bool grabNext = false;
  platform::TPixmap grabbed;

  bool Open(const platform::DisplayMode& mode) override { return gl->Open(mode); }
  void Close() override { gl->Close(); }
  void Submit(platform::Primitive p, const platform::GfxVertex* v, size_t n, platform::TImage* i,
              const platform::DrawState& s) override {
    gl->Submit(p, v, n, i, s);
  }
  void Clear(const platform::DrawState& s) override { gl->Clear(s); }
  bool Present(int sync) override {
    if (grabNext) {
      gl->ReadPixels(0, 0, 1024, 768, grabbed);
      grabNext = false;
    }
    return gl->Present(sync);
  }
  bool ReadPixels(int x, int y, int w, int h, platform::TPixmap& out) override {
    return gl->ReadPixels(x, y, w, h, out);
  }
  void ReleaseTexture(uint32_t t) override { gl->ReleaseTexture(t); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s menu|play|level FRAMES OUT.png\n", argv[0]);
    return 2;
  }
  const std::string scene = argv[1];
  const int frames = std::atoi(argv[2]);
  auto backend = std::make_shared<GrabbingBackend>();
  std::function<void()> frame;
  std::unique_ptr<MenuScene> menu;
  std::unique_ptr<NormalGameScene> play;
  std::unique_ptr<LevelScene> level;
  if (scene == "menu") {
    menu = std::make_unique<MenuScene>(backend, MenuScene::kResting);
    frame = [&] { menu->Frame(); };
  } else if (scene == "play") {
    play = std::make_unique<NormalGameScene>(backend);
    frame = [&] { play->Frame(); };
  } else if (scene == "level") {
    level = std::make_unique<LevelScene>(backend);
    frame = [&] {
      level->Step();
      LevelScene::Draw();
      platform::Flip(0);
      platform::Cls();
    };
  } else {
    std::fprintf(stderr, "unknown scene %s\n", scene.c_str());
    return 2;
  }
  if (!platform::GraphicsOpen()) {
    std::fprintf(stderr, "no OpenGL display (run under tests/run-xvfb.sh)\n");
    return 1;
  }
  for (int i = 1; i < frames; ++i) frame();
  backend->grabNext = true;
  frame();
  auto shot = std::make_shared<platform::TPixmap>(backend->grabbed);
  for (size_t i = 3; i < shot->rgba.size(); i += 4) shot->rgba[i] = 255;
  return platform::SavePixmapPNG(shot, argv[3]) ? 0 : 1;
}
