#include <gtest/gtest.h>

#include "display/format_cmd.h"
#include "display/math_name_list.h"
#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "editing/block_fixtures.h"
#include "math/expr_text.h"
#include "math/rule_disp_obj.h"
#include "persist/file_name.h"
#include "text/attr_list.h"
#include "support/text_codec.h"
#include "text/caret.h"

namespace tavlin::test {
namespace {

class BlockCommandsTest : public TBlockTest {
protected:
  void Label(TMathObj& equation, std::string_view set) {
    std::unique_ptr<TRuleDispObj> label = TRuleDispObj::Create(equation, &Defaults->Styles->ParamStyle());
    TRuleDispObj& made = *label;
    equation.AttachRule(std::move(label), true);
    made.SetSet(NameList->GetID(set));
  }
  static std::string SetOf(const TMathObj& equation) {
    const auto* label = dynamic_cast<const TRuleDispObj*>(equation.FindRuleMarker());
    if (!label) return "-";
    const std::string* name = NameList->NameOf(label->GetSetID());
    return name ? *name : "?";
  }
  // The equations selected as a block.
  void SelectAll() {
    for (TObject* item : *Doc) static_cast<TDisplayObj*>(item)->SetSelected(true);
    SetRange(0, Doc->GetCount() - 1, Doc->GetCount(), THighlightMode::Block, TSelKind::Equations);
  }
};

// The set membership dialog labels the first equation; its answer decides
// for the others.
TEST_F(BlockCommandsTest, MakeRuleLetsTheFirstAnswerDecideForTheOthers) {
  struct Case {
    int answer;
    const char* sets;  // first, second, third afterwards
  };
  for (const Case& c : {Case{smApplyToAll, "Algebra Algebra Algebra"}, Case{smRemoveFromAll, "Algebra - -"},
                        Case{smStop, "Algebra - Old"}, Case{7, "Algebra - Old"}}) {
    SCOPED_TRACE(c.answer);
    TearDown();
    SetUp();
    TMathObj* one = AddEquation(0, "Add(a, b)");
    TMathObj* two = AddEquation(TextLine * 2, "x");
    TMathObj* three = AddEquation(TextLine * 4, "y");
    Label(*three, "Old");
    StartBlock();
    SelectAll();
    const TBytes before = Shown();
    View.WhenSetMembership([&](TMathObj& first) {
      EXPECT_EQ(&first, one);
      Label(first, "Algebra");
      return c.answer;
    });
    Block->MakeRule();
    EXPECT_EQ(SetOf(*one) + " " + SetOf(*two) + " " + SetOf(*three), c.sets);
    EXPECT_EQ(Doc->UndoStack->At(0)->Action, uaCommand);
    EditUndo();
    EXPECT_TRUE(SameBytes(Shown(), before));
  }
}

// The paragraph format dialog shows what the paragraphs share and blanks
// what differs; a blank field changes nothing.
TEST_F(BlockCommandsTest, ParagraphFormatBlanksDifferingFieldsAndKeepsThem) {
  TParagraphObj* one = AddText(0, "one");
  TParagraphObj* two = AddText(TextLine, "two");
  one->EditFormat().SetLeftIndent(100);
  two->EditFormat().SetLeftIndent(200);
  one->EditFormat().SetSpaceAfter(60);
  two->EditFormat().SetSpaceAfter(60);
  one->EditFormat().SetAlignment(2);
  StartBlock();
  CaretIn(*one, 0);
  Play("S-Down S-End");
  ASSERT_EQ(Block->Mode, THighlightMode::Block);
  TParaFormatValues shown;
  View.WhenParagraphFormat([&](TParaFormatValues& values) {
    shown = values;
    values.RightIndent = 300;
    return true;
  });
  Block->ParagraphFormat();
  EXPECT_FALSE(shown.LeftIndent.has_value());
  EXPECT_EQ(shown.SpaceAfter, 60);
  EXPECT_FALSE(shown.Alignment.has_value()) << "a differing justification is mixed";
  EXPECT_EQ(one->GetFormat().GetLeftIndent(), 100);
  EXPECT_EQ(two->GetFormat().GetLeftIndent(), 200);
  EXPECT_EQ(one->GetFormat().GetAlignment(), 2);
  EXPECT_EQ(one->GetFormat().GetRightIndent(), 300);
  EXPECT_EQ(two->GetFormat().GetRightIndent(), 300);
  EXPECT_EQ(Doc->UndoStack->At(0)->Action, uaParaFormat);
}

// Format commands reach the highlighted items of the range (and the
// paragraph at the caret), each item as one further record.
TEST_F(BlockCommandsTest, FormatCommandsReachOnlyHighlightedItems) {
  TParagraphObj* one = AddText(0, "bold here");
  TParagraphObj* two = AddText(TextLine, "plain");
  TMathObj* equation = AddEquation(TextLine * 3, "x");
  StartBlock();
  CaretIn(*one, 0);
  Play("CS-Right");
  ASSERT_EQ(Block->GetSelectedText(), "bold ");
  SetRange(0, 2, 1);
  Block->ApplyFormat(TFormatCmdObj::FontAttribute(1, true));
  bool bold = false, italic = false, bullet = false, underline = false;
  ASSERT_TRUE(Block->GetCharAttrs(bold, italic, bullet, underline));
  EXPECT_TRUE(bold);
  two->SetSelection(0, 5);
  EXPECT_TRUE(two->GetFontFlags(bold, italic, bullet, underline));
  EXPECT_FALSE(bold) << "an item the selection does not cover keeps its format";
  EXPECT_FALSE(equation->GetFontFlags(bold, italic, bullet, underline) && bold);
}

// A jump set on the selected text: the status line shows its target,
// resolved through the file locations, and following it asks the
// application to open it.
TEST_F(BlockCommandsTest, JumpsAreSetShownAndFollowed) {
  TFileManagerObj files;
  files.OnResolveLocation = [](TFileNameObj& name) { name.SetDirPart("/resolved/"); };
  TFileUseObj& record = files.CreateRecord(std::make_unique<TFileNameObj>("", "/docs/this.equ"));
  TParagraphObj* text = AddText(0, "see the other file");
  Document->Attach(Surface);
  AttachStacks();
  auto block = std::make_unique<TAlignHighlightObj>(Surface, Caret, &record, *Document, &View);
  Block = block.get();
  Highlight = std::move(block);
  std::string asked;
  TJumpDialogs previous = SetJumpDialogs({[&](TFileNameObj& name, const std::string&) {
                                            asked = name.Path();
                                            name.Assign(TFileNameObj("Docs", "/docs/other.equ"));
                                            return true;
                                          },
                                          {}});
  CaretIn(*text, 4);
  Play("CS-Right");
  ASSERT_EQ(Block->GetSelectedText(), "the ");
  Block->SetJump(true);
  SetJumpDialogs(std::move(previous));
  EXPECT_EQ(asked, "/docs/this.equ") << "the dialog starts from the document's own name";
  EXPECT_EQ(Doc->UndoStack->At(0)->Action, uaJump);
  EXPECT_EQ(record.Modified, 1);

  CaretIn(*text, 6);
  EXPECT_EQ(Block->GetStatusText(), "/resolved/other.equ");
  Block->FollowJump(TLPoint{});
  EXPECT_EQ(View.Calls().back(), "OpenJump /docs/other.equ");
  CaretIn(*text, 1);
  EXPECT_EQ(Block->GetStatusText(), " ");
  const std::size_t calls = View.Calls().size();
  Block->FollowJump(TLPoint{});
  EXPECT_EQ(View.Calls().size(), calls) << "no jump at the caret, nothing to open";

  // Undone and redone with its text.
  EditUndo();
  CaretIn(*text, 6);
  EXPECT_EQ(Block->GetStatusText(), " ");
  EditRedo();
  CaretIn(*text, 6);
  EXPECT_EQ(Block->GetStatusText(), "/resolved/other.equ");

  // Cleared: the jump dialog on the selected text answers Remove.
  previous = SetJumpDialogs({{}, [](TFileNameObj&, const std::string&) { return TJumpAnswer::Remove; }});
  CaretIn(*text, 4);
  Play("CS-Right");
  Block->SetJump(false);
  SetJumpDialogs(std::move(previous));
  CaretIn(*text, 6);
  EXPECT_EQ(Block->GetStatusText(), " ");
  ASSERT_NE(LastAction(), nullptr);
  EXPECT_EQ(LastAction()->Action, uaJump);
  EditUndo();
  CaretIn(*text, 6);
  EXPECT_EQ(Block->GetStatusText(), "/resolved/other.equ");
}

// A point on a highlighted paragraph belongs to the selection only on its
// selected text; beside it, the caret's place in the paragraph tells
// before or after the selected text.
TEST_F(BlockCommandsTest, ContainsAndWhereIsFollowTheSelectedText) {
  TParagraphObj* text = AddText(0, "hello wide world");
  StartBlock();
  CaretIn(*text, 6);
  Play("CS-Right");
  ASSERT_EQ(Block->GetSelectedText(), "wide ");
  int32_t x = 0, y = 0;
  text->LocationOf(Surface, 8, x, y);
  EXPECT_TRUE(Block->Contains(x, y + 5));
  text->LocationOf(Surface, 2, x, y);
  EXPECT_FALSE(Block->Contains(x, y + 5));
  text->SetCaret(2);
  Caret.PlaceIn(text);
  EXPECT_EQ(Block->WhereIs(x, y + 5), TWhereIs::BeforeText);
  text->LocationOf(Surface, 14, x, y);
  text->SetCaret(14);
  Caret.PlaceIn(text);
  EXPECT_EQ(Block->WhereIs(x, y + 5), TWhereIs::AfterText);
  EXPECT_EQ(Block->WhereIs(x, y + 500), TWhereIs::Below);
}

// The selected text crosses the character set boundary whole: its
// characters are single bytes, so the shortening never splits one.
TEST_F(BlockCommandsTest, ALongSelectedTextOfAccentedCharactersStaysWhole) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>(i % 2 ? '\xE9' : '\x80');
  TParagraphObj* long1 = AddText(0, text.substr(0, 150));
  TParagraphObj* long2 = AddText(4 * TextLine, text.substr(150));
  StartBlock();
  long1->SetSelection(0, 150);
  long2->SetSelection(0, 150);
  SetRange(0, 1, 2);
  const std::string selected = Block->GetSelectedText();
  EXPECT_EQ(selected, text.substr(0, 200) + text.substr(255));
  const QString shown = FromWindows1252(selected);
  EXPECT_EQ(shown.size(), 245);
  EXPECT_EQ(shown.count(QChar(0x20AC)) + shown.count(QChar(0xE9)), 245);
}

// The centring commands need the alignment palette: without it they are
// refused.
TEST_F(BlockCommandsTest, CentringWithoutThePaletteIsRefused) {
  AddEquation(0, "x");
  StartBlock();
  SelectAll();
  const TBytes before = Shown();
  auto& align = static_cast<TAlignHighlightObj&>(*Block);
  align.CentreHorizontally();
  align.CentreVertically();
  EXPECT_EQ(Beeps.Count(), 2);
  EXPECT_TRUE(SameBytes(Shown(), before));
}

}  // namespace
}  // namespace tavlin::test
