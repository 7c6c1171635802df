// Streams over regular files and over byte blocks (embedded files and memory copies), and the
// shared text-line and number helpers of TStream. The embedded registry is in embedded.cpp.
//
// Files are opened without blocking and only kept when they are regular files, so a FIFO, a
// device or a directory fails like a missing file instead of hanging or feeding endless bytes.
// A read error ends reading like the end of the file; a write error makes Write report fewer
// bytes and Flush report false, so a full disk is visible to the caller.
#include "platform/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

constexpr char kEmbeddedPrefix[] = "incbin::";
constexpr size_t kEmbeddedPrefixLength = sizeof(kEmbeddedPrefix) - 1;

// --- Byte blocks: embedded files (borrowed bytes) and memory copies (owned bytes) -----------

class ByteStream : public TStream {
 public:
  // `owner` keeps the bytes alive when they belong to the stream; embedded data needs none.
  ByteStream(const uint8_t* data, size_t size, std::shared_ptr<const void> owner)
      : data_(data), size_(size), owner_(std::move(owner)) {}

  size_t Read(void* buffer, size_t count) override {
    size_t n = std::min(count, size_ - pos_);
    if (n > 0) std::memcpy(buffer, data_ + pos_, n);
    pos_ += n;
    return n;
  }
  size_t Write(const void*, size_t) override { return 0; }  // read-only
  bool Eof() override { return pos_ >= size_; }
  int64_t Pos() override { return static_cast<int64_t>(pos_); }
  int64_t Seek(int64_t position) override {
    if (position < 0) position = 0;
    pos_ = std::min(static_cast<size_t>(position), size_);
    return static_cast<int64_t>(pos_);
  }
  int64_t Size() override { return static_cast<int64_t>(size_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  std::shared_ptr<const void> owner_;
};

// --- Regular files over a descriptor, with one buffer used either for reading or writing ----

class FileStream : public TStream {
 public:
  explicit FileStream(int fd) : fd_(fd) {}
  ~FileStream() override { Close(); }

  size_t Read(void* buffer, size_t count) override {
    if (fd_ < 0 || failed_ || !FlushWrites()) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < count) {
      if (readPos_ < readLen_) {
        size_t n = std::min(count - done, readLen_ - readPos_);
        std::memcpy(out + done, buffer_.data() + readPos_, n);
        readPos_ += n;
        done += n;
        continue;
      }
      if (count - done >= buffer_.size()) {  // large reads bypass the buffer
        ssize_t n = ReadSome(out + done, count - done);
        if (n <= 0) break;
        filePos_ += n;
        done += static_cast<size_t>(n);
        continue;
      }
      ssize_t n = ReadSome(buffer_.data(), buffer_.size());
      if (n <= 0) break;
      filePos_ += n;
      readPos_ = 0;
      readLen_ = static_cast<size_t>(n);
    }
    return done;
  }

  size_t Write(const void* buffer, size_t count) override {
    // After a failed write the file is incomplete: every later write fails too.
    if (fd_ < 0 || failed_ || writeFailed_) return 0;
    DropReadBuffer();
    const auto* in = static_cast<const uint8_t*>(buffer);
    if (writeLen_ + count > buffer_.size()) {
      if (!FlushWrites()) return 0;
      if (count >= buffer_.size()) return WriteAllNow(in, count);
    }
    std::memcpy(buffer_.data() + writeLen_, in, count);
    writeLen_ += count;
    return count;
  }

  bool Eof() override { return failed_ || Pos() >= Size(); }

  int64_t Pos() override {
    if (fd_ < 0) return -1;
    return filePos_ - static_cast<int64_t>(readLen_ - readPos_) + static_cast<int64_t>(writeLen_);
  }

  int64_t Seek(int64_t position) override {
    if (fd_ < 0 || !FlushWrites()) return -1;
    DropReadBuffer();
    if (position < 0) position = 0;
    off_t at = lseek(fd_, static_cast<off_t>(position), SEEK_SET);
    if (at < 0) return -1;
    filePos_ = at;
    return filePos_;
  }

  int64_t Size() override {
    if (fd_ < 0) return -1;
    struct stat st {};
    if (fstat(fd_, &st) != 0) return -1;
    // Bytes still in the write buffer may lie beyond the file's current end.
    return std::max<int64_t>(st.st_size, Pos());
  }

  bool Flush() override { return fd_ >= 0 && FlushWrites(); }

  void Close() override {
    if (fd_ < 0) return;
    FlushWrites();
    ::close(fd_);
    fd_ = -1;
  }

 private:
  ssize_t ReadSome(uint8_t* out, size_t count) {
    for (;;) {
      ssize_t n = ::read(fd_, out, count);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failed_ = true;  // a read error ends reading like the end of the file
      return n;
    }
  }

  size_t WriteAllNow(const uint8_t* in, size_t count) {
    size_t done = 0;
    while (done < count) {
      ssize_t n = ::write(fd_, in + done, count - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        writeFailed_ = true;
        break;
      }
      done += static_cast<size_t>(n);
      filePos_ += n;
    }
    return done;
  }

  // Writes out the write buffer; false when any write so far has failed.
  bool FlushWrites() {
    if (writeLen_ > 0) {
      size_t pending = writeLen_;
      writeLen_ = 0;
      if (WriteAllNow(buffer_.data(), pending) != pending) writeFailed_ = true;
    }
    return !writeFailed_;
  }

  // Moves the descriptor back to the logical position before a write or a seek.
  void DropReadBuffer() {
    if (readPos_ < readLen_) {
      off_t at = lseek(fd_, -static_cast<off_t>(readLen_ - readPos_), SEEK_CUR);
      if (at >= 0) filePos_ = at;
    }
    readPos_ = readLen_ = 0;
  }

  int fd_;
  std::vector<uint8_t> buffer_ = std::vector<uint8_t>(64 * 1024);
  size_t readPos_ = 0, readLen_ = 0;  // unread bytes are buffer_[readPos_, readLen_)
  size_t writeLen_ = 0;               // unwritten bytes are buffer_[0, writeLen_)
  int64_t filePos_ = 0;               // the descriptor's own offset
  bool failed_ = false;
  bool writeFailed_ = false;
};

bool IsEmbeddedPath(const std::string& path) {
  return path.compare(0, kEmbeddedPrefixLength, kEmbeddedPrefix) == 0;
}

StreamPtr OpenFile(const std::string& path, int flags) {
  if (path.empty()) return nullptr;
  // Refuse an existing non-regular file before opening it: opening may have effects of its own.
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return nullptr;
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  // The path may have changed since the stat: check what was actually opened.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return std::make_shared<FileStream>(fd);
}

}  // namespace

// --- TStream helpers ----------------------------------------------------------------------

int TStream::ReadByte() {
  uint8_t b = 0;
  Read(&b, 1);
  return b;
}

int TStream::ReadInt() {
  uint8_t b[4] = {0, 0, 0, 0};
  Read(b, 4);
  uint32_t v = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  return static_cast<int>(v);
}

float TStream::ReadFloat() {
  uint32_t bits = static_cast<uint32_t>(ReadInt());
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

std::string TStream::ReadLine() { return ReadLine(std::string::npos); }

std::string TStream::ReadLine(size_t maxLength) {
  std::string line;
  uint8_t c;
  while (Read(&c, 1) == 1) {
    if (c == '\n' || c == 0) break;
    if (c != '\r' && line.size() < maxLength) line.push_back(static_cast<char>(c));
  }
  return line;
}

std::string TStream::ReadString(size_t length) {
  // The length often comes from the file itself: grow with the bytes that really arrive
  // instead of trusting it with one allocation.
  std::string text;
  char chunk[16384];
  while (text.size() < length) {
    size_t n = Read(chunk, std::min(sizeof chunk, length - text.size()));
    if (n == 0) break;
    text.append(chunk, n);
  }
  return text;
}

std::vector<uint8_t> TStream::ReadAll() {
  std::vector<uint8_t> bytes;
  int64_t size = Size(), pos = Pos();
  if (size > 0 && pos >= 0 && size > pos) bytes.reserve(static_cast<size_t>(size - pos));
  uint8_t chunk[16384];
  for (;;) {
    size_t n = Read(chunk, sizeof chunk);
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

bool TStream::WriteByte(int value) {
  uint8_t b = static_cast<uint8_t>(value);
  return Write(&b, 1) == 1;
}

bool TStream::WriteInt(int value) {
  uint32_t v = static_cast<uint32_t>(value);
  uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                  static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  return Write(b, 4) == 4;
}

bool TStream::WriteFloat(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return WriteInt(static_cast<int>(bits));
}

bool TStream::WriteLine(const std::string& text) {
  // std::string already holds one 8-bit unit per character.
  return WriteString(text) && WriteString("\r\n");
}

bool TStream::WriteString(const std::string& text) {
  return Write(text.data(), text.size()) == text.size();
}

size_t LimitedStream::Read(void* buffer, size_t count) {
  const size_t n = inner_->Read(buffer, std::min(count, left_));
  left_ -= n;
  return n;
}

// --- Opening ------------------------------------------------------------------------------

StreamPtr OpenStream(const std::string& path, bool readable, bool writeable) {
  if (!readable && !writeable) return nullptr;
  if (IsEmbeddedPath(path)) {
    if (writeable) return nullptr;
    EmbeddedFile file;
    if (!FindEmbedded(path.substr(kEmbeddedPrefixLength), file)) return nullptr;
    return BytesStream(file.data, file.size);
  }
  // Reading and writing together updates an existing file in place.
  int flags = readable && writeable ? O_RDWR : readable ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
  return OpenFile(path, flags);
}

StreamPtr ReadStream(const std::string& path) { return OpenStream(path, true, false); }

StreamPtr WriteStream(const std::string& path) { return OpenStream(path, false, true); }

StreamPtr MemoryStream(std::vector<uint8_t> bytes) {
  auto owned = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  return BytesStream(owned->data(), owned->size(), owned);
}

StreamPtr BytesStream(const uint8_t* data, size_t size, std::shared_ptr<const void> owner) {
  return std::make_shared<ByteStream>(data, size, std::move(owner));
}

bool LoadBytes(const std::string& path, std::vector<uint8_t>& out) {
  StreamPtr stream = ReadStream(path);
  if (!stream) return false;
  out = stream->ReadAll();
  return true;
}

}  // namespace platform

namespace platform {

namespace {

// Pushes a written file's bytes to the disk; false when it cannot be opened or synced.
bool SyncFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::function<void(TStream&)>& write) {
  const std::string temporary = path + ".tmp";
  StreamPtr stream = WriteStream(temporary);
  if (!stream) return false;
  write(*stream);
  // A failed write anywhere leaves the stream failed: Flush reports it.
  const bool complete = stream->Flush();
  stream->Close();
  if (!complete || !SyncFile(temporary) || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
