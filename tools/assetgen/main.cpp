// Asset generator: writes every file under assets/ (fonts with their licences, images, the
// atlas, the shapes, the sounds and the music) and a preview sheet of the pictures.
// Usage: assetgen [assets-folder [preview.png]]; the defaults are this repository's assets/
// and assets-preview.png in the build folder. Exits 1 with a message when a file cannot be
// read or written.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/assetgen/gen.h"

int main(int argc, char** argv) {
  const std::string root = argc > 1 ? argv[1] : QX_ASSETS_DIR;
  const std::string preview = argc > 2 ? argv[2] : QX_PREVIEW_PATH;
  try {
    for (const char* dir : {"/gfx", "/poly", "/snd", "/bsnd", "/music"})
      assetgen::MakeDirs(root + dir);
    assetgen::MakeFonts(root);
    assetgen::MakeImages(root);
    assetgen::MakeAtlas(root);
    assetgen::MakeShapes(root);
    assetgen::MakeSounds(root);
    assetgen::MakeMenuMusic(root);
    assetgen::MakeScoreModule(root);
    assetgen::MakePreview(root, preview);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
