// Which entries of the document menus (Edit, Search, Insert, View) are
// enabled and which are checked, worked out from what the active document
// window answers about its selection, its stacks and its display.
//
// This holds the rules alone; the frame applies the result to its menu
// entries. What always holds: in page preview nothing that edits is
// enabled, and a minimized window enables only Paste and the alignment
// palette.
#pragma once

#include <array>
#include <cstdint>

namespace tavlin {

// The document menus' entries, menu by menu in menu order.
enum class TDocMenuItem : uint8_t {
  EditUndoAlt,
  EditUndo,
  EditRedoAlt,
  EditRedo,
  EditCut,
  EditCopy,
  EditPaste,
  EditDelete,
  EditReplaceable,
  EditMatrix,
  EditAssertion,
  EditEngines,
  EditObject,
  EditPopupMenu,
  EditUses,
  EditJump,
  EditPageSetup,
  EditParaFmt,
  EditStyles,
  SearchFind,
  SearchReplace,
  SearchAgain,
  SearchSpellChk,
  SearchObjUpdate,
  StyleUpdateItem,
  InsertNewExpr,
  InsertMatrix,
  InsertJump,
  InsertNewObject,
  InsertSectionBrk,
  InsertPgBrk,
  ViewDetails,
  ViewAlignPlt,
  ViewPagePreview,
  ViewMarkers,
  ViewObjCompl,
};
inline constexpr int DocMenuItemCount = static_cast<int>(TDocMenuItem::ViewObjCompl) + 1;

// The entry's name ("EditUndoAlt", ...).
const char* DocMenuItemName(TDocMenuItem item);

// The document window's answers: its own state and the highlight's queries.
struct TDocMenuQueries {
  bool Minimized = false;
  bool PreviewOn = false;
  bool MarkersOn = false;
  bool DetailsShown = false;
  bool PaletteVisible = false;
  bool CanUndo = false;
  bool CanRedo = false;
  // The clipboard holds something the program can paste.
  bool CanPaste = false;
  // The find dialog remembers a search.
  bool HasFindHistory = false;
  bool EquationMode = false;
  bool CompletionShowing = false;
  // The highlight's queries of the same names.
  bool HasSelection = false;
  bool IsTextSelection = false;
  bool InRulePart = false;
  bool Replaceable = false;
  bool CanComplete = false;
  bool HasEquationSelected = false;
  bool CanEditEquation = false;
  bool HasJumpAtCaret = false;
  bool HasParagraphSelected = false;
  bool HasTextOrBlock = false;
  bool AtMatrix = false;
  bool IsBetweenObjects = false;
  bool AtPlaceholder = false;
  bool HasPlaceholder = false;
};

struct TDocMenuState {
  std::array<bool, DocMenuItemCount> Enabled{};
  std::array<bool, DocMenuItemCount> Checked{};

  bool IsEnabled(TDocMenuItem item) const { return Enabled[static_cast<int>(item)]; }
  bool IsChecked(TDocMenuItem item) const { return Checked[static_cast<int>(item)]; }
};

TDocMenuState DocMenuState(const TDocMenuQueries& queries);

}  // namespace tavlin
