// Embedded files: the registry, "incbin::" streams and the build's generated registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "platform/stream.h"

namespace {

// The reads below take these bytes as int 1, float 1.0, the line "x" with its CR dropped, and then
// 'y'.
const unsigned char kShape[] = {1, 0, 0, 0, 0, 0, 0x80, 0x3F, 'x', '\r', '\n', 'y'};
// Registered below as sizeof kText - 1 bytes, so the terminating NUL is not part of the file.
const char kText[] = "first\r\nsecond";

TEST(Embedded, RegisteredFilesOpenAsReadOnlySeekableStreams) {
  platform::RegisterEmbedded("test/shape.poly", kShape, sizeof kShape);
  platform::StreamPtr s = platform::ReadStream("incbin::test/shape.poly");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Size(), static_cast<int64_t>(sizeof kShape));
  EXPECT_EQ(s->ReadInt(), 1);
  EXPECT_EQ(s->ReadFloat(), 1.0f);
  EXPECT_EQ(s->ReadLine(), "x");
  // Seek returns the new position, which puts the next read back on the 'x'.
  EXPECT_EQ(s->Seek(8), 8);
  EXPECT_EQ(s->ReadByte(), 'x');
  // An embedded file cannot be written: Write moves 0 bytes, and opening it for writing or for
  // update gives null.
  EXPECT_EQ(s->Write("z", 1), 0u);
  EXPECT_EQ(platform::WriteStream("incbin::test/shape.poly"), nullptr);
  EXPECT_EQ(platform::OpenStream("incbin::test/shape.poly", true, true), nullptr);

  // Two streams on one file read independently.
  platform::StreamPtr a = platform::ReadStream("incbin::test/shape.poly");
  platform::StreamPtr b = platform::ReadStream("incbin::test/shape.poly");
  // Seeking a does not move b, which still reads int 1 from offset 0.
  a->Seek(4);
  EXPECT_EQ(b->ReadInt(), 1);
  EXPECT_EQ(a->ReadFloat(), 1.0f);

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::LoadBytes("incbin::test/shape.poly", bytes));
  EXPECT_EQ(bytes, std::vector<uint8_t>(kShape, kShape + sizeof kShape));
}

TEST(Embedded, MissingNamesAndPrefixes) {
  platform::RegisterEmbedded("test/text.txt", kText, sizeof kText - 1);
  // Names match exactly: an empty name, a single colon, a leading slash and a different case all
  // miss.
  const char* paths[] = {"incbin::test/absent.png", "incbin::", "incbin:test/text.txt",
                         "incbin::/test/text.txt", "incbin::TEST/text.txt"};
  for (const char* path : paths) EXPECT_EQ(platform::ReadStream(path), nullptr) << path;
  platform::UnregisterEmbedded("test/text.txt");
  EXPECT_EQ(platform::ReadStream("incbin::test/text.txt"), nullptr);
  platform::EmbeddedFile file;
  EXPECT_FALSE(platform::FindEmbedded("test/text.txt", file));
}

TEST(Embedded, RegistryKeepsRegistrationOrder) {
  const char* names[] = {"order/c", "order/a", "order/b with space.xm"};
  for (const char* name : names) platform::RegisterEmbedded(name, kText, 3);
  // Registering a name again swaps in the new bytes, here 2 of them, but keeps its first place in
  // the order.
  platform::RegisterEmbedded("order/a", kShape, 2);  // again: new bytes, same place
  std::vector<std::string> seen;
  for (const auto& name : platform::EmbeddedNames()) {
    if (name.rfind("order/", 0) == 0) seen.push_back(name);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"order/c", "order/a", "order/b with space.xm"}));
  platform::EmbeddedFile file;
  ASSERT_TRUE(platform::FindEmbedded("order/a", file));
  EXPECT_EQ(file.size, 2u);
  // The stored size is 3, so asking for 9 bytes yields only the first three bytes of kText.
  EXPECT_EQ(platform::ReadStream("incbin::order/b with space.xm")->ReadString(9), "fir");
}

// The generated registration embeds each manifest file that existed at build time, byte for
// byte, in manifest order.
TEST(Embedded, GameAssetsFollowTheManifest) {
  const std::string data = QX_TEST_DATA_DIR;
  // The repository root is the test data path cut at its last "/tests/".
  const std::string root = data.substr(0, data.rfind("/tests/"));
  std::ifstream manifest(root + "/assets/manifest.txt");
  ASSERT_TRUE(manifest.good());
  std::vector<std::string> listed;
  for (std::string line; std::getline(manifest, line);) {
    // Manifest lines may end in CRLF: the CR is dropped, and blank lines are skipped.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) listed.push_back(line);
  }
  ASSERT_EQ(listed.size(), 38u);
  EXPECT_EQ(listed.back(), "music/Fennik - Pressure.xm");

  RegisterGameAssets();
  std::vector<std::string> registered;
  for (const auto& name : platform::EmbeddedNames()) {
    // Only manifest names are kept, so files registered by the other tests do not disturb the
    // order check.
    if (std::find(listed.begin(), listed.end(), name) != listed.end()) registered.push_back(name);
  }
  size_t next = 0;
  for (const auto& name : registered) {
    // Searching from just after the previous match fails whenever a name is registered before one
    // that precedes it in the manifest.
    auto at = std::find(listed.begin() + next, listed.end(), name);
    ASSERT_NE(at, listed.end()) << name << " out of manifest order";
    next = at - listed.begin() + 1;
    std::vector<uint8_t> embedded, onDisk;
    ASSERT_TRUE(platform::LoadBytes("incbin::" + name, embedded));
    // A manifest file missing from disk now is skipped. Only files still present are compared byte
    // for byte.
    if (platform::LoadBytes(root + "/assets/" + name, onDisk)) {
      EXPECT_TRUE(embedded == onDisk) << name << " changed since the build";
    }
  }
}

}  // namespace
