// Documents made for the file tests: a paragraph and equations, some of
// them members of sets, in a new document of a file's record, and own
// engines of the file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/math_name_list.h"
#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/file_use_obj.h"
#include "engines/math_eng_list.h"
#include "math/expr_text.h"
#include "math/file_rules.h"
#include "math/math_obj.h"
#include "math/rule_disp_obj.h"
#include "styles/style_list.h"
#include "text/break_obj.h"
#include "text/paragraph.h"

namespace tavlin::test {

// A new document for record: a paragraph of text, then one equation per
// entry ("Set: expression" for a member of a set, else a plain
// expression), and a hard page break below them when asked.
inline std::unique_ptr<TDocCollection> ComposeDocument(TFileUseObj& record, const std::vector<std::string>& equations,
                                                       const std::string& text = "Notes", bool pageBreak = false) {
  std::unique_ptr<TDocCollection> document = record.NewDocument();
  TStyleList& sheet = *record.Defaults->Styles;
  int32_t y = 0;
  document->InsertNew(std::make_unique<TParagraphObj>(127, &sheet.TextStyle(), text, y), 0, uaNone, TInsertMode::Plain);
  for (const std::string& entry : equations) {
    const std::size_t colon = entry.find(": ");
    const std::string expr = colon == std::string::npos ? entry : entry.substr(colon + 2);
    std::unique_ptr<TMathObj> equation = ParseExpr(expr)->ToMathObj(false);
    equation->RebindStyle(sheet);
    equation->SetPos(300, y += 100, TAnchor::TopLeft);
    if (colon != std::string::npos) {
      std::unique_ptr<TRuleDispObj> label = TRuleDispObj::Create(*equation, &sheet.ParamStyle());
      TRuleDispObj& made = *label;
      equation->AttachRule(std::move(label), true);
      made.SetSet(NameList->GetID(entry.substr(0, colon)));
    }
    document->InsertNew(std::move(equation), 0, uaNone, TInsertMode::Plain);
  }
  if (pageBreak)
    document->InsertNew(std::make_unique<THardPageBrkObj>(&sheet.TextStyle(), TBreakKind::HardPage, 0, y += 100), 0,
                        uaNone, TInsertMode::Plain);
  return document;
}

// An own engine of record named name whose rule sets are sets.
inline TMathEngDef& AddEngine(TFileUseObj& record, const std::string& name, const std::vector<std::string>& sets,
                              uint16_t key = 0, TEngineKind kind = TEngineKind::SingleResult) {
  if (!record.Engines) record.Engines = std::make_unique<TMathEngList>();
  auto definition = std::make_unique<TMathEngDef>(NameList->GetID(name), record.Engines.get());
  for (const std::string& set : sets)
    definition->RuleSets.AddShared(record.SetList().FindOrAddSet(NameList->GetID(set)));
  definition->Keystroke = key;
  definition->Kind = kind;
  TMathEngDef& made = *definition;
  record.Engines->Add(std::move(definition));
  return made;
}

}  // namespace tavlin::test
