// A whole open document: the display collection together with the
// window's surface, the undo and redo stacks, lazy pagination into soft
// page breaks, the page preview, and the editing steps that span several
// objects (a new line, a paste, a merge, undo and redo, placing the caret).
//
// What always holds:
// - soft page breaks exist only from pagination down to the next change
//   below them: every operation that may move what lies below a point first
//   removes the soft breaks from there downwards, so no undo record ever
//   names one; they are never copied;
// - one user action is one undo step: its first record carries the
//   action's code (the editing code pushes it) and the document's own
//   records after it uaFurther, so Undo and Redo each move exactly one
//   action, however many records it has;
// - the preview exists only while PreviewMode is 1 or 2;
// - the record is that of the display collection (stream ID 1718).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "document/display_collection.h"
#include "support/dc.h"

namespace tavlin {

class TCaretInfo;
class TCaretObj;
class TPageCollection;
class TPgPreviewCollection;
class TScroller;

// Preview modes: the normal view, and the two page-preview layouts.
inline constexpr uint8_t pmNormal = 0;

// Where CaretTo puts the caret.
enum class TCaretTarget {
  Click = 0,      // the nearest character to the point
  LineStart = 1,  // a keyboard move onto the line at y
  LineAbove = 2,  // the end of the line above
};

class TDocCollection : public TDisplayCollection {
public:
  // Create(defaults): an empty document, preview off.
  explicit TDocCollection(TDefaults* defaults = nullptr);
  ~TDocCollection() override;

  // Prepares a loaded or new document for its window: the surface, fresh
  // undo and redo stacks, every object laid out once on the grid with old
  // page breaks and format controls turned into soft breaks and page
  // setups. Linear in the size of the document.
  void Attach(TDC& dc);

  int32_t DocWidth();
  int32_t DocHeight();
  TStyleObj& StyleAt(int32_t x, int32_t y);
  int32_t TextStartAt(int32_t x, int32_t y);

  // The paragraph the caret went into, or none: then the caret stands at
  // the text start of the line, a default line high.
  TParagraphObj* CaretTo(int32_t x, int32_t y, TCaretTarget mode, TCaretObj& caret);
  // The Enter key: the new paragraph when the caret split paragraph, else
  // none (a line was opened above or below, the caret following).
  TParagraphObj* NewLine(TParagraphObj* paragraph, TCaretObj& caret);
  // Places clones of source's objects at (x, y): a paragraph there is cut
  // at the point, its head taking the first pasted paragraph and its tail
  // joining the last one. Returns the last object placed (the head when it
  // took in everything), none for an empty source.
  TDisplayObj* PasteAt(const TDisplayCollection& source, int32_t x, int32_t y);
  // Joins paragraph onto the previous one when they touch; paragraph then
  // names the previous one.
  void MergeWithPrevious(TParagraphObj*& paragraph);

  // One user action each; an empty stack raises
  // "TDocumentWin.EditUndoClick - Illegal undo".
  void Undo();
  void Redo();

  void SetPreviewMode(uint8_t mode);
  // Raises "Nil PreviewDoc in TDocCollection.GetPreviewDoc" outside
  // preview mode.
  TPgPreviewCollection& GetPreviewDoc();
  // Page n counted from 1 (the preview is made when missing); none out of
  // range or outside preview mode.
  TPageCollection* PageAt(int n);

  // In preview mode with option poPagePreview the pages, else the document
  // paginated down to the bottom of what is painted.
  void Paint(TDC& dc, const QRect& clientRect, const TScroller& scroller, uint16_t options);

  // The lines around the caret.
  std::unique_ptr<TCaretInfo> CaretInfo(const TCaretObj& caret, TParagraphObj* paragraph);

  // These first remove the soft breaks that may no longer be right.
  void ApplySection(int index, bool shift) override;
  void InsertObject(TDisplayObj* obj, int32_t shiftBy, uint8_t undoKind, TInsertMode mode) override;
  [[nodiscard]] std::unique_ptr<TDisplayObj> DeleteObject(TDisplayObj* obj, int32_t shiftBy, uint8_t undoKind,
                                                          TInsertMode mode) override;
  int32_t ShiftBelow(int32_t x, int32_t y, uint8_t undoKind, bool keep, int32_t amount) override;
  void ReplaceStyle(TStyleObj* oldStyle, TStyleObj* newStyle) override;
  // Also the preview rule above.
  void CheckInvariants() const override;

  TDC* Surface = nullptr;  // not owned
  std::function<void(TUndo&)> OnUndo;
  // Made when first asked for in preview mode; any change of the document
  // drops it, since its pages refer to the objects and breaks.
  std::unique_ptr<TPgPreviewCollection> Preview;
  uint8_t PreviewMode = pmNormal;

private:
  void MoveStep(TUndoStack* from, TUndoStack* to);
  TPgPreviewCollection& EnsurePreview();
  // Soft breaks from y down go, and with them the preview.
  void DropSoftBreaks(int32_t y);
  // Takes obj back into the document: held, when the caller owns it, else
  // a deletion record holds it and lets go.
  void Reinsert(TDisplayObj* obj, std::unique_ptr<TDisplayObj> held, uint8_t undoKind, TInsertMode mode);
};

}  // namespace tavlin
