// The body of a document: every paragraph, equation, rule, page setup and
// break in one list in reading order, standing at absolute positions on a
// line grid, with the page setup in force applied to every object.
//
// What always holds:
// - the objects are in the order of TPosCollection; every operation that
//   moves objects puts them back in order before it returns;
// - `Bottom` is the largest bottom edge (GetY(TAnchor::BottomLeft)) of all objects, 0 when
//   there are none, after every insertion, deletion and shift;
// - the collection owns its objects. DeleteObject only detaches: the
//   deletion record it pushes holds the object while it is out of the
//   document, else the caller gets it; when an object enters again, the
//   record that held it lets go (undo_records.h);
// - the line grid and page geometry never divide by a line height or a
//   printable height below 1: a style whose leading is 0 or negative (a
//   damaged file, pasted RTF) falls back to the leading of its font size,
//   and margins that leave no printable area to the default margins;
// - objects below an edit move by one shift (linear in what moves), and
//   position lookups are binary searches; the page setups and breaks are
//   indexed apart, so section lookups do not walk the document.
// The callbacks are the window's; unset, layout changes do not propagate
// (OnLayout answers 0) and nothing is repainted.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "document/pos_collection.h"
#include "document/undo_records.h"
#include "text/paragraph.h"

namespace tavlin {

class TBreakObj;
class TSoftPageBrkObj;
class TDefaults;
class TExportStream;
class TMarginCtrlObj;
class TMathObj;
class TPageSetupObj;
class TParagraphObj;
class TStyleList;
class TStyleObj;
class TUndoStack;
struct THTMLEquData;

// OnLayout kinds: Layout lays the object out, the others invalidate it
// (which lays it out); after Shift and Layout a paragraph that changed
// height moves what follows.
enum class TLayoutKind { Invalidate = 0, Shift = 1, Layout = 2 };

// The most empty paragraphs or lines that the writers put for one gap
// between objects (a damaged position must not make an endless output).
inline constexpr int32_t MaxEmptyLines = 1000;

struct TTabInfo {
  int32_t TabSpacing;
  int32_t LeftMargin;
};

class TDisplayCollection : public TPosCollection, public TUndoTarget {
public:
  using TLayoutFn = std::function<int32_t(TDisplayObj& obj, TLayoutKind kind)>;

  explicit TDisplayCollection(TDefaults* defaults = nullptr);
  ~TDisplayCollection() override;

  // The TPosCollection record. From version 1050 the style sheet must be
  // current (read just before); Defaults stays for the owner to set. Older
  // files carry the page setup after the collection, and the collection
  // then makes defaults of its own around it (OwnDefaults).
  void Load(TObjectStream& stream) override;

  using TPosCollection::Add;
  // Keeps the index of page setups and breaks, and Bottom.
  TObject* Delete(int index) override;

  // ---- Virtual operations, in slot order
  // GetY(TAnchor::TopLeft) of the first object; 0 when empty.
  virtual int32_t TopY() const;
  // The widest page of the defaults and of every section.
  virtual int32_t MaxPageWidth() const;
  // The objects from index to the next page setup take the controls of
  // the page setup in force there, are put back in order and relaid out
  // (kind Shift when shift, else Invalidate; undo kind uaFurther).
  virtual void ApplySection(int index, bool shift);
  // Takes obj in (the collection owns it afterwards): shifts what lies
  // below by shiftBy, records an insertion under undoKind, applies the
  // page setups for modes other than TInsertMode::Plain and snaps what follows.
  virtual void InsertObject(TDisplayObj* obj, int32_t shiftBy, uint8_t undoKind, TInsertMode mode);
  // Detaches obj, recording the deletion under undoKind (modes other than
  // TInsertMode::Plain); the deletion record holds it, else it is returned. A page
  // setup gives its section to the previous one. Raises
  // "TDisplayCollection.DeleteObject - object not in document" when obj
  // is not here, changing nothing.
  [[nodiscard]] virtual std::unique_ptr<TDisplayObj> DeleteObject(TDisplayObj* obj, int32_t shiftBy, uint8_t undoKind,
                                                                  TInsertMode mode);
  // Called after each object that PlaceBetween placed (fromSource: a clone
  // of a pasted object, else the tail).
  virtual void Placed(TDisplayObj& obj, bool fromSource) {}
  // Moves what lies at or after (x, y) down by amount, then snaps the next
  // paragraph, page setup or hard page break to the grid (keep: it may
  // move up to its grid line, else it goes down to the next one). Returns
  // the total shift of that object (amount when there is none).
  virtual int32_t ShiftBelow(int32_t x, int32_t y, uint8_t undoKind, bool keep, int32_t amount);
  // Every object that changes over from oldStyle is relaid out.
  virtual void ReplaceStyle(TStyleObj* oldStyle, TStyleObj* newStyle);

  // An object made here, taken in as by InsertObject; returns it.
  TDisplayObj* InsertNew(std::unique_ptr<TDisplayObj> obj, int32_t shiftBy, uint8_t undoKind, TInsertMode mode);

  // ---- Queries by position (document coordinates)
  TParagraphObj* ParagraphAt(int32_t x, int32_t y);
  TDisplayObj* ObjectAt(int32_t x, int32_t y);
  int IndexAt(int32_t x, int32_t y);
  // The last object of exactly that class whose top is above y; for page
  // setups the defaults' one when there is none.
  TDisplayObj* LastBefore(const std::type_info& type, int32_t x, int32_t y);
  TDisplayObj* PrevOfClass(const std::type_info& type, const TDisplayObj* obj);
  // After the defaults' page setup: from the start.
  TDisplayObj* NextOfClass(const std::type_info& type, const TDisplayObj* obj);
  // The last page setup whose top is at or above y, else the defaults'.
  TPageSetupObj& PageSetupAt(int32_t x, int32_t y);
  // The page setup governing the object at index (the last one before it
  // in order), else the defaults'.
  TPageSetupObj& SectionAt(int index);
  int32_t LeftMarginAt(int32_t x, int32_t y);
  int32_t ColumnRightAt(int32_t x, int32_t y);
  TTabInfo TabInfoAt(int32_t x, int32_t y);

  // ---- The line grid
  // The leading of the default style in logical units; at least 1.
  int32_t DefaultLineHeight();
  int32_t LineHeightAt(int32_t x, int32_t y);
  // The grid line at or above y below the last block of text that ends
  // at or above y.
  int32_t GridY(int32_t x, int32_t y);
  int32_t LineY(int32_t x, int32_t y, TWhichLine which);
  int32_t LineAbove(int32_t x, int32_t y) { return LineY(x, y, TWhichLine::Above); }
  int32_t LineBelow(int32_t x, int32_t y) { return LineY(x, y, TWhichLine::Below); }

  // ---- Pages
  int PageNumberAt(int32_t y);
  int PageCount() { return PageNumberAt(Bottom); }
  // The margins that page geometry at y uses: those of the page setup in
  // force, or the default margins (same orientation) when those leave no
  // printable area.
  const TMarginCtrlObj& PageMarginsAt(int32_t y);
  int32_t PageHeightAt(int32_t y);
  int32_t PageWidthAt(int32_t y);
  // Always at least 1.
  int32_t PrintableHeightAt(int32_t y);
  double InchesOnPage(int32_t y);

  // ---- Pagination: soft page breaks made lazily down to what is shown
  // Makes soft page breaks down to limit (at most a page below Bottom),
  // going on from the last soft break, while the collection has room for
  // them: below the last break it can hold, the pages stay one. Every page
  // advances by at least one unit, so this always ends.
  void Paginate(int32_t limit);
  // Removes (and frees) every soft break that begins at or below y, and
  // every old page break.
  void RemoveSoftBreaksBelow(int32_t y);
  TSoftPageBrkObj* LastSoftBreak() const;
  // The first hard page break or new-page section break beginning below y.
  TBreakObj* NextForcedBreak(int32_t y) const;

  // ---- Styles and content
  int CountUsingStyle(const TStyleObj* style) const;
  void StyleChanged(TStyleObj* style);
  // A selected clone of DefBox at (x, y), inserted as new content.
  TMathObj* NewEquation(int32_t x, int32_t y);
  void ApplyControlsAt(TDisplayObj& obj);
  // Links every object to the page setup in force at its place, in order:
  // a page setup starts a section under the defaults' page setup, every
  // other object takes the controls of its section. Lays nothing out.
  void LinkSections();
  // OnGetDefaults when set, else Defaults; "TDisplayCollection: Invalid
  // defaults" without either.
  TDefaults& GetDefaults() const;
  TStyleList& GetStyles() const;
  // Every page setup takes the defaults' page setup as its parent.
  void AdoptPageSetups();

  // ---- Layout
  // OnLayout(obj, kind); a paragraph that changed height moves what
  // follows (kinds Shift and Layout).
  void Relayout(TDisplayObj& obj, TLayoutKind kind, uint8_t undoKind);
  // Moves every object at or after (x, y) in reading order down by amount,
  // none above 0, recording the shifts as one record under undoKind.
  void ShiftAt(int32_t x, int32_t y, uint8_t undoKind, int32_t amount);
  void ShiftFrom(int32_t y, int32_t amount, uint8_t undoKind) { ShiftAt(0, y, undoKind, amount); }
  // Moves a paragraph or page setup onto the grid below the block above
  // it, in the direction of acc; the move joins records. Returns acc plus
  // the move. The object may then stand out of order: the caller puts it
  // back (as RelayoutFrom does).
  int32_t SnapToGrid(TDisplayObj& obj, int32_t acc, std::vector<TShiftObjUndo>* records);
  // Lays out again from index on, moving each object by the growth above
  // it; objects up to count are measured, and snapping goes on until the
  // first paragraph at or past count. Returns the total growth.
  int32_t RelayoutFrom(TDC& dc, int index, uint8_t undoKind, int count);
  void RecomputeBottom();
  // The largest bottom edge of the objects at [first, last), 0 for none.
  int32_t BottomOf(int first, int last) const;
  // Debug builds: aborts when the order or Bottom above is off
  // (persist/invariant.h). The operations that move objects end with it.
  virtual void CheckInvariants() const;

  // Builds the placed content of a paste into this empty collection:
  // source's objects, cloned, below head (a paragraph of the document, the
  // text before the caret, or none), with tail (the text after the caret,
  // or none) joined onto the last pasted paragraph or placed below. Raises
  // "First.NoText in TDisplayCollection.PlaceBetween" when head has no
  // text to continue.
  void PlaceBetween(TDC& dc, TParagraphObj* head, std::unique_ptr<TParagraphObj> tail,
                    const TDisplayCollection& source);

  // Repairs inconsistent content, reporting each finding to the
  // diagnostic hook: order, bare display objects, paragraphs without text,
  // negative positions.
  void Validate();

  // ---- Output
  // The text of the paragraphs with their line ends (c_str() gives the
  // zero-terminated form); none without a paragraph.
  std::optional<std::string> PlainText();
  void WriteRTF(TExportStream& stream, TDC& dc, int32_t mode);
  void WriteTextAll(TExportStream& stream);
  // The equations write their images under data's ImageFile numbered in
  // order from 1 (EquationImageFile).
  void WriteHTMLAll(TExportStream& stream, TDC& dc, const THTMLEquData& data);

  // ---- Undo
  // Undoes one record (a page-setup record re-applies its section) and
  // returns its opposite.
  std::unique_ptr<TUndo> UndoRecord(TUndo& record, TDC& dc);
  // One step of undo (from UndoStack to RedoStack) or redo (the other
  // way): one whole action; before runs ahead of each record.
  void UndoStep(TUndoStack& from, TUndoStack& to, TDC& dc, const std::function<void(TUndo&)>& before = {});

  std::unique_ptr<TDisplayObj> UndoDelete(TDisplayObj& obj, TInsertMode mode) override;
  void UndoInsert(TDisplayObj& obj, TInsertMode mode) override;
  bool InDocument(const TDisplayObj& obj) const override;
  void UndoShift(const std::vector<TShiftObjUndo>& shifts) override;
  void UndoRepaint(int32_t top) override;

  // ---- Fields
  TDefaults* Defaults;  // not owned (but see OwnDefaults)
  std::function<TDefaults*()> OnGetDefaults;
  TLayoutFn OnLayout;
  std::function<void(int32_t top, int32_t bottom)> OnInvalidate;
  int32_t Bottom = 0;
  std::function<void(TDisplayObj&)> OnRemove;
  std::function<void(TDisplayObj&)> OnInsert;
  // The document's undo and redo stacks, or none. (The document's own
  // Undo and Redo operations take the plain names.)
  std::unique_ptr<TUndoStack> UndoStack;
  std::unique_ptr<TUndoStack> RedoStack;
  // Defaults made while loading a file older than the ones that store
  // them; Defaults points at them.
  std::unique_ptr<TDefaults> OwnDefaults;

protected:
  // Keep the index of page setups and breaks.
  int Add(TObject* item) override;
  // Pushes a record onto UndoStack (none, or an action of uaNone, records
  // nothing); whether it was kept.
  bool PushUndo(std::unique_ptr<TUndo> record);
  // The page setups and breaks in order.
  const std::vector<TBreakObj*>& Breaks() const;
  const std::vector<TPageSetupObj*>& PageSetups() const;
  void OrderChanged() override { IndexValid = false; }
  // The same, as far as obj alone tells: its neighbours and Bottom.
  void CheckPlaced(const TDisplayObj& obj) const;
  // Whether the order goes by the top first, so that the tops rise along
  // the list.
  virtual bool OrderedByTop() const { return true; }

private:
  // Moves obj down by d (up for negative d).
  static void MoveDown(TDisplayObj& obj, int32_t d);
  // The grid line for y given the bottom e of the block above it.
  int32_t GridFrom(int32_t e, int32_t y);
  // Where obj, standing at index in the list (or due there), snaps to:
  // the bottom of the last paragraph or break (not a soft break) before it
  // when that reaches down to obj's top, else the grid line at or above
  // the top below that block.
  int32_t SnapY(int index, const TDisplayObj& obj);
  int32_t SnapAt(int index, TDisplayObj& obj, int32_t acc, std::vector<TShiftObjUndo>* records);
  // A paragraph, or a break other than a soft page break: a block the
  // grid is measured from.
  static bool IsBlock(const TDisplayObj& obj);
  // Of the old files' page break class itself (it has no subclasses),
  // without a cast's walk over the class tree.
  static bool IsOldPageBreak(const TDisplayObj& obj);
  // The last page setup before the object at index in order, none when
  // the defaults govern.
  TPageSetupObj* SectionBefore(int index) const;
  void RebuildIndex() const;

  // Objects that left through DeleteObject and have not come back: only
  // for these can a record hold what InsertObject takes in.
  std::unordered_set<const TDisplayObj*> Detached;

  mutable std::vector<TBreakObj*> BreakIndex;
  mutable std::vector<TPageSetupObj*> PageSetupIndex;
  // Old page breaks among the objects (only a document not yet attached
  // has any).
  mutable int OldPageBreaks = 0;
  mutable bool IndexValid = false;
  mutable int IndexedCount = -1;
};

// Ordered by x first, then y: for lists of objects taken left to right.
class TDispXCollection : public TDisplayCollection {
public:
  using TDisplayCollection::TDisplayCollection;

  int Compare(TKey key1, TKey key2) const override;

protected:
  bool OrderedByTop() const override { return false; }
};

}  // namespace tavlin
