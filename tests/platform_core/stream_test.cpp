// Streams: text lines, 8-bit text out, little-endian numbers, non-regular paths, byte streams.
#include "platform/stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::MemoryStream;
using platform::ReadStream;
using platform::StreamPtr;
using platform::WriteStream;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A fresh folder per test, removed afterwards.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qx_stream_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

std::vector<std::string> AllLines(platform::TStream& s) {
  std::vector<std::string> lines;
  while (!s.Eof()) lines.push_back(s.ReadLine());
  return lines;
}

TEST(StreamLines, LineEndsAndCarriageReturns) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"last line without newline", {"last line without newline"}},
      {std::string("ab\0cd", 5), {"ab", "cd"}},
      {"x\ry\r\n\rz", {"xy", "z"}},  // every CR is dropped, wherever it stands
      {"\n\n", {"", ""}},
      {"\r", {""}},
      {"", {}},
      {"\xe9t\xe9\n", {"\xe9t\xe9"}},  // 8-bit characters pass unchanged
  };
  for (const auto& c : cases) {
    StreamPtr s = MemoryStream(Bytes(c.bytes));
    EXPECT_EQ(AllLines(*s), c.lines) << "input: " << c.bytes;
  }
}

TEST(StreamLines, ReadLineAtEndGivesEmpty) {
  StreamPtr s = MemoryStream(Bytes("only"));
  EXPECT_EQ(s->ReadLine(), "only");
  EXPECT_TRUE(s->Eof());
  EXPECT_EQ(s->ReadLine(), "");
}

TEST(StreamLines, ABoundedLineKeepsItsHeadAndDropsTheRestOfTheLine) {
  struct Case {
    std::string bytes;
    size_t maxLength;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"abcdef\nxy", 3, {"abc", "xy"}},  // the cut tail is not a line of its own
      {"ab\r\rcdef\r\n", 3, {"abc"}},  // dropped CRs do not count
      {std::string("abcdef\0gh", 9), 2, {"ab", "gh"}},
      {"abc\n", 0, {""}},
      {"abc\n", 3, {"abc"}},
  };
  for (const auto& c : cases) {
    StreamPtr s = MemoryStream(Bytes(c.bytes));
    std::vector<std::string> lines;
    while (!s->Eof()) lines.push_back(s->ReadLine(c.maxLength));
    EXPECT_EQ(lines, c.lines) << "input: " << c.bytes;
  }
}

TEST(StreamLimits, ALimitedStreamEndsAtItsLimit) {
  platform::LimitedStream limited(MemoryStream(Bytes("line one\nline two\n")), 12);
  EXPECT_EQ(limited.ReadLine(), "line one");
  EXPECT_EQ(limited.Left(), 3u);
  EXPECT_EQ(limited.ReadLine(), "lin");
  EXPECT_TRUE(limited.Eof());
  EXPECT_EQ(limited.ReadAll(), std::vector<uint8_t>{});
}

TEST_F(TempDir, WriteLineWritesBytesThenCrLf) {
  StreamPtr out = WriteStream(Path("t.txt"));
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->WriteLine("key=1"));
  EXPECT_TRUE(out->WriteLine(""));
  EXPECT_TRUE(out->WriteLine("\xff\x80"));
  EXPECT_TRUE(out->Flush());
  out->Close();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::LoadBytes(Path("t.txt"), bytes));
  EXPECT_EQ(bytes, Bytes("key=1\r\n\r\n\xff\x80\r\n"));
  // And the reader gets the lines back.
  StreamPtr in = ReadStream(Path("t.txt"));
  EXPECT_EQ(AllLines(*in), (std::vector<std::string>{"key=1", "", "\xff\x80"}));
}

TEST_F(TempDir, NumbersAreLittleEndian) {
  StreamPtr out = WriteStream(Path("n.bin"));
  ASSERT_TRUE(out);
  out->WriteInt(0x12345678);
  out->WriteInt(-2);
  out->WriteFloat(1.5f);
  out->WriteFloat(-0.0f);
  out->WriteByte(0x1FF);  // low 8 bits
  out->Close();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::LoadBytes(Path("n.bin"), bytes));
  const std::vector<uint8_t> expected = {0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x00,
                                         0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0x80, 0xFF};
  EXPECT_EQ(bytes, expected);

  StreamPtr in = ReadStream(Path("n.bin"));
  EXPECT_EQ(in->ReadInt(), 0x12345678);
  EXPECT_EQ(in->ReadInt(), -2);
  EXPECT_EQ(in->ReadFloat(), 1.5f);
  EXPECT_TRUE(std::signbit(in->ReadFloat()));
  EXPECT_EQ(in->ReadByte(), 0xFF);
  EXPECT_TRUE(in->Eof());
}

TEST(StreamNumbers, ReadsPastTheEndGiveZeroBytes) {
  StreamPtr s = MemoryStream({0x01, 0x02});
  EXPECT_EQ(s->ReadInt(), 0x0201);  // the two missing high bytes read as zero
  EXPECT_EQ(s->ReadInt(), 0);
  EXPECT_EQ(s->ReadByte(), 0);
  EXPECT_EQ(s->ReadString(10), "");
  // A length read from a corrupt file is not trusted with one allocation.
  EXPECT_EQ(MemoryStream(Bytes("abc"))->ReadString(SIZE_MAX), "abc");
}

TEST_F(TempDir, NonRegularPathsFailLikeMissingFiles) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  const std::string paths[] = {dir_, "/dev/null", "/dev/zero", Path("fifo"), Path("missing"), ""};
  for (const auto& path : paths) {
    EXPECT_EQ(ReadStream(path), nullptr) << path;
    EXPECT_EQ(platform::OpenStream(path, true, true), nullptr) << path;
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(platform::LoadBytes(path, bytes)) << path;
  }
  // Writing neither replaces a folder nor opens a device or FIFO (which could block).
  for (const auto& path : {dir_, std::string("/dev/null"), Path("fifo")}) {
    EXPECT_EQ(WriteStream(path), nullptr) << path;
  }
  EXPECT_EQ(WriteStream(Path("no/such/folder/file")), nullptr);
}

TEST_F(TempDir, WriteStreamTruncatesAndUpdateKeepsContent) {
  {
    StreamPtr out = WriteStream(Path("f"));
    out->WriteString("0123456789");
  }  // closing flushes
  EXPECT_EQ(ReadStream(Path("f"))->Size(), 10);
  {
    StreamPtr rw = platform::OpenStream(Path("f"), true, true);
    ASSERT_TRUE(rw);
    EXPECT_EQ(rw->ReadString(3), "012");
    rw->WriteString("ab");  // written where reading stopped
    EXPECT_EQ(rw->Pos(), 5);
    EXPECT_EQ(rw->ReadString(2), "56");
    EXPECT_EQ(rw->Seek(8), 8);
    rw->WriteString("XYZ");  // grows the file
    EXPECT_EQ(rw->Size(), 11);
  }
  EXPECT_EQ(ReadStream(Path("f"))->ReadString(100), "012ab567XYZ");
  {
    StreamPtr out = WriteStream(Path("f"));
    EXPECT_EQ(out->Size(), 0);
  }
  EXPECT_EQ(ReadStream(Path("f"))->Size(), 0);
  EXPECT_EQ(platform::OpenStream(Path("absent"), true, true), nullptr);  // update needs a file
}

TEST_F(TempDir, LargeFileRoundTripsAndSeeks) {
  std::vector<uint8_t> data(300000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
  {
    StreamPtr out = WriteStream(Path("big"));
    out->Write(data.data(), 1000);
    out->Write(data.data() + 1000, data.size() - 1000);
    EXPECT_TRUE(out->Flush());
  }
  StreamPtr in = ReadStream(Path("big"));
  EXPECT_EQ(in->Size(), static_cast<int64_t>(data.size()));
  EXPECT_EQ(in->ReadByte(), data[0]);
  EXPECT_EQ(in->ReadAll(), std::vector<uint8_t>(data.begin() + 1, data.end()));
  EXPECT_TRUE(in->Eof());
  EXPECT_EQ(in->Seek(200000), 200000);
  EXPECT_FALSE(in->Eof());
  EXPECT_EQ(in->ReadByte(), data[200000]);
  EXPECT_EQ(in->Pos(), 200001);
}

TEST(StreamFlush, FullDiskIsReported) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  // /dev/full is a device, so it is refused as a file; check the failure path through a
  // regular-file stream whose descriptor is swapped for /dev/full underneath it.
  char tmpl[] = "/tmp/qx_full_XXXXXX";
  int fd = mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  close(fd);
  StreamPtr out = WriteStream(tmpl);
  ASSERT_TRUE(out);
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  // The stream's descriptor is the lowest free one opened after mkstemp's was closed: find it
  // by matching the inode of the temporary file.
  struct stat target {};
  ASSERT_EQ(stat(tmpl, &target), 0);
  bool swapped = false;
  for (int i = 3; i < 1024 && !swapped; ++i) {
    struct stat st {};
    if (i != full && fstat(i, &st) == 0 && st.st_ino == target.st_ino &&
        st.st_dev == target.st_dev) {
      swapped = dup2(full, i) == i;
    }
  }
  close(full);
  unlink(tmpl);
  ASSERT_TRUE(swapped);
  EXPECT_TRUE(out->WriteLine("score"));  // buffered so far
  EXPECT_FALSE(out->Flush());
  EXPECT_FALSE(out->WriteLine("more"));
}

TEST(ByteStreams, SeekPosSizeAndReadOnly) {
  StreamPtr s = MemoryStream(Bytes("abcdef"));
  EXPECT_EQ(s->Size(), 6);
  EXPECT_EQ(s->Seek(4), 4);
  EXPECT_EQ(s->ReadString(5), "ef");
  EXPECT_TRUE(s->Eof());
  EXPECT_EQ(s->Seek(100), 6);  // clamped to the end
  EXPECT_EQ(s->Seek(-3), 0);
  EXPECT_EQ(s->Pos(), 0);
  EXPECT_FALSE(s->WriteByte('x'));
  EXPECT_EQ(s->ReadString(6), "abcdef");
}

}  // namespace
