// The engine information export: a comma-separated description of every
// definition, one line each, for reading outside the program.
#include <algorithm>
#include <string>
#include <vector>

#include "engines/math_eng_list.h"
#include "persist/object_stream.h"

namespace tavlin {

namespace {

std::string FoldedName(const TMathEngDef& definition) {
  const std::string* name = definition.GetName();
  std::string folded = name ? *name : std::string();
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

}  // namespace

void TMathEngList::ExportInfo(TExportStream& stream) const {
  stream.WriteText("EngName,Rules,Fact,Keystroke\r\n");
  std::vector<std::pair<std::string, const TMathEngDef*>> ordered;
  for (TObject* item : *this) {
    auto* definition = static_cast<const TMathEngDef*>(item);
    ordered.emplace_back(FoldedName(*definition), definition);
  }
  // Names that differ only in case keep the order of the list.
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : ordered) entry.second->WriteInfo(stream);
}

}  // namespace tavlin
