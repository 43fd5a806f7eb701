/*
 * Turns one snapshot of the document window's answers into an enabled flag and a checked flag for
 * the menu entries. DocMenuState first reduces the minimized and preview answers to two
 * conditions, then combines them with the selection, history and mode answers. Both result arrays
 * are indexed by the enum value, as is the name table, so all three depend on the order of
 * TDocMenuItem. Nothing is kept between calls.
 */
#include "shell/doc_menu_state.h"

namespace tavlin {

const char* DocMenuItemName(TDocMenuItem item) {
  // The names must stand in enum order, since the item's value is the index. An enumerator added
  // before ViewObjCompl without a name here would leave a null pointer at the end.
  static constexpr std::array<const char*, DocMenuItemCount> Names = {
      "EditUndoAlt",     "EditUndo",      "EditRedoAlt",     "EditRedo",        "EditCut",         "EditCopy",
      "EditPaste",       "EditDelete",    "EditReplaceable", "EditMatrix",      "EditAssertion",   "EditEngines",
      "EditObject",      "EditPopupMenu", "EditUses",        "EditJump",        "EditPageSetup",   "EditParaFmt",
      "EditStyles",      "SearchFind",    "SearchReplace",   "SearchAgain",     "SearchSpellChk",  "SearchObjUpdate",
      "StyleUpdateItem", "InsertNewExpr", "InsertMatrix",    "InsertJump",      "InsertNewObject", "InsertSectionBrk",
      "InsertPgBrk",     "ViewDetails",   "ViewAlignPlt",    "ViewPagePreview", "ViewMarkers",     "ViewObjCompl",
  };
  return Names[static_cast<std::size_t>(item)];
}

TDocMenuState DocMenuState(const TDocMenuQueries& q) {
  // Both arrays start all false, so an entry with no check call below is unchecked.
  TDocMenuState state;
  const bool shown = !q.Minimized;
  // With CanUndo true, a minimized window or an open preview still leaves EditUndo disabled
  // through this condition.
  const bool editable = !q.PreviewOn && shown;
  auto enable = [&state](TDocMenuItem item, bool on) { state.Enabled[static_cast<int>(item)] = on; };
  auto check = [&state](TDocMenuItem item, bool on) { state.Checked[static_cast<int>(item)] = on; };
  using I = TDocMenuItem;

  enable(I::EditUndoAlt, q.CanUndo && editable);
  enable(I::EditUndo, q.CanUndo && editable);
  enable(I::EditRedoAlt, q.CanRedo && editable);
  enable(I::EditRedo, q.CanRedo && editable);
  for (I item : {I::EditCut, I::EditCopy, I::EditDelete}) enable(item, q.HasSelection && shown);
  // Pasting into a minimized window is allowed; into the preview it is not.
  enable(I::EditPaste, q.CanPaste && q.IsTextSelection && !q.PreviewOn);
  enable(I::EditReplaceable, q.InRulePart && shown);
  // The check mark does not depend on the enabled flag: outside a rule part the entry can be
  // disabled and still checked.
  check(I::EditReplaceable, q.Replaceable);
  enable(I::EditMatrix, q.AtMatrix && shown);
  enable(I::EditAssertion, q.HasEquationSelected && shown);
  for (I item : {I::EditEngines, I::EditPopupMenu, I::EditUses}) enable(item, shown);
  enable(I::EditObject, q.CanEditEquation && shown);
  // Clearing a jump is an edit, so the preview allows it no more than
  // setting one.
  enable(I::EditJump, (q.HasJumpAtCaret || q.HasParagraphSelected) && editable);
  enable(I::EditParaFmt, q.HasTextOrBlock && editable);
  for (I item : {I::EditPageSetup, I::EditStyles, I::StyleUpdateItem, I::InsertSectionBrk, I::InsertPgBrk,
                 I::SearchFind, I::SearchReplace, I::SearchSpellChk})
    enable(item, editable);
  enable(I::SearchAgain, q.HasFindHistory && editable);
  enable(I::SearchObjUpdate, q.EquationMode && editable);
  enable(I::InsertNewExpr, q.IsBetweenObjects && editable);
  enable(I::InsertJump, q.HasParagraphSelected && editable);
  enable(I::InsertNewObject, q.AtPlaceholder && editable);
  enable(I::InsertMatrix, q.HasPlaceholder && shown);
  enable(I::ViewObjCompl, q.CanComplete && shown);
  check(I::ViewObjCompl, q.CompletionShowing);
  enable(I::ViewMarkers, shown);
  check(I::ViewMarkers, q.MarkersOn);
  enable(I::ViewDetails, shown);
  check(I::ViewDetails, q.DetailsShown);
  enable(I::ViewPagePreview, shown);
  check(I::ViewPagePreview, q.PreviewOn);
  // The one entry that is enabled without any condition.
  enable(I::ViewAlignPlt, true);
  check(I::ViewAlignPlt, q.PaletteVisible);
  return state;
}

}  // namespace tavlin
