/*
 * Loads the settings into public members at construction and builds the file's entries again from
 * them on each Write. The parsed file stays in File between the two, so sections that Write does
 * not touch are saved along with the rest. A failed load leaves the defaults in place and bars
 * Write for the life of the object. AddRecent and ResolveLocation change the members and then call
 * Write; code that sets a member directly has to call it itself.
 */
#include "shell/ini_data.h"

#include <algorithm>

#include "persist/errors.h"
#include "persist/file_name.h"
#include "support/color_list.h"
#include "support/message_box.h"

namespace tavlin {

namespace {

constexpr const char* LocationsSection = "Locations";
constexpr const char* RecentSection = "Recent files";
constexpr const char* StatusSection = "Status";
constexpr const char* InternalSection = "Internal";
constexpr const char* ColorsSection = "Colors";

bool ExistingFile(const std::string& name) {
  try {
    return TFileNameObj("", name).Exists();
  } catch (const Exception&) {
    return false;  // a name too long to be a file name
  }
}

const char* OnOff(bool flag) {
  return flag ? "On" : "Off";
}

}  // namespace

TINIData::TINIData(std::string path) : FilePath(std::move(path)) {
  Read();
}

void TINIData::Read() {
  try {
    File = TIniFile::Load(FilePath);
  } catch (const Exception& error) {
    Readable = false;
    MessageDlg("The settings could not be read: " + std::string(error.what()), TMsgKind::Error, mbOK);
    return;
  }
  // A name listed twice keeps its first directory.
  for (const std::string& name : File.ReadSection(LocationsSection))
    if (!Locations.Find(name)) Locations.AddLocation(name, File.ReadString(LocationsSection, name, ""));
  for (const std::string& key : File.ReadSection(RecentSection)) {
    // The limit counts accepted names, so missing files and duplicates do not use up any of the 20
    // places.
    if (static_cast<int>(RecentFiles.size()) == MaxRecentFiles) break;
    std::string name = File.ReadString(RecentSection, key, "");
    if (name.empty() || std::find(RecentFiles.begin(), RecentFiles.end(), name) != RecentFiles.end()) continue;
    if (ExistingFile(name)) RecentFiles.push_back(std::move(name));
  }
  // The two tests differ so that a missing key gives the default: an empty string reads as false
  // for ShowObjectList and true for ShowStartupDialog.
  ShowObjectList = File.ReadString(StatusSection, "ShowObjectList", "") == "On";
  ShowStartupDialog = File.ReadString(StatusSection, "ShowStartupDialog", "") != "Off";
  ProgramDir = WithTrailingSeparator(File.ReadString(InternalSection, "ProgramDir", ""));
  ReplaceablesColor = File.ReadString(ColorsSection, "Replaceables", "");
  JumpsColor = File.ReadString(ColorsSection, "Jumps", "");
}

bool TINIData::Write() {
  if (!Readable) return false;
  // Without a color list the names read from the file are written back.
  if (ColorList.Exists()) {
    ReplaceablesColor = ColorList->ColorName("Replaceables");
    JumpsColor = ColorList->ColorName("Jumps");
  }
  try {
    File.EraseSection(LocationsSection);
    for (TObject* item : Locations) {
      const auto* location = static_cast<const TLocListObj*>(item);
      // Caught per entry, so one bad name does not stop the rest from being saved.
      try {
        File.WriteString(LocationsSection, location->Name, location->Directory);
      } catch (const Exception&) {
        // A name that cannot be a key would not read back; it is not kept.
      }
    }
    // Erasing first drops entries that are gone: when the list shrinks from five names to three,
    // F3 and F4 would otherwise stay.
    File.EraseSection(RecentSection);
    for (std::size_t i = 0; i < RecentFiles.size(); ++i)
      File.WriteString(RecentSection, "F" + std::to_string(i), RecentFiles[i]);
    File.EraseSection(StatusSection);
    File.WriteString(StatusSection, "ShowObjectList", OnOff(ShowObjectList));
    File.WriteString(StatusSection, "ShowStartupDialog", OnOff(ShowStartupDialog));
    File.WriteString(ColorsSection, "Replaceables", ReplaceablesColor);
    File.WriteString(ColorsSection, "Jumps", JumpsColor);
    File.Save(FilePath);
  } catch (const Exception& error) {
    MessageDlg("The settings could not be saved: " + std::string(error.what()), TMsgKind::Error, mbOK);
    return false;
  }
  return true;
}

void TINIData::AddRecent(const std::string& name) {
  auto same = std::find(RecentFiles.begin(), RecentFiles.end(), name);
  if (same != RecentFiles.end()) RecentFiles.erase(same);
  RecentFiles.insert(RecentFiles.begin(), name);
  // One insertion adds at most one name, so a single removal restores the limit.
  if (static_cast<int>(RecentFiles.size()) > MaxRecentFiles) RecentFiles.pop_back();
  Write();
}

void TINIData::ResolveLocation(TFileNameObj& name) {
  if (!name.HasLocation()) return;
  if (const TLocListObj* location = Locations.Find(name.Location)) {
    name.SetDirPart(location->Directory);
    return;
  }
  const std::string question =
      "File location (" + name.Location + ") assigned to " + name.DirPart() + " was not found, add to location list?";
  // Any answer but Yes leaves both the name and the list unchanged.
  if (MessageDlg(question, TMsgKind::Confirmation, mbYesNo | TMsgButton::Help, hcFileLocations) != TMsgButton::Yes)
    return;
  Locations.AddLocation(name.Location, name.DirPart());
  Write();
}

}  // namespace tavlin
