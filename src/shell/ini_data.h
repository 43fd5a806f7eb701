// The settings of the program, kept in the initialisation file.
//
// Sections and keys: "Locations" (name = directory), "Recent files" (F0,
// F1, ... newest first), "Status" (ShowObjectList, ShowStartupDialog as
// "On"/"Off"), "Internal" (ProgramDir, only read), "Colors" (Replaceables,
// Jumps). Whatever else the file holds is kept when it is written.
// What always holds:
// - `RecentFiles` has at most MaxRecentFiles names, newest first, no two
//   equal; names keep their case, as Linux file names are case-sensitive;
// - `ProgramDir` ends in the path separator when it is not empty;
// - a file that could not be read is never written over, so a damaged or
//   unreadable file loses nothing; reading and writing errors are shown
//   through the message-box seam and never raised;
// - every change of a stored setting made here is written at once, so that
//   a crash loses none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "persist/object.h"
#include "shell/location_list.h"
#include "support/ini_file.h"

namespace tavlin {

class TFileNameObj;

inline constexpr int32_t hcFileLocations = 1510;

class TINIData : public TObject {
public:
  static constexpr int MaxRecentFiles = 20;

  // Reads the file at path.
  explicit TINIData(std::string path = DefaultIniPath());

  // Writes every section this class owns; false (after the message) when
  // the file could not be written or was not read.
  bool Write();

  // Puts the name first, dropping an equal later entry and, in a full
  // list, the oldest one; then writes the settings.
  void AddRecent(const std::string& name);

  // Gives a name that carries a location that location's directory. An
  // unknown location is asked about; Yes adds it with the name's directory
  // and writes the settings, No leaves the name as it is.
  void ResolveLocation(TFileNameObj& name);

  const std::string& Path() const { return FilePath; }

  TLocationList Locations;
  std::vector<std::string> RecentFiles;
  // The "&Use automatic rules" switch; not stored.
  bool AutoRules = true;
  bool ShowObjectList = false;
  bool ShowStartupDialog = true;
  std::string ProgramDir;
  std::string ReplaceablesColor;
  std::string JumpsColor;

private:
  void Read();

  std::string FilePath;
  TIniFile File;
  bool Readable = true;
};

}  // namespace tavlin
