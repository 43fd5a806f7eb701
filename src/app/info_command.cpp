// `tavlin info FILE`: the kind and version of a document or rule file, and
// what it holds: for a document its paragraphs, equations, the controls of
// its sections and its pages (laid out as a window lays it out), and for
// both kinds the engines, the uses list and the rules of each set.
//
// `tavlin info FILE --objects` lists a document's objects instead, in
// order, one a line in UTF-8, as the window holds them once it has laid the
// document out (old forms converted, no soft page breaks: pagination makes
// those anew):
//
//   paragraph: TEXT                      control characters become blanks
//   equation: EXPR                       in the text notation
//   equation SET: EXPR                   a member of the set SET
//   page break
//   section break (continuous): KINDS    or (new page); KINDS names the
//                                        section's own controls
//   object CLASS                         anything else, by its class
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
#include "math/expr_text.h"
#include "math/file_rules.h"
#include "math/math_obj.h"
#include "math/math_only_obj.h"
#include "math/rule_disp_obj.h"
#include "math/rule_obj.h"
#include "persist/byte_stream.h"
#include "persist/object_stream.h"
#include "support/painter_context.h"
#include "support/text_codec.h"
#include "text/break_obj.h"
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

// The pages as the window's layout makes them.
int PageCount(TDocCollection& document) {
  TScreenLayout layout(document);
  document.Paginate(document.Bottom);
  return document.PageCount();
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

// The kind of a control as the object list names it.
std::string ControlKind(const TControlObj& control) {
  if (dynamic_cast<const TMarginCtrlObj*>(&control)) return "margins";
  if (dynamic_cast<const TFontCtrlObj*>(&control)) return "font";
  if (dynamic_cast<const TTabCtrlObj*>(&control)) return "tabs";
  if (dynamic_cast<const TRuleIDCtrlObj*>(&control)) return "rule labels";
  if (dynamic_cast<const TEquNumCtrlObj*>(&control)) return "equation numbers";
  return StreamList().NameOf(typeid(control));
}

std::string SectionLine(const TPageSetupObj& setup) {
  std::string line =
      setup.BreakKind == TBreakKind::ContinuousSection ? "section break (continuous)" : "section break (new page)";
  const TCollection& controls = setup.Controls();
  for (int i = 0; i < controls.GetCount(); ++i)
    line += (i == 0 ? ": " : ", ") + ControlKind(*controls.At<TControlObj>(i));
  return line;
}

std::string EquationLine(const TMathObj& equation) {
  std::string line = "equation";
  if (auto* label = dynamic_cast<const TRuleDispObj*>(equation.FindRuleMarker()))
    if (const std::string* set = NameList->NameOf(label->GetSetID())) line += " " + *set;
  return line + ": " + PrintExpr(*TMathOnlyObj::FromMathObj(equation));
}

// One line of the object list, in Windows-1252 like the model's text.
std::string ObjectLine(TDisplayObj& obj) {
  if (auto* paragraph = dynamic_cast<TParagraphObj*>(&obj)) {
    std::string text = paragraph->GetText();
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < ' '; }, ' ');
    return "paragraph: " + text;
  }
  if (auto* equation = dynamic_cast<TMathObj*>(&obj)) return EquationLine(*equation);
  if (auto* setup = dynamic_cast<TPageSetupObj*>(&obj)) return SectionLine(*setup);
  if (dynamic_cast<THardPageBrkObj*>(&obj)) return "page break";
  return "object " + StreamList().NameOf(typeid(obj));
}

// Every object's line, each ended by a line feed.
std::string ObjectList(TDocCollection& document) {
  // Laid out as the window lays it out: old forms converted, soft page
  // breaks gone until pagination makes them anew.
  { TScreenLayout layout(document); }
  std::string list;
  for (TObject* item : document)
    list += FromWindows1252(ObjectLine(*static_cast<TDisplayObj*>(item))).toStdString() + "\n";
  return list;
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

int InfoCommand(std::string_view path, bool listObjects, std::ostream& out, std::ostream& err) {
  std::string file(path);
  try {
    TFileHeader header;
    {
      TObjectStream stream(std::make_unique<TFileStream>(file, TFileStream::TMode::Read), TObjectStream::ReadMode);
      header = ReadFileHeader(stream);
    }
    if (listObjects && header.IsRuleFile()) {
      err << file << ": a rule file holds no document objects\n";
      return 2;
    }
    // What the header says stands even when the contents cannot be read.
    if (!listObjects) {
      out << "file: " << file << "\n";
      out << "kind: " << (header.IsRuleFile() ? "rule file" : "document") << " (" << header.Kind << ")\n";
      out << "version: " << header.Version << "\n";
    }

    TCommandSession session(err);
    TFileUseObj& record = session.Files.MakeCurrent(std::make_unique<TFileNameObj>("", file));
    std::unique_ptr<TDocCollection> document;
    if (!record.Open(document, header.IsRuleFile())) {
      err << file << ": " << std::strerror(ENOENT) << "\n";
      return 2;
    }
    // The engines the file stores, before it inherits any.
    const int engines = record.Engines ? record.Engines->GetCount() : 0;
    if (document && listObjects) {
      record.Install(*document);
      out << ObjectList(*document);
      return 0;
    }
    if (document) {
      record.Install(*document);
      const TBodyCounts body = CountBody(*document);
      out << "paragraphs: " << body.Paragraphs << "\n";
      out << "equations: " << body.Equations << "\n";
      out << "controls: " << body.Controls << "\n";
      out << "pages: " << body.Pages << "\n";
    }
    out << "engines: " << engines << "\n";
    out << "uses: " << record.GetUsesNames().GetCount() << "\n";
    out << "rules: " << record.Rules->RuleCount() << "\n";
    for (const auto& [set, count] : RulesPerSet(*record.Rules)) out << "  " << set << ": " << count << "\n";
    return 0;
  } catch (const Exception& e) {
    err << file << ": " << e.what() << "\n";
    return 2;
  }
}

}  // namespace tavlin
