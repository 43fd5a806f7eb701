// The golden document, made object by object (golden_document.h).
#include "golden/golden_document.h"

#include <memory>

#include "display/attr_obj.h"
#include "display/format_cmd.h"
#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/document_run.h"
#include "document/document_source.h"
#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "engines/rule_script.h"
#include "math/expr_text.h"
#include "math/math_obj.h"
#include "math/math_obj_list.h"
#include "math/notation_text.h"
#include "persist/file_name.h"
#include "styles/style_list.h"
#include "support/fixed_metrics.h"
#include "text/attr_list.h"
#include "text/break_obj.h"
#include "text/control_obj.h"
#include "text/old_controls.h"
#include "text/page_setup.h"
#include "text/paragraph.h"

namespace tavlin::test {

namespace {

// Two notations of its own: Over, whose line grows with the width of both
// slots, and Bar, a string and a line that grows with its slot's height, so
// the stored notations hold every kind of part and both kinds of link.
constexpr const char* GoldenNotations =
    "notation Over\n"
    "  1 line 24,0 links=2h,3h\n"
    "  2 slot own=7 parent=1:1 offset=0,-3\n"
    "  3 slot own=1 parent=1:7 offset=0,3\n"
    "\n"
    "notation Bar\n"
    "  1 string \"|\"\n"
    "  2 slot own=9 parent=1:10 offset=2,0\n"
    "  3 line 0,20 pen=2 links=2v own=9 parent=2:10 offset=2,0\n";

constexpr const char* GoldenRules =
    "Algebra: Assert(Add(?u, 0), ?u)\n"
    "Algebra: Assert(Mult(?u, 1), ?u)\n"
    "Known: Equal(Over(1, 2), 0.5)\n"
    "Known: Equal(Mult([[1, 0], [0, 1]], [[2], [3]]), [[2], [3]])\n"
    "engine Simplify rebuild rules=Algebra facts=Known key=Ctrl+Shift+S\n"
    "engine Once single rules=Algebra\n"
    "engine Every multiple rules=Algebra facts=Known key=F5\n";

// Numbers of every display format: plain, whole, two decimals, scientific
// and scientific with three decimals; a matrix; the own notations.
constexpr const char* GoldenSource =
    "heading Golden document\n"
    "text Every kind of object that a document stores.\n"
    "equation Add(12.5, 2.5:w)\n"
    "equation Mult(0.3333333333333333:2, Sub(2.5:s, 2.5:s3))\n"
    "equation [[1, 2], [3, 4]]\n"
    "equation Over(Bar(x), y{0})\n"
    "rules Algebra\n"
    "rules Known\n";

// What follows the composed part, top down, each a line or more apart.
class TTail {
public:
  TTail(TFileUseObj& record, TDocCollection& document)
      : Sheet(*record.Defaults->Styles), Document(document), Setup(record.Defaults->PageSetup.get()) {
    Document.RecomputeBottom();
    Y = Document.Bottom;
  }

  TParagraphObj& Text(std::string text) {
    auto paragraph = std::make_unique<TParagraphObj>(127, &Sheet.TextStyle(), std::move(text), Y += 60);
    return static_cast<TParagraphObj&>(*Document.InsertNew(std::move(paragraph), 0, uaNone, TInsertMode::Plain));
  }

  void Insert(std::unique_ptr<TDisplayObj> obj) {
    obj->Y = Y += 60;
    Document.InsertNew(std::move(obj), 0, uaNone, TInsertMode::Plain);
  }

  TStyleList& Sheet;
  TDocCollection& Document;
  TPageSetupObj* Setup;
  int32_t Y = 0;
};

void AddTail(TFileUseObj& record, TDocCollection& document) {
  TTail tail(record, document);

  // Runs of every stored attribute kind: bold, italic, underline, a tab
  // and a jump. A jump keeps its target's full path, so the target is one
  // that reads the same on every machine.
  TParagraphObj& runs = tail.Text("bold italic underline\tjump");
  runs.ApplyFormat(TFormatCmdObj::AddAttr(std::make_unique<TAttrObj>(0, 4, akBold)));
  runs.ApplyFormat(TFormatCmdObj::AddAttr(std::make_unique<TAttrObj>(5, 6, akItalic)));
  runs.ApplyFormat(TFormatCmdObj::AddAttr(std::make_unique<TAttrObj>(12, 9, akUnderline)));
  runs.ApplyFormat(TFormatCmdObj::AddAttr(
      std::make_unique<TAttrJumpObj>(22, 4, std::make_unique<TFileNameObj>("", "/docs/jump.equ"))));

  // A paragraph of its own face, size, indent, alignment and bullet.
  TParagraphObj& formatted = tail.Text("centred in Arial");
  formatted.ApplyFormat(TFormatCmdObj::SetFontFace("Arial"));
  formatted.ApplyFormat(TFormatCmdObj::SetFontSize(14));
  formatted.ApplyFormat(TFormatCmdObj::Alignment(2));
  tail.Text("indented to the right").ApplyFormat(TFormatCmdObj::Move(TFormatCommand::MoveRight, 1));
  TParagraphObj& bullet = tail.Text("a bullet, right aligned");
  bullet.ApplyFormat(TFormatCmdObj::Bullet(true));
  bullet.ApplyFormat(TFormatCmdObj::Alignment(1));

  // Every kind of break and section, each section with controls of its own.
  tail.Insert(std::make_unique<TSoftPageBrkObj>(&tail.Sheet.TextStyle(), 0, 0));
  tail.Text("after a soft page break");
  tail.Insert(std::make_unique<THardPageBrkObj>(&tail.Sheet.TextStyle(), TBreakKind::HardPage, 0, 0));
  tail.Text("after a hard page break");
  auto section = std::make_unique<TPageSetupObj>(&tail.Sheet.TextStyle(), tail.Setup, 0);
  section->BreakKind = TBreakKind::NewPageSection;
  section->SetControl(std::make_unique<TMarginCtrlObj>(200, 180, 150, 140, true));
  section->SetControl(std::make_unique<TFontCtrlObj>(&tail.Sheet.TextStyle()));
  section->SetControl(std::make_unique<TTabCtrlObj>(true, 250));
  section->SetControl(std::make_unique<TRuleIDCtrlObj>(1, 1500, 0));
  section->SetControl(std::make_unique<TEquNumCtrlObj>());
  tail.Insert(std::move(section));
  tail.Text("in a landscape section");
  auto continuous = std::make_unique<TPageSetupObj>(&tail.Sheet.TextStyle(), tail.Setup, 0);
  continuous->BreakKind = TBreakKind::ContinuousSection;
  continuous->SetControl(std::make_unique<TMarginCtrlObj>(300, 127, 127, 127, false));
  tail.Insert(std::move(continuous));
  tail.Text("in a continuous section");

  // The page break and format control of older files, kept in their own
  // form since the document is saved before its first layout.
  tail.Insert(std::make_unique<TOldPageBrkObj>());
  tail.Text("after an old page break");
  auto format = std::make_unique<TFormatCtrlObj>();
  format->Controls->Add(std::make_unique<TMarginCtrlObj>(250, 127, 127, 127, false));
  tail.Insert(std::move(format));
  tail.Text("after an old format control");
}

}  // namespace

void WriteGoldenDocument(const std::string& folder) {
  TDocumentRun run;
  TFileManagerObj files;
  {
    TFileUseObj& used = files.CreateRecord(std::make_unique<TFileNameObj>("", folder + "/used.equ"));
    const std::unique_ptr<TDocCollection> document = used.NewDocument();
    document->InsertNew(std::make_unique<TParagraphObj>(127, &used.Defaults->Styles->TextStyle(), "Used", 0), 0, uaNone,
                        TInsertMode::Plain);
    used.Install(*document);
    used.SaveFiles(*document);
  }
  for (const std::unique_ptr<TMathObj>& notation : ParseNotations(GoldenNotations, "golden", *MathObjList->Styles))
    MathObjList->GetVersion(*notation);
  TRuleScript script = ParseRuleScript(GoldenRules, "golden");
  const std::vector<TSourceLine> lines = ParseDocumentSource(GoldenSource, "golden");

  TFileUseObj& record = files.CreateRecord(std::make_unique<TFileNameObj>("", folder + "/golden.equ"));
  record.RelativeUses = true;
  record.AppendUse(std::make_unique<TFileNameObj>("", folder + "/used.equ"));
  const std::unique_ptr<TDocCollection> document = record.NewDocument();
  ComposeDocument(record, *document, lines, script, "golden");
  AddTail(record, *document);
  record.Install(*document);
  record.SaveFiles(*document);
}

}  // namespace tavlin::test
