// `tavlin info FILE`: the kind and version of a document or rule file, and
// what it holds: for a document its paragraphs, equations, the controls of
// its sections and its pages (laid out as a window lays it out), and for
// both kinds the engines, the uses list and the rules of each set.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/command_session.h"
#include "display/math_name_list.h"
#include "document/doc_collection.h"
#include "document/file_header.h"
#include "document/file_use_obj.h"
#include "engines/math_eng_list.h"
#include "math/file_rules.h"
#include "math/math_obj.h"
#include "math/rule_obj.h"
#include "persist/byte_stream.h"
#include "persist/object_stream.h"
#include "support/painter_context.h"
#include "text/page_setup.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

struct TBodyCounts {
  int Paragraphs = 0;
  int Equations = 0;
  int Controls = 0;
  int Pages = 0;
};

// The pages as the window's layout makes them; the surface measures with
// the screen fonts.
int PageCount(TDocCollection& document) {
  TImageContext context(QSize(16, 16), 96);
  TDC surface(nullptr);
  surface.BeginDraw(&context);
  document.Attach(surface);
  document.Paginate(document.Bottom);
  const int pages = document.PageCount();
  surface.EndDraw();
  document.Surface = nullptr;
  return pages;
}

TBodyCounts CountBody(TDocCollection& document) {
  TBodyCounts counts;
  for (TObject* item : document) {
    if (dynamic_cast<TParagraphObj*>(item)) ++counts.Paragraphs;
    if (dynamic_cast<TMathObj*>(item)) ++counts.Equations;
    if (auto* setup = dynamic_cast<TPageSetupObj*>(item)) counts.Controls += setup->Controls().GetCount();
  }
  counts.Pages = PageCount(document);
  return counts;
}

// The number of rules of each set, in the order the sets first appear.
std::vector<std::pair<std::string, int>> RulesPerSet(const TFileRules& rules) {
  std::vector<std::pair<std::string, int>> sets;
  for (int i = 0; i < rules.RuleCount(); ++i) {
    const std::string* name = NameList->NameOf(rules.RuleAt(i)->SetID);
    const std::string set = name ? *name : std::string();
    auto found = std::find_if(sets.begin(), sets.end(), [&](const auto& entry) { return entry.first == set; });
    if (found == sets.end()) found = sets.insert(sets.end(), {set, 0});
    ++found->second;
  }
  return sets;
}

}  // namespace

int InfoCommand(std::string_view path, std::ostream& out, std::ostream& err) {
  std::string file(path);
  try {
    TFileHeader header;
    {
      TObjectStream stream(std::make_unique<TFileStream>(file, TFileStream::TMode::Read), TObjectStream::ReadMode);
      header = ReadFileHeader(stream);
    }
    // What the header says stands even when the contents cannot be read.
    out << "file: " << file << "\n";
    out << "kind: " << (header.IsRuleFile() ? "rule file" : "document") << " (" << header.Kind << ")\n";
    out << "version: " << header.Version << "\n";

    TCommandSession session(err);
    TFileUseObj& record = session.Files.MakeCurrent(std::make_unique<TFileNameObj>("", file));
    std::unique_ptr<TDocCollection> document;
    if (!record.Open(document, header.IsRuleFile())) {
      err << file << ": " << std::strerror(ENOENT) << "\n";
      return 2;
    }
    // The engines the file stores, before it inherits any.
    const int engines = record.Engines ? record.Engines->GetCount() : 0;
    if (document) {
      record.Install(*document);
      const TBodyCounts body = CountBody(*document);
      out << "paragraphs: " << body.Paragraphs << "\n";
      out << "equations: " << body.Equations << "\n";
      out << "controls: " << body.Controls << "\n";
      out << "pages: " << body.Pages << "\n";
    }
    out << "engines: " << engines << "\n";
    out << "uses: " << record.UsesNames.GetCount() << "\n";
    out << "rules: " << record.Rules->RuleCount() << "\n";
    for (const auto& [set, count] : RulesPerSet(*record.Rules)) out << "  " << set << ": " << count << "\n";
    return 0;
  } catch (const Exception& e) {
    err << file << ": " << e.what() << "\n";
    return 2;
  }
}

}  // namespace tavlin
