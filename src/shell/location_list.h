// Named file locations: a file name may carry a location name instead of a
// fixed folder, and the list says which folder each name stands for.
//
// A location's directory always ends in the path separator when it is not
// empty. Names are compared exactly; the first location of a name wins.
#pragma once

#include <string>

#include "persist/collection.h"

namespace tavlin {

class TFileNameObj;

class TLocListObj : public TStreamObject {
public:
  TLocListObj() = default;
  TLocListObj(std::string name, std::string directory);

  // Two short strings: the name, then the directory.
  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  void SetDirectory(std::string directory);

  std::string Name;
  std::string Directory;
};

class TLocationList : public TCollection {
public:
  TLocListObj* Location(int index) const { return At<TLocListObj>(index); }
  // The first location of that name, or none.
  TLocListObj* Find(const std::string& name) const;
  void AddLocation(std::string name, std::string directory);

  // The directory of the location the name carries, empty when the name
  // has none or it is not listed.
  std::string LocationDir(const TFileNameObj& name) const;
};

// A folder with the path separator appended when it is missing; empty
// stays empty.
std::string WithTrailingSeparator(std::string folder);

// Registers TLocListObj (1753).
void RegisterShellClasses();

}  // namespace tavlin
