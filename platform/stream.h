// Streams over files, embedded files and sockets, with one text-line and number reader.
//
// Text is 8-bit: WriteLine writes the low 8 bits of each character, then CR LF; ReadLine ends a
// line at LF, at a zero byte or at the end and drops every CR. Numbers are little-endian 32-bit
// ints and IEEE floats. "incbin::" + a registered name opens an embedded file (read-only).
// Failure: opening a missing path or one that is not a regular file (a directory, a device)
// returns nullptr; a read error ends reading like the end of the file; reads past the end
// give zero bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class TStream {
 public:
  virtual ~TStream() = default;

  // Raw access; each returns the number of bytes moved (0 at the end or on error).
  virtual size_t Read(void* buffer, size_t count) = 0;
  virtual size_t Write(const void* buffer, size_t count) = 0;
  virtual bool Eof() = 0;
  virtual int64_t Pos() { return -1; }
  virtual int64_t Seek(int64_t /*position*/) { return -1; }  // returns the new position or -1
  virtual int64_t Size() { return -1; }
  virtual bool Flush() { return true; }  // false when buffered data could not be written
  virtual void Close() {}

  int ReadByte();
  int ReadInt();
  float ReadFloat();
  std::string ReadLine();
  // The same, keeping at most maxLength bytes of the line: the rest, up to the line's end, is
  // read and dropped, so a huge line costs no more memory than maxLength.
  std::string ReadLine(size_t maxLength);
  std::string ReadString(size_t length);
  std::vector<uint8_t> ReadAll();
  bool WriteByte(int value);
  bool WriteInt(int value);
  bool WriteFloat(float value);
  bool WriteLine(const std::string& text);
  bool WriteString(const std::string& text);
};
using StreamPtr = std::shared_ptr<TStream>;

// Passes on at most `limit` bytes of another stream, then reads as its end: bounds how much of
// an untrusted source (a hostile file, a network reply) is ever read. Closing it closes the
// stream underneath.
class LimitedStream : public TStream {
 public:
  LimitedStream(StreamPtr inner, size_t limit) : inner_(std::move(inner)), left_(limit) {}

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void*, size_t) override { return 0; }  // read-only
  bool Eof() override { return left_ == 0 || inner_->Eof(); }
  void Close() override { inner_->Close(); }

  size_t Left() const { return left_; }  // bytes that may still be read

 private:
  StreamPtr inner_;
  size_t left_;
};

StreamPtr ReadStream(const std::string& path);
StreamPtr WriteStream(const std::string& path);  // creates or truncates a regular file
StreamPtr OpenStream(const std::string& path, bool readable, bool writeable);
StreamPtr MemoryStream(std::vector<uint8_t> bytes);  // a readable, seekable copy
// A readable, seekable stream over `size` bytes at `data`, read in place: `owner` keeps them
// alive for the stream's life; without one they must outlive it (compiled-in data).
StreamPtr BytesStream(const uint8_t* data, size_t size, std::shared_ptr<const void> owner = {});

// Embedded files. The data must outlive the program (it is compiled in).
void RegisterEmbedded(const std::string& name, const void* data, size_t size);
void UnregisterEmbedded(const std::string& name);  // for tests of a missing asset
struct EmbeddedFile {
  const uint8_t* data = nullptr;
  size_t size = 0;
};
bool FindEmbedded(const std::string& name, EmbeddedFile& out);
std::vector<std::string> EmbeddedNames();  // in registration order

// Replaces a whole file safely: `write` fills a new file beside it (path + ".tmp"), which is
// flushed, synced to the disk and only then renamed over the old one. So a full disk, a write
// error or a kill midway never leaves a truncated file: the old one stays as it was. False when
// the new file could not be created, written whole, synced or renamed (the temporary file is
// then removed).
bool ReplaceFile(const std::string& path, const std::function<void(TStream&)>& write);

// Whole-file convenience: the bytes of a path (or "incbin::" name); false when unreadable.
bool LoadBytes(const std::string& path, std::vector<uint8_t>& out);

}  // namespace platform
