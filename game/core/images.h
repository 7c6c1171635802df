// The game's image loader: a failed load is fatal, and every image is drawn once as it loads.
// It stands beside platform::LoadImage; game code calls it unqualified, the layer's qualified.
#pragma once

#include <string>

#include "platform/gfx.h"
#include "platform/stream.h"

// Where an image comes from: normally a path (or "incbin::" name), or an open stream, read from
// its position to its end. A null stream gives no image.
struct ImageSource {
  ImageSource(std::string path) : path(std::move(path)), isPath(true) {}  // NOLINT: implicit
  ImageSource(const char* path) : ImageSource(std::string(path)) {}      // NOLINT: implicit
  ImageSource(platform::StreamPtr stream) : stream(std::move(stream)) {}  // NOLINT: implicit

  std::string path;
  platform::StreamPtr stream;
  bool isPath = false;
};

// Loads through the drawing layer (flags -1 = its defaults; the handle is centred while
// automatic mid-handles are on), draws frame 0 once at (0, 0) with the state in force, and
// returns it. A failed load ends the program: "The following image failed to load: " + the
// path, or + nothing when the source is a stream.
platform::ImagePtr LoadImage(const ImageSource& source, int flags);

// The same for an animation strip cut into cells (platform::LoadAnimImageFromMemory): the image
// has cellCount frames from firstCell on, each drawn once at (0, 0) as it loads. A strip too
// small for the cells asked for is a failed load.
platform::ImagePtr LoadAnimImage(const ImageSource& source, int cellWidth, int cellHeight,
                                 int firstCell, int cellCount, int flags);
