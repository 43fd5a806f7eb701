/*
 * Tests a style sheet as the owner of its styles: adding, finding, copying, deleting and assigning
 * them while names, numbers and links stay consistent. A style has a number that identifies it and
 * a position that follows from its name, and the two are independent. Styles also point at one
 * another through NextStyle and the based-on link, so copying must bring the targets along and
 * deleting must redirect whoever pointed at the deleted style. Combo boxes and message boxes are
 * replaced by scripted ones, whose answers are set before the call that asks for them.
 */
#include "styles/style_list.h"

#include <gtest/gtest.h>

#include "harness/seams.h"
#include "styles_fixtures.h"

namespace tavlin::test {
namespace {

using StyleListTest = TStylesTest;

// Lists the names in the sheet's own order, so comparing the result checks the sorting as well.
std::vector<std::string> NamesOf(const TStyleList& sheet) {
  std::vector<std::string> names;
  for (int i = 0; i < sheet.GetCount(); ++i) names.push_back(sheet.At(i)->GetName());
  return names;
}

// Ownership goes to the sheet and the returned pointer is for looking only. The name can differ
// from the one asked for, as Add changes it when it is already taken.
TStyleObj* AddNamed(TStyleList& sheet, const std::string& name) {
  auto style = std::make_unique<TStyleObj>();
  style->SetName(name);
  return sheet.Add(std::move(style));
}

TEST_F(StyleListTest, AFreshSheetHoldsOnlyTheFixedStyles) {
  TStyleList sheet;
  EXPECT_EQ(sheet.GetCount(), 0);
  // The two fixed styles can be found by name and by number but are not counted. Their names match
  // in exact case only, so "_base" finds nothing.
  EXPECT_EQ(sheet.FindByName("_Base"), &sheet.BaseStyle());
  EXPECT_EQ(sheet.FindByName("_Control"), &sheet.ControlStyle());
  EXPECT_EQ(sheet.FindByName("_base"), nullptr);
  EXPECT_EQ(sheet.FindByName("Param"), nullptr);
  EXPECT_EQ(sheet.FindByNumber(30000), &sheet.BaseStyle());
  EXPECT_EQ(sheet.FindByNumber(30001), &sheet.ControlStyle());
  EXPECT_EQ(sheet.FindByNumber(0), nullptr);
  // An unknown number yields the base style here, where FindByNumber gives null.
  EXPECT_EQ(&sheet.StyleOrBase(17), &sheet.BaseStyle());
  EXPECT_EQ(sheet.BaseStyle().GetSize(), 12);
  EXPECT_EQ(sheet.ControlStyle().GetSize(), 9);
  EXPECT_EQ(sheet.ControlStyle().GetFace(), "Times New Roman");
  EXPECT_EQ(sheet.Modified, 0);
}

TEST_F(StyleListTest, AddNumbersNamesAndSortsWithoutRegardToCase) {
  TStyleList sheet;
  TScriptedCombo combo;
  AddNamed(sheet, "beta");
  auto unnamed = std::make_unique<TStyleObj>();
  TStyleObj* added = sheet.Add(std::move(unnamed));
  // A style without a name is called after its face and its number; beta took 0, so this one is 1.
  EXPECT_EQ(added->GetName(), "Times New Roman-1");
  auto alpha = std::make_unique<TStyleObj>();
  alpha->SetName("Alpha");
  added = sheet.Add(std::move(alpha), &combo);
  // Alpha has number 2 but stands first in the list: a number is given once on adding and does not
  // follow the sorting.
  EXPECT_EQ(added->Number, 2);
  EXPECT_EQ(NamesOf(sheet), (std::vector<std::string>{"Alpha", "beta", "Times New Roman-1"}));
  EXPECT_EQ(combo.Items, NamesOf(sheet));
  EXPECT_EQ(combo.SelectedText(), "Alpha");
  EXPECT_EQ(sheet.Modified, 1);
  EXPECT_EQ(sheet.FindByName("BETA"), sheet.At(1));
  EXPECT_EQ(sheet.IndexOfName("alpha"), 0);
}

TEST_F(StyleListTest, NamesDifferingOnlyInCaseAreOneNameEverywhere) {
  TScriptedMessages messages;
  TStyleList sheet;
  TStyleObj* text = AddNamed(sheet, "Text");
  TStyleObj* accented = AddNamed(sheet, "\xC9t\xE9");  // Windows-1252 "Été"
  // Number 5 belongs to no style, so "TEXT" clashes with the existing Text. Below, the number is
  // that of Text itself, which does not count as a clash.
  EXPECT_FALSE(sheet.NamesUnique(5, "TEXT"));
  EXPECT_EQ(messages.Only().Text, "Style names must be unique");
  EXPECT_EQ(messages.Only().Kind, TMsgKind::Error);
  EXPECT_TRUE(sheet.NamesUnique(text->Number, "text")) << "its own name, in any case";
  EXPECT_EQ(sheet.FindByName("\xE9T\xC9"), accented);

  // Add does not refuse a taken name. It keeps the spelling, appends " (2)" and leaves one
  // diagnostic, while the old style is still the one found as "Text".
  TStyleObj* clash = AddNamed(sheet, "tEXT");
  EXPECT_EQ(clash->GetName(), "tEXT (2)");
  EXPECT_EQ(sheet.FindByName("Text"), text);
  EXPECT_EQ(Diagnostics().size(), 1u);
}

TEST_F(StyleListTest, FreeNumberIsTheSmallestNumberNotInUse) {
  TScriptedMessages messages;
  TStyleList sheet;
  // The three styles get 0, 1 and 2. Deleting B frees 1, which D then takes; with 0 to 2 in use
  // again the next free number is 3.
  for (const char* name : {"A", "B", "C"}) AddNamed(sheet, name);
  TScriptedCombo combo;
  sheet.FillComboBox(combo, 1);
  messages.Answer(TMsgButton::Yes);
  EXPECT_NE(sheet.DeleteStyle(combo), nullptr);
  EXPECT_EQ(sheet.FreeNumber(), 1);
  EXPECT_EQ(AddNamed(sheet, "D")->Number, 1);
  EXPECT_EQ(sheet.FreeNumber(), 3);
}

// Pointers to members let one loop drive all five special styles: Get finds or makes the style and
// Number is the sheet's cached number for it.
struct TSpecialRow {
  const char* Name;
  TStyleObj& (TStyleList::*Get)();
  int16_t TStyleList::*Number;
  uint8_t Bits;
  const char* Face;
};

TEST_F(StyleListTest, SpecialStylesAreFoundByNumberOrNameOrMadeFromTheBaseStyle) {
  const TSpecialRow rows[] = {
      {"Param", &TStyleList::ParamStyle, &TStyleList::ParamNumber, fsItalic, "Times New Roman"},
      {"Symbols", &TStyleList::SymbolsStyle, &TStyleList::SymbolsNumber, 0, "Times New Roman"},
      {"Lines", &TStyleList::LinesStyle, &TStyleList::LinesNumber, 0, "Times New Roman"},
      {"Text", &TStyleList::TextStyle, &TStyleList::TextNumber, 0, "Times New Roman"},
      {"Orbeck Math", &TStyleList::MathStyle, &TStyleList::MathNumber, 0, "Orbeck Math"},
  };
  for (const TSpecialRow& row : rows) {
    SCOPED_TRACE(row.Name);
    TStyleList sheet;
    // Bold and 11 points mark the base style, so the checks can tell which properties the new
    // style takes from it.
    sheet.BaseStyle().SetStyle(fsBold);
    sheet.BaseStyle().SetSize(11);
    // Takes number 0, so the special style gets 1, which cannot be mistaken for a number that was
    // left at zero.
    AddNamed(sheet, "Other");
    EXPECT_EQ(sheet.*row.Number, -1);

    TStyleObj& made = (sheet.*row.Get)();
    EXPECT_EQ(made.GetName(), row.Name);
    EXPECT_EQ(made.Number, 1);
    EXPECT_EQ(sheet.*row.Number, 1);
    // Param adds italic to the base style's bold; the other four drop the bold and come out plain.
    EXPECT_EQ(made.GetStyle(), row.Bits == fsItalic ? fsBold | fsItalic : 0);
    EXPECT_EQ(made.GetFace(), row.Face);
    EXPECT_EQ(made.GetSize(), 11);
    EXPECT_EQ(made.NextStyle, &made);
    // The values are copied from the base style without a link to it, so later changes there do
    // not reach this style.
    EXPECT_EQ(made.ParaData.GetBasedOn(), nullptr);
    EXPECT_EQ(&(sheet.*row.Get)(), &made);
    EXPECT_EQ(sheet.GetCount(), 2);

    // A stale number falls back to the name, and the number is cached again.
    sheet.*row.Number = 99;
    EXPECT_EQ(&(sheet.*row.Get)(), &made);
    EXPECT_EQ(sheet.*row.Number, 1);
  }
}

TEST_F(StyleListTest, TheFirstSpecialStyleOfAFreshSheetIsNumberZero) {
  TStyleList sheet;
  TStyleObj& param = sheet.ParamStyle();
  // Zero is an ordinary number; a cached number that is not set reads -1.
  EXPECT_EQ(param.Number, 0);
  EXPECT_EQ(param.GetStyle(), fsItalic);
  EXPECT_EQ(sheet.FindByName("Param"), &param);
}

TEST_F(StyleListTest, FindByShortCutGivesTheFirstStyleWithTheKey) {
  TStyleList sheet;
  TStyleObj* a = AddNamed(sheet, "A");
  TStyleObj* b = AddNamed(sheet, "B");
  // The whole value has to match, so 'B' alone does not find this style. A has no shortcut and
  // holds 0, which is why looking for 0 must be ruled out rather than answered with A.
  b->ShortCut = 0x4000 | 'B';
  EXPECT_EQ(sheet.FindByShortCut(0x4000 | 'B'), b);
  EXPECT_EQ(sheet.FindByShortCut('B'), nullptr);
  EXPECT_EQ(sheet.FindByShortCut(0), nullptr) << "no shortcut is not a key";
  EXPECT_EQ(a->ShortCut, 0);
}

TEST_F(StyleListTest, AddCopyBringsTheNextAndBasedOnStylesAlong) {
  TStyleList from;
  TStyleObj* heading = AddNamed(from, "Heading");
  TStyleObj* body = AddNamed(from, "Body");
  TStyleObj* quote = AddNamed(from, "Quote");
  // The next styles form a ring: Heading to Body to Quote and back. Copying Heading as Title
  // brings Body and Quote and then Heading under its own name, so the ring closes on that copy and
  // not on Title, which makes four styles.
  heading->NextStyle = body;
  body->NextStyle = quote;
  quote->NextStyle = heading;
  body->ParaData.SetBasedOn(quote);
  quote->ParaData.SetLeftIndent(720);

  TStyleList to;
  TStyleObj* copy = to.AddCopy("Title", *heading);
  EXPECT_EQ(NamesOf(to), (std::vector<std::string>{"Body", "Heading", "Quote", "Title"}));
  TStyleObj* toBody = to.FindByName("Body");
  TStyleObj* toQuote = to.FindByName("Quote");
  EXPECT_EQ(copy->NextStyle, toBody);
  EXPECT_EQ(toBody->NextStyle, toQuote);
  EXPECT_EQ(toQuote->NextStyle, to.FindByName("Heading"));
  EXPECT_EQ(toBody->ParaData.GetBasedOn(), toQuote);
  EXPECT_EQ(toBody->ParaData.GetLeftIndent(), 720);
  // Looks for links that still lead into the old sheet. A next style must be one of the sheet's
  // own, while a based-on style may also be absent.
  for (int i = 0; i < to.GetCount(); ++i) {
    const TStyleObj* style = to.At(i);
    EXPECT_GE(to.IndexOf(style->NextStyle), 0) << style->GetName();
    const TStyleObj* based = style->ParaData.GetBasedOn();
    EXPECT_TRUE(based == nullptr || to.IndexOf(based) >= 0) << style->GetName();
  }
  TStyleObj* self = to.AddCopy("Self", to.BaseStyle());
  EXPECT_EQ(self->NextStyle, self);
}

TEST_F(StyleListTest, ANameCopiedWithItsFortyCharacterLimit) {
  TStyleList sheet;
  // 45 characters are cut to the first 40.
  EXPECT_EQ(sheet.AddCopy(std::string(45, 'n'), sheet.BaseStyle())->GetName(), std::string(40, 'n'));
}

// Starts with a chain in which Leaf is based on Middle and Middle on Base. Middle is selected for
// deletion and is used in as many ways as possible: as based-on style, as next style, and as the
// cached Param and Text style.
class DeleteStyleTest : public TStylesTest {
protected:
  void SetUp() override {
    TStylesTest::SetUp();
    // Created here and not in the constructor, so that the base class's SetUp has already run.
    sheetOwner = std::make_unique<TStyleList>();
    base = AddNamed(sheet(), "Base");
    base->ParaData.SetLeftIndent(360);
    middle = AddNamed(sheet(), "Middle");
    middle->ParaData.SetBasedOn(base);
    middle->ParaData.SetSpaceAfter(120);
    leaf = AddNamed(sheet(), "Leaf");
    leaf->ParaData.SetBasedOn(middle);
    leaf->NextStyle = middle;
    sheet().ParamNumber = middle->Number;
    sheet().TextNumber = middle->Number;
    sheet().LinesNumber = leaf->Number;
    sheet().FillComboBox(combo, -1);
    combo.Select("Middle");
    // Adding the styles marked the sheet as modified; cleared so that a test sees the effect of
    // the deletion alone.
    sheet().Modified = 0;
  }

  TScriptedMessages messages;
  std::unique_ptr<TStyleList> sheetOwner;
  TStyleList& sheet() { return *sheetOwner; }
  TScriptedCombo combo;
  // These point into the sheet, which owns the styles; after a deletion, middle belongs to whoever
  // holds the returned pointer.
  TStyleObj* base;
  TStyleObj* middle;
  TStyleObj* leaf;
};

TEST_F(DeleteStyleTest, AStyleInUseIsRefused) {
  // The use count is checked before the question: the refusal is the one message shown.
  middle->UseCount = 3;
  EXPECT_EQ(sheet().DeleteStyle(combo), nullptr);
  EXPECT_EQ(messages.Only().Text, "Can't delete style Middle, is used by 3 object(s)");
  EXPECT_EQ(messages.Only().Kind, TMsgKind::Error);
  EXPECT_EQ(sheet().GetCount(), 3);
}

TEST_F(DeleteStyleTest, CancelKeepsTheStyle) {
  messages.Answer(TMsgButton::Cancel);
  EXPECT_EQ(sheet().DeleteStyle(combo), nullptr);
  EXPECT_EQ(messages.Only().Text, "Delete Middle, are you sure?");
  EXPECT_EQ(messages.Only().Kind, TMsgKind::Confirmation);
  EXPECT_EQ(messages.Only().Buttons, TMsgButtons(TMsgButton::Yes) | TMsgButton::Cancel);
  EXPECT_EQ(sheet().GetCount(), 3);
  EXPECT_EQ(sheet().Modified, 0);
}

TEST_F(DeleteStyleTest, YesRemovesTheStyleAndRepointsTheOthers) {
  messages.Answer(TMsgButton::Yes);
  // The caller receives the deleted style and keeps it alive here, so the links can be checked
  // first and the style destroyed afterwards.
  std::unique_ptr<TStyleObj> removed = sheet().DeleteStyle(combo);
  ASSERT_EQ(removed.get(), middle);
  EXPECT_EQ(NamesOf(sheet()), (std::vector<std::string>{"Base", "Leaf"}));
  EXPECT_EQ(combo.Items, NamesOf(sheet()));
  EXPECT_EQ(combo.Selected, 0);
  EXPECT_EQ(sheet().Modified, 1);
  // Both cached numbers that meant Middle are cleared, while the one for Leaf is left alone.
  EXPECT_EQ(sheet().ParamNumber, -1);
  EXPECT_EQ(sheet().TextNumber, -1);
  EXPECT_EQ(sheet().LinesNumber, leaf->Number);

  // The leaf takes the deleted style's own based-on style and keeps its look.
  EXPECT_EQ(leaf->ParaData.GetBasedOn(), base);
  // 360 now comes straight from Base. The 120 was Middle's own and Base does not supply it, so
  // Leaf has to hold it itself from now on.
  EXPECT_EQ(leaf->ParaData.GetLeftIndent(), 360);
  EXPECT_EQ(leaf->ParaData.GetSpaceAfter(), 120);
  base->ParaData.SetLeftIndent(100);
  EXPECT_EQ(leaf->ParaData.GetLeftIndent(), 100) << "still inherited";
  // The next style was Middle; a style whose next style is gone is followed by itself.
  EXPECT_EQ(leaf->NextStyle, leaf);
  // Destroying the style now shows that Leaf no longer reads anything from it.
  removed.reset();
  EXPECT_EQ(leaf->ParaData.GetSpaceAfter(), 120);
}

TEST_F(DeleteStyleTest, NothingSelectedDeletesNothing) {
  // Without a selection there is nothing to ask about, so no message appears either.
  combo.SelectIndex(-1);
  EXPECT_EQ(sheet().DeleteStyle(combo), nullptr);
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(StyleListTest, AssignMakesADeepCopyWhoseLinksStayInside) {
  // Held by pointer so that it can be destroyed before the checks; a link left pointing into it
  // would then be found out.
  auto source = std::make_unique<TStyleList>();
  TStyleObj* body = AddNamed(*source, "Body");
  TStyleObj* note = AddNamed(*source, "Note");
  body->ParaData.SetBasedOn(&source->BaseStyle());
  source->BaseStyle().ParaData.SetFirstIndent(200);
  note->ParaData.SetBasedOn(body);
  note->NextStyle = body;
  note->ParaData.SetRightIndent(50);
  source->ParamNumber = note->Number;
  // No style has number 7; the cached numbers are copied as they are, without being looked up.
  source->MathNumber = 7;
  source->BaseStyle().SetSize(14);

  TStyleList copy;
  // Assign replaces the contents and does not merge them, so this style must be missing
  // afterwards.
  AddNamed(copy, "Gone");
  copy.Assign(*source);
  source.reset();

  EXPECT_EQ(NamesOf(copy), (std::vector<std::string>{"Body", "Note"}));
  TStyleObj* copiedBody = copy.FindByName("Body");
  TStyleObj* copiedNote = copy.FindByName("Note");
  EXPECT_EQ(copiedBody->ParaData.GetBasedOn(), &copy.BaseStyle());
  EXPECT_EQ(copiedNote->ParaData.GetBasedOn(), copiedBody);
  EXPECT_EQ(copiedNote->NextStyle, copiedBody);
  EXPECT_EQ(copiedBody->NextStyle, copiedBody);
  // The 200 is found through Note, Body and the copy's own base style, which shows the whole chain
  // was rebuilt inside the copy.
  EXPECT_EQ(copiedNote->ParaData.GetFirstIndent(), 200);
  EXPECT_EQ(copiedNote->ParaData.GetRightIndent(), 50);
  EXPECT_EQ(copy.BaseStyle().GetSize(), 14);
  EXPECT_EQ(copy.BaseStyle().GetName(), "_Base");
  EXPECT_EQ(copy.ParamNumber, copiedNote->Number);
  EXPECT_EQ(copy.MathNumber, 7);
  EXPECT_EQ(copy.Modified, 1);
}

TEST_F(StyleListTest, ResortRestoresNameOrderAfterRenaming) {
  TStyleList sheet;
  TStyleObj* a = AddNamed(sheet, "A");
  AddNamed(sheet, "B");
  // The style is renamed directly, without the sheet taking part, so the order has to be restored
  // by calling Resort.
  a->SetName("C");
  sheet.Resort();
  EXPECT_EQ(NamesOf(sheet), (std::vector<std::string>{"B", "C"}));
}

TEST_F(StyleListTest, CompareStyleNamesFoldsAsciiAndWindows1252Letters) {
  EXPECT_EQ(CompareStyleNames("Text", "tEXT"), 0);
  // The first three pairs lie 0x10 apart, but 9F pairs with FF, so no single offset covers them.
  EXPECT_EQ(CompareStyleNames("\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF"), 0);
  // These two lie 0x20 apart, just like the upper and lower case letters around them, and must be
  // left out of the folding.
  EXPECT_NE(CompareStyleNames("\xD7", "\xF7"), 0) << "multiplication and division signs are not letters";
  // Case is ignored before the order is decided, so c against D settles it; a name that is the
  // beginning of another comes first.
  EXPECT_LT(CompareStyleNames("abc", "ABD"), 0);
  EXPECT_LT(CompareStyleNames("ab", "abc"), 0);
  EXPECT_GT(CompareStyleNames("b", "A"), 0);
}

}  // namespace
}  // namespace tavlin::test
