// The one representation of a file name: a full path and the optional name
// of a file location (a named folder of the settings).
//
// The path is a full, lexically normal native path whose case is kept, so
// that names compare as the file system does. Paths are at most 255
// characters, as the file format stores them; a longer one is refused with
// a message rather than cut, since a cut path names another file. Loading
// converts a stored Windows path through NativePath; a stored name that
// resolves to a longer path is a file error, so that nothing loads with a
// name that could not be saved again.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "persist/stream_list.h"

namespace tavlin {

class TFileNameObj : public TStreamObject {
public:
  static constexpr std::size_t MaxLength = 255;

  TFileNameObj() = default;
  // A relative name or a bare pattern such as "*.equ" is expanded against
  // the current directory.
  TFileNameObj(std::string_view location, std::string_view name);

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  std::unique_ptr<TFileNameObj> Copy() const;
  void Assign(const TFileNameObj& other);

  const std::string& Path() const { return FullPath; }
  std::string Location;

  std::string FilePart() const;
  // The extension with its dot, or empty.
  std::string ExtPart() const;
  // The folder with its trailing slash.
  std::string DirPart() const;

  // True for a regular file that can be opened for reading.
  bool Exists() const;
  // Deletes the file (never a folder); whether it did.
  bool Erase() const;
  bool SameAs(std::string_view path) const { return FullPath == path; }

  void SetFilePart(std::string_view name);
  void SetDirPart(std::string_view folder);
  void ChangeExt(std::string_view ext);

  bool HasLocation() const { return !Location.empty(); }
  // The path, or "(Location)/file" for a name that carries a location.
  std::string DisplayName() const;
  // False for a pattern ("*" or "?" in the path).
  bool IsValid() const;

private:
  void SetPath(std::string path);
  std::size_t FileStart() const;

  std::string FullPath;
};

}  // namespace tavlin
