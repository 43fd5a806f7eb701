/*
 * Moves bytes for object streams through stdio files or a growing vector. In Create mode the
 * constructor opens a temporary file, Write fills it, and Finish syncs, closes and renames it;
 * until that rename TempPath stays set, and the destructor deletes the file it names. Failed
 * system calls end in Fail, which reads errno, so nothing may disturb errno before it runs.
 */
#include "persist/byte_stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "persist/errors.h"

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
  // Same folder as the target, so the rename in Finish stays within one file system.
  std::string pattern = path + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) Fail("Cannot create ");
  TempPath = name.data();
  // mkstemp makes the file private; give it the mode the target has, or the
  // one a newly created file would get.
  struct stat old {};
  mode_t perms;
  if (stat(path.c_str(), &old) == 0) {
    perms = old.st_mode & 07777;
  } else {
    // umask can only be read by setting it, hence the second call to restore it; a mask of 022
    // gives 0666 & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    perms = 0666 & ~mask;
  }
  fchmod(fd, perms);
  File = fdopen(fd, "wb");
  if (!File) {
    // A throwing constructor runs no destructor, so descriptor and temporary file are released
    // here; errno is saved because close and remove may change it.
    int saved = errno;
    close(fd);
    std::remove(TempPath.c_str());
    errno = saved;
    Fail("Cannot create ");
  }
}

TFileStream::~TFileStream() {
  if (File) std::fclose(File);
  if (!TempPath.empty()) std::remove(TempPath.c_str());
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
  // Cleared first so that the destructor cannot close the file again when Fail throws.
  File = nullptr;
  bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  int saved = errno;
  bool closed = std::fclose(file) == 0;
  if (!flushed || !closed) {
    errno = flushed ? errno : saved;
    Fail("File error: Cannot write ");
  }
  if (std::rename(TempPath.c_str(), TargetPath.c_str()) != 0) Fail("File error: Cannot replace ");
  TempPath.clear();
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
