#include "persist/byte_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "persist/errors.h"
#include "persist/save_file.h"

namespace tavlin {

namespace fs = std::filesystem;

TFileStream::TFileStream(const std::string& path, TMode mode) : TargetPath(path), Mode(mode) {
  if (mode == TMode::Read) {
    // Only regular files: opening a FIFO or a device named by a file could
    // block or read without end.
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec))
      throw Exception("Cannot open " + path + ": not a regular file");
    File = std::fopen(path.c_str(), "rb");
    if (!File) Fail("Cannot open ");
    return;
  }
  Saving = std::make_unique<TSaveFile>(path);
  // A stream of its own on a duplicate of the descriptor buffers the many
  // small writes; the save file keeps its descriptor to put the data on disk.
  const int fd = dup(Saving->Handle());
  File = fd < 0 ? nullptr : fdopen(fd, "wb");
  if (!File) {
    const int saved = errno;
    if (fd >= 0) close(fd);
    errno = saved;
    Fail("Cannot create ");
  }
}

TFileStream::~TFileStream() {
  if (File) std::fclose(File);
}

void TFileStream::Fail(const std::string& what) const {
  throw Exception(what + TargetPath + ": " + std::strerror(errno));
}

std::size_t TFileStream::Read(void* buffer, std::size_t n) {
  if (Mode != TMode::Read || !File) return 0;
  std::size_t got = std::fread(buffer, 1, n, File);
  if (got < n && std::ferror(File)) Fail("File error: Cannot read ");
  return got;
}

void TFileStream::Write(const void* buffer, std::size_t n) {
  if (Mode != TMode::Create || !File) throw Exception("File error: " + TargetPath + " is not open for writing");
  if (n > 0 && std::fwrite(buffer, 1, n, File) != n) Fail("File error: Cannot write ");
}

void TFileStream::Finish() {
  if (Mode != TMode::Create || !File) return;
  std::FILE* file = File;
  File = nullptr;
  const bool flushed = std::fflush(file) == 0;
  const int saved = errno;
  const bool closed = std::fclose(file) == 0;
  if (!flushed || !closed) {
    errno = flushed ? errno : saved;
    Fail("File error: Cannot write ");
  }
  Saving->Commit();
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t n) {
  // ReadPos never exceeds Data.size(), so the difference cannot wrap: with 10 bytes, ReadPos 8 and
  // n 4, got is 2.
  std::size_t got = std::min(n, Data.size() - ReadPos);
  if (got > 0) std::memcpy(buffer, Data.data() + ReadPos, got);
  ReadPos += got;
  return got;
}

void TMemoryStream::Write(const void* buffer, std::size_t n) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  Data.insert(Data.end(), bytes, bytes + n);
}

}  // namespace tavlin
