/*
 * Turns a line-based description and a rule script into the contents of a document. Parsing yields
 * lines that keep their source line numbers, which later error messages reuse. Composing walks
 * them once from top to bottom, with a running y that places paragraphs and laid-out equations
 * below one another. Then it checks that the script's members were all placed, and only after that
 * empties the member list and adds the engines, so an unplaced member stops the work before the
 * record's engines are touched.
 */
#include "document/document_source.h"

#include <algorithm>
#include <map>
#include <memory>

#include "display/math_name_list.h"
#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/file_use_obj.h"
#include "engines/math_eng_def.h"
#include "engines/math_eng_list.h"
#include "math/expr_text.h"
#include "math/math_obj.h"
#include "math/rule_disp_obj.h"
#include "styles/style.h"
#include "styles/style_list.h"
#include "support/dc.h"
#include "support/fixed_metrics.h"
#include "support/text_codec.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

// Where objects stand before the first layout moves each below the last:
// paragraphs at the left margin, equations indented, one line apart.
constexpr int32_t ParagraphX = 127;
constexpr int32_t EquationX = 400;
constexpr int32_t LineStep = 51;

constexpr char HeadingStyleName[] = "Heading";
constexpr int32_t HeadingPoints = 14;

// The style is made at the first heading, as a copy of the text style made larger and bold. A
// sheet that already has a style of this name keeps its settings.
TStyleObj& HeadingStyle(TStyleList& sheet) {
  if (TStyleObj* style = sheet.FindByName(HeadingStyleName)) return *style;
  TStyleObj* style = sheet.AddCopy(HeadingStyleName, sheet.TextStyle());
  style->SetSize(HeadingPoints);
  style->SetStyle(fsBold);
  return *style;
}

std::string ModelText(const std::string& utf8) {
  return ToWindows1252(QString::fromStdString(utf8));
}

}  // namespace

std::vector<TSourceLine> ParseDocumentSource(std::string_view text, std::string_view source) {
  // Keywords match exactly, including case: "Heading" is refused.
  static const std::map<std::string_view, TSourceLine::TKind> Kinds{{"heading", TSourceLine::TKind::Heading},
                                                                    {"text", TSourceLine::TKind::Text},
                                                                    {"equation", TSourceLine::TKind::Equation},
                                                                    {"rules", TSourceLine::TKind::Rules}};
  std::vector<TSourceLine> lines;
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a newline runs to the end of the text; start then passes the size and
    // ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank and comment lines are skipped, so messages give the real line of the
    // source.
    ++number;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    // Only a leading # makes a comment; one further along stays in the content.
    if (first == std::string_view::npos || line[first] == '#') continue;
    line.remove_prefix(first);
    // Only a space ends the keyword. A tab there becomes part of the word, which then matches no
    // kind.
    const std::size_t blank = line.find(' ');
    const std::string_view word = line.substr(0, blank);
    const auto kind = Kinds.find(word);
    // Without the test, npos + 1 would wrap to 0 and the whole line would become its own content.
    // Further spaces after the first are kept.
    const std::string content(blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1));
    if (kind == Kinds.end() || content.empty())
      throw EDocumentSource(std::string(source) + ":" + std::to_string(number) +
                            ": expected heading TEXT, text TEXT, equation EXPRESSION or rules SET");
    lines.push_back({kind->second, content, number});
  }
  return lines;
}

void ComposeDocument(TFileUseObj& record, TDocCollection& document, const std::vector<TSourceLine>& lines,
                     TRuleScript& script, std::string_view source) {
  TStyleList& sheet = *record.Defaults->Styles;
  // One flag per script member, by index; the check after the loop reads them.
  std::vector<bool> placed(script.Members.size(), false);
  // Composition continues below whatever the document already holds.
  int32_t y = document.Bottom;
  // Equations taller than a line take the room they need from the start:
  // laying the document out moves what follows by the change of height of
  // what is above, and snaps paragraphs to the line grid.
  TFixedMetricsContext metrics;
  TDC surface(nullptr);
  surface.BeginDraw(&metrics);
  // Ends the drawing also when a faulty equation or an unknown set throws. Declared after surface
  // and metrics, it is destroyed before them.
  struct TEnd {
    TDC& Surface;
    ~TEnd() { Surface.EndDraw(); }
  } end{surface};
  // A rule keeps the pattern variables its text marks, also those that
  // stand for objects with parameters (?f(?a)), which marking by the
  // editor's rule would not find.
  auto addEquation = [&](TMathOnlyObj& expr, int16_t set) {
    // Set 0 stands for a plain equation: no pattern variables are kept and no label is attached.
    std::unique_ptr<TMathObj> equation = expr.ToMathObj(set != 0);
    equation->RebindStyle(sheet);
    equation->SetPos(EquationX, y, TAnchor::TopLeft);
    equation->Layout(surface);
    // Height is read after Layout. From y 51, an equation 80 high moves y to 131, and the next
    // line's step puts that line at 182; after a paragraph it would stand at 102.
    y += equation->Height;
    if (set != 0) {
      std::unique_ptr<TRuleDispObj> label = TRuleDispObj::Create(*equation, &sheet.ParamStyle());
      // The label is moved into the equation on the next line, so this reference is what still
      // reaches it for SetSet.
      TRuleDispObj& made = *label;
      equation->AttachRule(std::move(label), false);
      made.SetSet(set);
    }
    document.InsertNew(std::move(equation), 0, uaNone, TInsertMode::Plain);
  };
  for (const TSourceLine& line : lines) {
    y += LineStep;
    switch (line.Kind) {
      case TSourceLine::TKind::Heading:
      case TSourceLine::TKind::Text: {
        TStyleObj* style = line.Kind == TSourceLine::TKind::Heading ? &HeadingStyle(sheet) : &sheet.TextStyle();
        document.InsertNew(std::make_unique<TParagraphObj>(ParagraphX, style, ModelText(line.Content), y), 0, uaNone,
                           TInsertMode::Plain);
        break;
      }
      case TSourceLine::TKind::Equation: addEquation(*ParseExpr(line.Content), 0); break;
      case TSourceLine::TKind::Rules: {
        const int16_t set = NameList->GetID(line.Content);
        bool any = false;
        // Scans in script order, so the members of a set stand as the script lists them.
        for (std::size_t i = 0; i < script.Members.size(); ++i) {
          if (script.Members[i].SetID != set) continue;
          addEquation(*script.Members[i].Expr, set);
          placed[i] = any = true;
          // Separates the members and also follows the last one. Two members 60 high starting at
          // 51 stand at 51 and 162, leave y at 273, and the next line lands at 324.
          y += LineStep;
        }
        if (!any)
          throw EDocumentSource(std::string(source) + ":" + std::to_string(line.Line) +
                                ": the rule scripts have no set " + line.Content);
        break;
      }
    }
  }
  // A member whose set no rules line names would otherwise vanish silently from the document.
  for (std::size_t i = 0; i < placed.size(); ++i)
    if (!placed[i])
      throw EDocumentSource(std::string(source) + ": no rules line places the members of set " +
                            *NameList->NameOf(script.Members[i].SetID) + " (rule script line " +
                            std::to_string(script.Members[i].Line) + ")");
  script.Members.clear();

  // An existing engine list is kept and added to.
  if (!record.Engines) record.Engines = std::make_unique<TMathEngList>();
  int16_t menuIndex = 0;
  for (const TScriptEngine& engine : script.Engines) {
    auto definition = std::make_unique<TMathEngDef>(engine.NameID, record.Engines.get());
    definition->Kind = engine.Kind;
    definition->Keystroke = engine.Keystroke;
    // Indexes count menu engines only: with the second of three outside the menu, the others get 0
    // and 1. Past MaxMenuIndex an engine is still added, but without a menu entry.
    if (engine.InMenu && menuIndex <= TMathEngDef::MaxMenuIndex) {
      definition->MenuIndex = menuIndex++;
      definition->InDefaultMenu = 1;
    }
    // Sets come from the record's own list, which adds those it lacks, so an engine may name a set
    // without placed rules.
    for (int16_t set : engine.RuleSets) definition->RuleSets.AddShared(record.SetList().FindOrAddSet(set));
    for (int16_t set : engine.FactSets) definition->FactSets.AddShared(record.SetList().FindOrAddSet(set));
    record.Engines->Add(std::move(definition));
  }
}

}  // namespace tavlin
