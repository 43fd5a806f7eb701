// The document menus' enabled and checked states in the states a document
// window goes through.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/doc_menu_state.h"

namespace tavlin {
namespace {

using I = TDocMenuItem;

// Entries that need nothing of the selection and are enabled while the
// document can be edited.
const std::vector<I> EditableAlways = {I::EditEngines,    I::EditPopupMenu,    I::EditUses,    I::EditPageSetup,
                                       I::EditStyles,     I::StyleUpdateItem,  I::SearchFind,  I::SearchReplace,
                                       I::SearchSpellChk, I::InsertSectionBrk, I::InsertPgBrk, I::ViewDetails,
                                       I::ViewAlignPlt,   I::ViewPagePreview,  I::ViewMarkers};

// One state of the document window with the full answer expected for it. Enabled and Checked are
// complete lists: an entry missing from one of them is asserted to be disabled or unchecked, not
// skipped. What labels the failure messages.
struct TStateCase {
  const char* What;
  TDocMenuQueries Queries;
  std::vector<I> Enabled;
  std::vector<I> Checked;
};

// Takes items by value, so appending leaves the shared EditableAlways untouched for the next case.
// Order and repeats in the result don't matter, because the test turns each list into a set.
std::vector<I> With(std::vector<I> items, const std::vector<I>& more) {
  items.insert(items.end(), more.begin(), more.end());
  return items;
}

// Each block starts from a fresh TDocMenuQueries, so a flag it doesn't name keeps its default and
// can't leak in from the case before.
std::vector<TStateCase> StateCases() {
  std::vector<TStateCase> cases;
  {
    TDocMenuQueries q;  // the caret in a paragraph, an edit behind it
    // CanUndo enables both undo entries, CanPaste and IsTextSelection together enable EditPaste,
    // and HasTextOrBlock enables EditParaFmt.
    q.CanUndo = q.CanPaste = q.IsTextSelection = q.HasTextOrBlock = true;
    cases.push_back({"caret in a paragraph",
                     q,
                     With(EditableAlways, {I::EditUndo, I::EditUndoAlt, I::EditPaste, I::EditParaFmt}),
                     {}});
  }
  {
    TDocMenuQueries q;  // the caret between two objects, a jump at it
    q.IsBetweenObjects = q.HasJumpAtCaret = q.IsTextSelection = true;
    // MarkersOn, DetailsShown and PaletteVisible change only the checks here, as their entries are
    // already in EditableAlways. HasFindHistory is what adds SearchAgain. CanPaste is left unset,
    // so the text selection alone brings no EditPaste.
    q.HasFindHistory = q.MarkersOn = q.DetailsShown = q.PaletteVisible = true;
    cases.push_back({"caret between objects",
                     q,
                     With(EditableAlways, {I::InsertNewExpr, I::EditJump, I::SearchAgain}),
                     {I::ViewMarkers, I::ViewDetails, I::ViewAlignPlt}});
  }
  {
    TDocMenuQueries q;  // text selected, an undone edit to redo
    // HasParagraphSelected accounts for both jump entries: HasJumpAtCaret is unset, so EditJump is
    // enabled by the selection alone. HasSelection brings cut, copy and delete.
    q.HasSelection = q.IsTextSelection = q.HasParagraphSelected = q.HasTextOrBlock = true;
    q.CanPaste = q.CanRedo = true;
    cases.push_back({"text selection",
                     q,
                     With(EditableAlways, {I::EditCut, I::EditCopy, I::EditDelete, I::EditPaste, I::EditRedo,
                                           I::EditRedoAlt, I::EditJump, I::InsertJump, I::EditParaFmt}),
                     {}});
  }
  {
    TDocMenuQueries q;  // editing an equation at a placeholder of a rule
    q.EquationMode = q.HasSelection = q.HasEquationSelected = q.CanEditEquation = true;
    // Enabled and checked come from different flags: InRulePart enables EditReplaceable and
    // Replaceable checks it, while CanComplete enables ViewObjCompl and CompletionShowing checks
    // it.
    q.CanComplete = q.CompletionShowing = q.InRulePart = q.Replaceable = true;
    // CanPaste is set but IsTextSelection is not, so EditPaste must be absent from the expected
    // list. AtPlaceholder goes with InsertNewObject, HasPlaceholder with InsertMatrix.
    q.AtPlaceholder = q.HasPlaceholder = q.AtMatrix = q.CanPaste = true;
    cases.push_back({"equation mode",
                     q,
                     With(EditableAlways,
                          {I::EditCut, I::EditCopy, I::EditDelete, I::EditReplaceable, I::EditMatrix, I::EditAssertion,
                           I::EditObject, I::SearchObjUpdate, I::InsertNewObject, I::InsertMatrix, I::ViewObjCompl}),
                     {I::EditReplaceable, I::ViewObjCompl}});
  }
  {
    TDocMenuQueries q;  // page preview: the caret only, but stacks and clipboard full
    // The flags set here would enable undo, redo, paste, the jump, paragraph format, repeat search
    // and a new expression in an editable window, and PreviewOn has to override them all. The
    // expected list is written out instead of using With, because preview also turns off eight of
    // the fifteen EditableAlways entries, such as EditPageSetup and SearchFind.
    q.PreviewOn = q.CanUndo = q.CanRedo = q.CanPaste = q.IsTextSelection = true;
    q.HasJumpAtCaret = q.HasTextOrBlock = q.HasFindHistory = q.IsBetweenObjects = true;
    cases.push_back({"page preview",
                     q,
                     {I::EditEngines, I::EditPopupMenu, I::EditUses, I::ViewDetails, I::ViewAlignPlt,
                      I::ViewPagePreview, I::ViewMarkers},
                     {I::ViewPagePreview}});
  }
  {
    TDocMenuQueries q;  // minimized with every query answered yes
    // Minimized overrides the selection and equation flags set below it and even the entries of
    // EditableAlways. Two entries remain: ViewAlignPlt, and EditPaste, which still has its
    // CanPaste and IsTextSelection. The flags behind the checks, such as MarkersOn and
    // PaletteVisible, stay unset, in keeping with the empty checked list.
    q.Minimized = true;
    q.CanUndo = q.CanRedo = q.CanPaste = q.HasFindHistory = q.EquationMode = true;
    q.HasSelection = q.IsTextSelection = q.InRulePart = q.CanComplete = q.HasEquationSelected = true;
    q.CanEditEquation = q.HasJumpAtCaret = q.HasParagraphSelected = q.HasTextOrBlock = q.AtMatrix = true;
    q.IsBetweenObjects = q.AtPlaceholder = q.HasPlaceholder = true;
    cases.push_back({"minimized", q, {I::EditPaste, I::ViewAlignPlt}, {}});
  }
  return cases;
}

// Goes through every entry number below DocMenuItemCount rather than just the listed ones, so an
// entry that is wrongly on fails as surely as one wrongly off. A newly added menu entry is
// therefore expected to be disabled and unchecked in each case until it is put in the lists.
TEST(DocMenuState, EachStateEnablesAndChecksExactlyItsEntries) {
  for (const TStateCase& c : StateCases()) {
    const TDocMenuState state = DocMenuState(c.Queries);
    const std::set<I> enabled(c.Enabled.begin(), c.Enabled.end());
    const std::set<I> checked(c.Checked.begin(), c.Checked.end());
    // The cast relies on the enumerators running from 0 without gaps up to DocMenuItemCount.
    for (int i = 0; i < DocMenuItemCount; ++i) {
      const auto item = static_cast<I>(i);
      EXPECT_EQ(state.IsEnabled(item), enabled.contains(item)) << c.What << ": " << DocMenuItemName(item);
      EXPECT_EQ(state.IsChecked(item), checked.contains(item)) << c.What << ": " << DocMenuItemName(item);
    }
  }
}

// Each condition on its own: the entry follows it, and nothing else turns
// it on.
TEST(DocMenuState, EachEntryNeedsEveryPartOfItsCondition) {
  // Set turns on just the flags that Item needs. A plain function pointer is enough because the
  // lambdas capture nothing.
  struct TCase {
    I Item;
    void (*Set)(TDocMenuQueries&);
  };
  // EditJump has two rows because either of its flags is enough alone, whereas EditPaste needs
  // both of its flags and so sets them in one row.
  const std::vector<TCase> cases = {
      {I::EditUndo, [](TDocMenuQueries& q) { q.CanUndo = true; }},
      {I::EditRedoAlt, [](TDocMenuQueries& q) { q.CanRedo = true; }},
      {I::EditCopy, [](TDocMenuQueries& q) { q.HasSelection = true; }},
      {I::EditPaste, [](TDocMenuQueries& q) { q.CanPaste = q.IsTextSelection = true; }},
      {I::EditReplaceable, [](TDocMenuQueries& q) { q.InRulePart = true; }},
      {I::EditMatrix, [](TDocMenuQueries& q) { q.AtMatrix = true; }},
      {I::EditAssertion, [](TDocMenuQueries& q) { q.HasEquationSelected = true; }},
      {I::EditObject, [](TDocMenuQueries& q) { q.CanEditEquation = true; }},
      {I::EditJump, [](TDocMenuQueries& q) { q.HasJumpAtCaret = true; }},
      {I::EditJump, [](TDocMenuQueries& q) { q.HasParagraphSelected = true; }},
      {I::EditParaFmt, [](TDocMenuQueries& q) { q.HasTextOrBlock = true; }},
      {I::SearchAgain, [](TDocMenuQueries& q) { q.HasFindHistory = true; }},
      {I::SearchObjUpdate, [](TDocMenuQueries& q) { q.EquationMode = true; }},
      {I::InsertNewExpr, [](TDocMenuQueries& q) { q.IsBetweenObjects = true; }},
      {I::InsertJump, [](TDocMenuQueries& q) { q.HasParagraphSelected = true; }},
      {I::InsertNewObject, [](TDocMenuQueries& q) { q.AtPlaceholder = true; }},
      {I::InsertMatrix, [](TDocMenuQueries& q) { q.HasPlaceholder = true; }},
      {I::ViewObjCompl, [](TDocMenuQueries& q) { q.CanComplete = true; }},
  };
  for (const TCase& c : cases) {
    TDocMenuQueries q;
    // With default queries the entry must be off; otherwise the check after Set would prove
    // nothing about the condition.
    EXPECT_FALSE(DocMenuState(q).IsEnabled(c.Item)) << DocMenuItemName(c.Item) << " without its condition";
    c.Set(q);
    EXPECT_TRUE(DocMenuState(q).IsEnabled(c.Item)) << DocMenuItemName(c.Item);
    // The condition stays set and only Minimized is added, so an entry that goes off now does so
    // because of the minimized window. EditPaste is the one row expected to stay on.
    q.Minimized = true;
    EXPECT_EQ(DocMenuState(q).IsEnabled(c.Item), c.Item == I::EditPaste) << DocMenuItemName(c.Item) << " minimized";
  }
  // The other half of the paste condition: CanPaste without IsTextSelection must not be enough.
  TDocMenuQueries paste;
  paste.CanPaste = true;
  EXPECT_FALSE(DocMenuState(paste).IsEnabled(I::EditPaste)) << "an equation selection takes no paste";
}

}  // namespace
}  // namespace tavlin
