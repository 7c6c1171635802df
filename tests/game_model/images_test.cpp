// The game's image loader: strips cut into frames, stream sources, and the fatal road.
#include "game/core/images.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model_fixture.h"
#include "platform/image.h"

namespace {

namespace fs = std::filesystem;

// Shared by the strip builder and the loads, so cell sizes and frame checks stay in step.
constexpr int kCell = 4;  // a 3 x 2 strip of 4 x 4 cells: a 12 x 8 picture

// Cell k is painted (40 + 30k, 200, k + 1): no cell is the black mask colour.
uint8_t CellRed(int cell) { return static_cast<uint8_t>(40 + 30 * cell); }

// Fills the 12 x 8 RGBA pixmap row by row and encodes it as PNG bytes. Each cell's blue channel is
// its index plus 1, so any pixel tells which cell it came from.
std::vector<uint8_t> StripPng() {
  platform::TPixmap picture;
  picture.width = 3 * kCell;
  picture.height = 2 * kCell;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // Cells are numbered left to right, then top to bottom. Pixel (9, 5) gives 5 / 4 * 3 + 9 / 4
      // = 3 + 2 = 5.
      const int cell = y / kCell * 3 + x / kCell;
      picture.rgba.insert(picture.rgba.end(),
                          {CellRed(cell), 200, static_cast<uint8_t>(cell + 1), 255});
    }
  }
  std::vector<uint8_t> png;
  // EXPECT rather than ASSERT, because gtest's ASSERT cannot return from a function that returns a
  // value.
  EXPECT_TRUE(platform::EncodePng(picture, 0, png));
  return png;
}

// Each test gets its own temporary directory holding the strip file. Auto mid-handle is switched
// on so loaded images centre their handle, and TearDown puts back the previous setting and deletes
// the directory.
class Images : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // The process id in the name keeps test processes that run in parallel from sharing a
    // directory.
    dir = fs::temp_directory_path() / ("qx-images-" + std::to_string(getpid()));
    fs::create_directories(dir);
    png = StripPng();
    stripPath = Write("strip.png", std::string(png.begin(), png.end()));
    // Saved because auto mid-handle is program-wide and would otherwise leak into later tests.
    wasMidHandle = platform::AutoMidHandleEnabled();
    platform::AutoMidHandle(true);
    // Other tests of this program may leave a transform behind.
    platform::SetTransform(0, 1, 1);
    platform::SetOrigin(0, 0);
  }
  void TearDown() override {
    platform::AutoMidHandle(wasMidHandle);
    fs::remove_all(dir);
    ModelTest::TearDown();
  }
  // The temporary stream is flushed and closed at the end of the statement, so the file is
  // complete before its path is returned.
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  fs::path dir;
  std::vector<uint8_t> png;
  std::string stripPath;
  bool wasMidHandle = false;
};

// No Clear happens after the load, so the four recorded primitives are drawn by the load itself,
// one per frame. Frame 0 is cell 1, because the first cell is 1 and the count is 4.
TEST_F(Images, AStripIsCutIntoCellsInReadingOrderAndEachFrameDrawnOnce) {
  // Set before loading so the draws made during the load carry this colour.
  platform::SetColor(10, 20, 30);
  // Four cells from the second on: the last two of the top row, the first two of the bottom.
  platform::ImagePtr image = LoadAnimImage(stripPath, kCell, kCell, 1, 4, -1);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, kCell);
  EXPECT_EQ(image->height, kCell);
  EXPECT_FLOAT_EQ(image->handleX, kCell / 2.0f) << "centred on one cell, not on the strip";
  EXPECT_FLOAT_EQ(image->handleY, kCell / 2.0f);
  ASSERT_EQ(image->frames.size(), 4u);

  const auto primitives = rec->Primitives();
  ASSERT_EQ(primitives.size(), 4u);
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    const platform::ImageFrame& uv = image->frames[static_cast<size_t>(frame)];
    // Both corners of the frame's rectangle lie in the cell it stands for.
    const int x0 = static_cast<int>(uv.u0 * image->texWidth);
    const int y0 = static_cast<int>(uv.v0 * image->texHeight);
    const int x1 = static_cast<int>(uv.u1 * image->texWidth);
    const int y1 = static_cast<int>(uv.v1 * image->texHeight);
    EXPECT_EQ(x1 - x0, kCell);
    EXPECT_EQ(y1 - y0, kCell);
    for (auto [x, y] : {std::pair{x0, y0}, std::pair{x1 - 1, y1 - 1}}) {
      // image->pixels is the whole 12-wide strip, so the offset uses its width and 4 bytes per
      // pixel.
      const size_t at = (static_cast<size_t>(y) * image->pixels.width + x) * 4;
      // The red and blue channels both identify cell 1 + frame, checking that frames follow
      // reading order.
      EXPECT_EQ(image->pixels.rgba[at], CellRed(1 + frame));
      EXPECT_EQ(image->pixels.rgba[at + 2], 2 + frame);
    }
    // Drawn at (0, 0) about the handle, with the colour in force.
    const platform::GfxRecord& drawn = *primitives[static_cast<size_t>(frame)];
    EXPECT_EQ(drawn.image, image.get());
    // The handle is at the cell's centre, so drawing at x = 0 starts the quad at -2.
    EXPECT_FLOAT_EQ(drawn.vertices[0].x, -kCell / 2.0f);
    EXPECT_FLOAT_EQ(drawn.vertices[0].u, uv.u0);
    EXPECT_FLOAT_EQ(drawn.vertices[2].v, uv.v1);
    EXPECT_EQ(drawn.state.colorR, 10);
  }
}

// ReadString(4) moves past a 4-byte header, so LoadImage must decode from the stream's current
// position. A plain load is one 12-wide frame with its handle at 6, and it is drawn once.
TEST_F(Images, AStreamSourceIsReadFromItsPosition) {
  std::vector<uint8_t> bytes = {'h', 'e', 'a', 'd'};
  bytes.insert(bytes.end(), png.begin(), png.end());
  platform::StreamPtr stream = platform::MemoryStream(bytes);
  stream->ReadString(4);
  platform::ImagePtr image = LoadImage(stream, -1);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 3 * kCell);
  EXPECT_EQ(image->frames.size(), 1u);
  EXPECT_FLOAT_EQ(image->handleX, 1.5f * kCell);
  ASSERT_EQ(rec->Primitives().size(), 1u);
  EXPECT_EQ(rec->Primitives()[0]->image, image.get());

  // A fresh stream that starts at the PNG itself yields all six cells.
  platform::ImagePtr strip = LoadAnimImage(platform::MemoryStream(png), kCell, kCell, 0, 6, -1);
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->frames.size(), 6u);
}

// ModelTest turns the runtime-error hook into a thrown FatalError. Each failing load must throw
// with the fixed prefix followed by the path, or by nothing for a stream source. Cells 3..6 run
// past the last cell, 5. A width of 13 is wider than the 12-pixel strip.
TEST_F(Images, AFailedLoadIsFatalAndNamesThePathOrNothingForAStream) {
  const std::string text = Write("notes.png", "not a picture");
  const std::string missing = (dir / "missing.png").string();
  const std::string prefix = "The following image failed to load: ";
  struct Case {
    const char* name;
    std::function<void()> load;
    std::string source;  // the text after the prefix
  };
  const Case cases[] = {
      {"missing file", [&] { LoadImage(missing, -1); }, missing},
      {"missing embedded file", [&] { LoadImage("incbin::gfx/none.png", -1); },
       "incbin::gfx/none.png"},
      {"not a picture", [&] { LoadImage(text, -1); }, text},
      {"stream of no picture", [&] { LoadImage(platform::MemoryStream({1, 2, 3}), -1); }, ""},
      {"no stream", [&] { LoadImage(platform::StreamPtr(), -1); }, ""},
      {"strip past its last cell", [&] { LoadAnimImage(stripPath, kCell, kCell, 3, 4, -1); },
       stripPath},
      {"cell wider than the strip", [&] { LoadAnimImage(stripPath, 13, kCell, 0, 1, -1); },
       stripPath},
      {"no cells", [&] { LoadAnimImage(stripPath, kCell, kCell, 0, 0, -1); }, stripPath},
      {"negative first cell", [&] { LoadAnimImage(stripPath, kCell, kCell, -1, 1, -1); },
       stripPath},
      {"strip from a stream of no picture",
       [&] { LoadAnimImage(platform::MemoryStream({}), kCell, kCell, 0, 1, -1); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // If load returns instead of throwing, the case is recorded as a failure.
    try {
      c.load();
      ADD_FAILURE() << "the load went on";
    } catch (const FatalError& e) {
      // The std::string comparison matches the whole message, so any extra text also fails.
      EXPECT_EQ(e.what(), prefix + c.source);
    }
  }
  // Checked once after every case: none of the failed loads recorded a draw.
  EXPECT_TRUE(rec->Primitives().empty()) << "nothing is drawn for a failed load";
}

}  // namespace
