// `tavlin notations FILE...`: the notations that the files bring into the
// running list, as `run --uses` reads them (notation texts, rule scripts,
// documents and rule files with the files they use), written back in the
// notation text form (math/notation_text.h): the styles they need, then
// one entry per notation in the order of the list. Plain notations (a name
// alone), which every name gets when it has none, are left out, and so are
// those with a number display, which the text form has no part for.
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/command_session.h"
#include "document/file_use_obj.h"
#include "math/math_obj_list.h"
#include "math/notation_text.h"

namespace tavlin {

int NotationsCommand(std::span<const std::string_view> files, std::ostream& out, std::ostream& err) {
  if (files.empty()) {
    err << "tavlin notations: expected FILE... (see tavlin --help)\n";
    return 2;
  }
  TCommandSession session(err);
  session.Files.ReadsRuleScripts = true;
  try {
    TFileUseObj& own = session.Files.CreateRecord(std::make_unique<TFileNameObj>("", "/(tavlin notations).equ"));
    for (std::string_view file : files) {
      own.AppendUse(std::make_unique<TFileNameObj>("", file));
      if (own.UseAt(own.Uses.GetCount() - 1)->Missing) {
        if (!session.Failed()) err << "Cannot open " << file << ": not a file\n";
        return 2;
      }
    }
    std::vector<const TMathObj*> notations;
    for (TObject* item : *MathObjList) {
      const auto* notation = static_cast<const TMathVerObj*>(item);
      if (!notation->IsPlain() && CanWriteNotation(*notation)) notations.push_back(notation);
    }
    out << WriteNotations(notations);
  } catch (const Exception& e) {
    err << "tavlin notations: " << e.what() << "\n";
    return 2;
  }
  return session.Failed() ? 2 : 0;
}

}  // namespace tavlin
