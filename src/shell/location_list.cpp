/*
 * Stores location names with their folders and looks a folder up by name. A linear search returns
 * the first match, so AddLocation can append without checking for duplicates. RegisterShellClasses
 * gives TLocListObj its ID in the stream registry.
 */
#include "shell/location_list.h"

#include "persist/file_name.h"
#include "persist/object_stream.h"
#include "persist/stream_ids.h"

namespace tavlin {

std::string WithTrailingSeparator(std::string folder) {
  // "/docs" becomes "/docs/", while "/docs/" is left alone.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

TLocListObj::TLocListObj(std::string name, std::string directory)
    : Name(std::move(name)), Directory(WithTrailingSeparator(std::move(directory))) {}

void TLocListObj::Load(TObjectStream& stream) {
  Name = stream.ReadStr();
  Directory = stream.ReadStr();
}

// The order must match Load, which reads the two strings by position.
void TLocListObj::Store(TObjectStream& stream) const {
  stream.WriteStr(Name);
  stream.WriteStr(Directory);
}

void TLocListObj::SetDirectory(std::string directory) {
  Directory = WithTrailingSeparator(std::move(directory));
}

TLocListObj* TLocationList::Find(const std::string& name) const {
  for (TObject* item : *this) {
    // The unchecked cast relies on the list holding nothing but TLocListObj entries.
    auto* location = static_cast<TLocListObj*>(item);
    if (location->Name == name) return location;
  }
  return nullptr;
}

void TLocationList::AddLocation(std::string name, std::string directory) {
  Add(std::make_unique<TLocListObj>(std::move(name), std::move(directory)));
}

std::string TLocationList::LocationDir(const TFileNameObj& name) const {
  if (!name.HasLocation()) return {};
  const TLocListObj* location = Find(name.Location);
  return location ? location->Directory : std::string();
}

void RegisterShellClasses() {
  StreamList().Register<TLocListObj>(StreamID::LocListObj, "TLocListObj");
}

}  // namespace tavlin
