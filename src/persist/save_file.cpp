#include "persist/save_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "persist/errors.h"

namespace tavlin {

namespace fs = std::filesystem;

namespace {

// As many links in a row as the system itself follows before it gives up.
constexpr int MaxLinkHops = 40;

// path with every symbolic link of its last component followed: renaming
// over a link would replace the link and leave the file it names alone.
// A relative link is taken from the folder that holds it. A link to a file
// that does not exist yet gives that file, which the save then creates.
std::string FollowLinks(const std::string& path, int& error) {
  fs::path current(path);
  for (int hop = 0; hop <= MaxLinkHops; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(current, ec))) return current.string();
    const fs::path next = fs::read_symlink(current, ec);
    if (ec) {
      error = ec.value();
      return {};
    }
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  error = ELOOP;
  return {};
}

}  // namespace

TSaveFile::TSaveFile(const std::string& path) : Path(path) {
  int error = 0;
  TargetPath = FollowLinks(path, error);
  if (error) Fail("Cannot create ", error);
  std::string pattern = TargetPath + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  Descriptor = mkstemp(name.data());
  if (Descriptor < 0) Fail("Cannot create ", errno);
  TempPath = name.data();
  // mkstemp makes the file private; give it the mode the target has, or the
  // one a newly created file would get.
  struct stat old {};
  mode_t perms;
  if (stat(TargetPath.c_str(), &old) == 0) {
    perms = old.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    perms = 0666 & ~mask;
  }
  fchmod(Descriptor, perms);
}

TSaveFile::~TSaveFile() {
  if (State != TState::Committed) Abandon();
}

void TSaveFile::Fail(const std::string& what, int error) const {
  throw Exception(what + Path + ": " + std::strerror(error));
}

void TSaveFile::Finish() {
  if (State != TState::Open) {
    if (State == TState::Failed) Fail("File error: Cannot write ", EIO);
    return;
  }
  const int descriptor = std::exchange(Descriptor, -1);
  State = TState::Failed;
  // A full disk may show only now, when the file system places the data.
  const bool synced = fsync(descriptor) == 0;
  const int syncError = errno;
  const bool closed = close(descriptor) == 0;
  if (!synced || !closed) Fail("File error: Cannot write ", synced ? errno : syncError);
  State = TState::Finished;
}

void TSaveFile::Abandon() {
  if (State == TState::Committed) return;
  if (Descriptor >= 0) close(std::exchange(Descriptor, -1));
  if (!TempPath.empty()) std::remove(TempPath.c_str());
  TempPath.clear();
  State = TState::Failed;
}

void TSaveFile::Commit() {
  if (State == TState::Committed) return;
  Finish();
  if (std::rename(TempPath.c_str(), TargetPath.c_str()) != 0) Fail("File error: Cannot replace ", errno);
  TempPath.clear();
  State = TState::Committed;
}

}  // namespace tavlin
