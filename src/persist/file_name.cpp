/*
 * Holds a full path as one string and derives the folder, file name and extension from it on
 * demand, by the last slash and the last dot. The editing methods build a whole new path and hand
 * it to SetPath, which checks its length before replacing the old one. Load and Store convert
 * between this path and the form kept in a stream, which is relative when the stream has a base
 * folder.
 */
#include "persist/file_name.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "persist/native_path.h"
#include "persist/object_stream.h"

namespace tavlin {

namespace fs = std::filesystem;

namespace {

std::string TooLong(const char* what, const std::string& text) {
  return std::string(what) + " is longer than " + std::to_string(TFileNameObj::MaxLength) + " characters: " + text;
}

void CheckLength(const std::string& text, const char* what) {
  if (text.size() > TFileNameObj::MaxLength) throw Exception(TooLong(what, text));
}

}  // namespace

TFileNameObj::TFileNameObj(std::string_view location, std::string_view name) : Location(location) {
  CheckLength(Location, "The location name");
  SetPath(ExpandPath(name));
}

// Checks before it assigns, so a path that is too long throws and leaves the old one in place.
void TFileNameObj::SetPath(std::string path) {
  CheckLength(path, "The file name");
  FullPath = std::move(path);
}

void TFileNameObj::Load(TObjectStream& stream) {
  // Path first, then location: the order in which Store writes them.
  std::string stored = stream.ReadStr();
  Location = stream.ReadStr();
  // An empty name stays empty instead of being resolved against the base folder.
  std::string path = stored.empty() ? stored : NativePath(stored, stream.BaseFolder);
  // A stored name fits, but resolved against a deep folder it may not: the
  // file is refused now rather than loaded in a state that cannot be saved.
  if (path.size() > MaxLength) throw ObjStrError("File error: " + TooLong("The file name", path));
  FullPath = std::move(path);
}

void TFileNameObj::Store(TObjectStream& stream) const {
  CheckLength(FullPath, "The file name");
  // With base folder "/a", the path "/a/b/c.equ" is written as "b/c.equ".
  stream.WriteStr(
      stream.BaseFolder.empty() ? FullPath : fs::path(FullPath).lexically_relative(stream.BaseFolder).generic_string());
  stream.WriteStr(Location);
}

std::unique_ptr<TFileNameObj> TFileNameObj::Copy() const {
  auto copy = std::make_unique<TFileNameObj>();
  copy->Assign(*this);
  return copy;
}

void TFileNameObj::Assign(const TFileNameObj& other) {
  FullPath = other.FullPath;
  Location = other.Location;
}

std::size_t TFileNameObj::FileStart() const {
  std::size_t slash = FullPath.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

std::string TFileNameObj::FilePart() const {
  return FullPath.substr(FileStart());
}

std::string TFileNameObj::ExtPart() const {
  std::size_t dot = FullPath.rfind('.');
  // A dot before the file part belongs to a folder: in "/a.d/readme" the dot is at 2 and the file
  // starts at 5, so there is no extension.
  return dot == std::string::npos || dot < FileStart() ? std::string() : FullPath.substr(dot);
}

std::string TFileNameObj::DirPart() const {
  return FullPath.substr(0, FileStart());
}

bool TFileNameObj::Exists() const {
  std::error_code ec;
  // The error_code overload turns a failed lookup into false instead of an exception.
  if (FullPath.empty() || !fs::is_regular_file(FullPath, ec)) return false;
  std::ifstream file(FullPath, std::ios::binary);
  return file.is_open();
}

bool TFileNameObj::Erase() const {
  // unlink, unlike remove, refuses folders: a name only ever stands for a
  // file. A link goes itself, not the file it names.
  return !FullPath.empty() && unlink(FullPath.c_str()) == 0;
}

void TFileNameObj::SetFilePart(std::string_view name) {
  SetPath(DirPart() + std::string(name));
}

void TFileNameObj::SetDirPart(std::string_view folder) {
  std::string dir(folder);
  // An empty folder gets no slash, which would otherwise move the file to the root.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  SetPath(dir + FilePart());
}

void TFileNameObj::ChangeExt(std::string_view ext) {
  std::size_t dot = FullPath.rfind('.');
  std::string stem = dot == std::string::npos || dot < FileStart() ? FullPath : FullPath.substr(0, dot);
  // The caller supplies the dot: "/a/b.txt" with ".bak" gives "/a/b.bak". A name without an
  // extension just gets the text appended.
  SetPath(stem + std::string(ext));
}

std::string TFileNameObj::DisplayName() const {
  return HasLocation() ? "(" + Location + ")/" + FilePart() : FullPath;
}

bool TFileNameObj::IsValid() const {
  return FullPath.find_first_of("*?") == std::string::npos;
}

}  // namespace tavlin
