// The base of everything shown on a page: a positioned box with an anchor,
// a selection state and a cached bounding rectangle, and the virtual
// interface through which documents lay out, paint, hit-test, edit and
// export their content.
//
// Coordinates are logical units of 0.1 mm, y downwards; a loaded object's
// lie within MaxCoordinate of the origin (below). (`X`, `Y`) is the
// point of the box that `Anchor` names: columns left for 0, 3, 6, 9, centre
// for 1, 4, 7, right for 2, 5, 8, 10; rows top for 0-2, middle for 3-5,
// bottom for 6-8, and for 9 and 10 the middle here and the baseline in math
// parts. `State` moves 0 -> 1 (select), 1 -> 0, 1 <-> 2 (mark), and to 3
// when a layout finds no usable extent. Operations whose work belongs to the
// content classes (editing, formatting, export) do nothing here and are
// overridden there.
#pragma once

#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "persist/collection.h"
#include "persist/stream_list.h"
#include "support/dc.h"

namespace tavlin {

class TExportStream;
class TFormatCmdObj;
class TPaintInfo;

struct TLPoint {
  int32_t X = 0;
  int32_t Y = 0;
};

// What an RTF writer hands every object: the surface (for measuring), the
// writer's mode and running number, and the position of the paragraph the
// object stands in, which an object may move on (its bottom edge after it).
struct TRTFContext {
  TDC* Surface = nullptr;
  int32_t Mode = 0;
  int32_t Number = 0;
  TLPoint Origin;
};

// How equations are written into an HTML export: alignment, image format,
// indents and the file name under which equation images are written. The
// images stand beside the page, which refers to each by its file name.
struct THTMLEquData {
  uint8_t Alignment = 0;
  uint8_t ImageFormat = 0;
  int16_t Indents = 0;
  std::string ImageFile;
};

// The image file of a page's n-th equation (from 1): imageFile with "-n"
// before its extension, so that every equation has a file of its own; an
// empty name stays empty.
std::string EquationImageFile(std::string_view imageFile, int32_t n);

// text with "&", "<", ">" and the double quote as character references: it
// reads the same as the content of an element and inside a quoted
// attribute.
std::string HTMLEscaped(std::string_view text);

// The selection state of a display object: marked is the secondary
// highlight of a selected object, invalid an object without usable extent.
enum class TDisplayState : uint8_t { Normal = 0, Selected = 1, Marked = 2, Invalid = 3 };

// The point of a box that a position names, by column and row; the baseline
// row of the last two is the box's middle here and the baseline in math
// parts. The stored byte is the code as it stands, so a loaded anchor may
// hold any value (bit 7 is ignored by GetX and GetY, codes above
// BaselineRight give 0).
enum class TAnchor : uint8_t {
  TopLeft = 0,
  TopCentre = 1,
  TopRight = 2,
  MiddleLeft = 3,
  Centre = 4,
  MiddleRight = 5,
  BottomLeft = 6,
  BottomCentre = 7,
  BottomRight = 8,
  BaselineLeft = 9,
  BaselineRight = 10,
};
inline constexpr TAnchor MaxAnchor = TAnchor::BaselineRight;

// What a selection band sweeps: the window's selection kind, which each
// object's band test and the caret take. Equations and Equation test the
// band against whole boxes, the others by vertical overlap as text does.
enum class TSelKind : uint8_t {
  NothingSwept = 2,
  Equations = 3,  // several equations and nothing else
  Block = 4,      // text, breaks and other objects mixed
  Equation = 5,   // one equation, or a sweep inside one
  Text = 6,       // text inside one paragraph
};

// How far beyond a box a repaint reaches, in logical units: round an object
// (its selection fill and handles), round a stretch of text or an object
// whose highlight comes back, and round an object laid out anew as a whole
// (a text undo, the window's layout call).
struct TRepaintMargin {
  static constexpr int32_t Object = 5;
  static constexpr int32_t Text = 4;
  static constexpr int32_t Relayout = 50;
};

// The anchor as GetX and GetY read it: bit 7 cleared.
constexpr TAnchor MaskedAnchor(TAnchor anchor) {
  return static_cast<TAnchor>(static_cast<uint8_t>(anchor) & 0x7F);
}

// How far from the origin a document's objects can stand, across or down.
// Pagination ends every page but the last at a break in the document's own
// collection, so a document has at most MaxCollectionSize pages, none
// taller than TallestPage (the long side of the 8.5 by 11 inch paper): no
// document the program paginates and prints reaches further down than
// MaxCoordinate, and the program places nothing further across than down.
// A stored position or distance beyond it is damaged; within it, a position
// plus 16-bit extents, offsets and line heights stays far inside 32 bits.
inline constexpr int32_t TallestPage = 2794;  // 11 inches in logical units
inline constexpr int32_t MaxCoordinate = MaxCollectionSize * TallestPage;

// Files before this version measure in 1/192 inch; their documents are
// scaled to logical units after loading (TPosCollection), so their stored
// positions reach MaxCoordinate once scaled.
inline constexpr int16_t FirstLogicalUnitsVersion = 1055;
inline constexpr double OldUnitsFactor = 254.0 / 192.0;

// Positions and distances just read by reader: when one lies further than
// MaxCoordinate (in the units of the stream's file), ObjStrError
// "<reader's class>.Load - Bad <what> v1, v2, ...".
void RequireReachable(const TObjectStream& stream, const TStreamObject& reader, const char* what,
                      std::initializer_list<int32_t> values);

class TPointObj : public TStreamObject {
public:
  TPointObj() = default;
  TPointObj(int32_t x, int32_t y) : X(x), Y(y) {}
  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  int32_t X = 0;
  int32_t Y = 0;
};

class TDisplayObj : public TPointObj {
public:
  TDisplayObj() = default;

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  // Multiplies the position (and here the extent) by factor, rounding.
  virtual void ScaleBy(double factor);
  virtual bool IsSelected() const { return State == TDisplayState::Selected; }
  virtual bool IsMarked() const { return State == TDisplayState::Marked; }
  virtual void SetSelected(bool on);
  virtual bool IsUsable() const { return State != TDisplayState::Invalid; }
  virtual void MarkInvalid() { State = TDisplayState::Invalid; }
  virtual void CopyGeometry(const TDisplayObj& from);
  // A deep copy; "Call to TDisplayObj.CloneMe" for classes without one.
  virtual std::unique_ptr<TDisplayObj> CloneMe() const;
  virtual bool ContainsPoint(int32_t x, int32_t y);
  virtual bool IntersectsRect(const TLRect& r);
  virtual void SetPos(int32_t x, int32_t y, TAnchor anchor);
  virtual void MoveTo(int32_t x, int32_t y, TAnchor anchor) { SetPos(x, y, anchor); }
  // The box; also kept in Bounds.
  virtual TLRect GetBounds();
  virtual void CopyBounds(TLRect& dest) { dest = GetBounds(); }
  virtual int32_t GetX(TAnchor anchor) const;
  virtual int32_t GetY(TAnchor anchor) const;
  virtual bool InSelectionBand(const TLRect& band, TSelKind mode);
  // Rubber-band selection with the band's corners p and q; returns
  // IsSelected.
  virtual bool TrackSelection(TDC& dc, TLPoint p, TLPoint q, TSelKind mode);
  virtual bool HasState(TDisplayState state) const { return State == state; }
  virtual bool HasSelectedPart() const { return false; }
  virtual void Select() { SetSelected(true); }
  virtual void Deselect() { SetSelected(false); }
  virtual void SetMarked(bool on);
  // Content objects return a copy of their part in that state.
  virtual std::unique_ptr<TDisplayObj> CopySelection(TDisplayState state) const { return nullptr; }
  // Content objects replace their selected part by obj (none: delete it).
  virtual void ReplaceSelection(std::unique_ptr<TDisplayObj> obj) {}
  virtual void ReplaceSelectionText(std::string_view text) {}
  virtual void ApplyFormat(const TFormatCmdObj& command) {}
  virtual bool IsBreak() const { return false; }
  virtual bool IsValid() const;
  virtual bool IsLayoutValid() { return LayoutValid != 0; }
  // Repaints the old box (after a new layout when needed) and the new one,
  // grown by margin.
  virtual void Invalidate(TDC& dc, int32_t margin);
  // Math objects rename the objects named oldName.
  virtual void Rename(int16_t oldName, int16_t newName) {}
  // Measures the object; returns the change of Height.
  virtual int32_t Layout(TDC& dc) { return 0; }
  // Lays out (unless the surface records a metafile, which cannot measure)
  // and fills the box with the selection brush when selected or marked.
  // Every override calls this first.
  virtual void Paint(TDC& dc, TPaintInfo& info);
  virtual void WriteRTF(TExportStream& stream, TRTFContext& context) {}
  virtual void WriteText(TExportStream& stream) {}
  virtual void WriteHTML(TExportStream& stream, TDC& dc, const THTMLEquData& data) {}

  TDisplayState State = TDisplayState::Normal;
  TLRect Bounds;
  int16_t Width = 0;
  int16_t Height = 0;
  uint8_t LayoutValid = 0;
  TAnchor Anchor = TAnchor::TopLeft;

protected:
  // The left and top edges by the anchor (x - Width / 2 for the centre
  // column, truncating); the rows of 9 and 10 differ in math parts.
  int32_t LeftEdge() const;
  virtual int32_t TopEdge() const;
  // The y of anchor rows 9 and 10.
  virtual int32_t BaselineY(int32_t top) const { return top + Height / 2; }
};

// 0, 1, 2 for the column of an anchor code (left, centre, right).
int AnchorColumnIndex(TAnchor anchor);

// CloneMe as the class of obj: a copy keeps its object's class, so the copy
// of a T is a T. None where CloneMe gives none (a soft break, a rule label).
template <class T>
std::unique_ptr<T> CloneOf(const T& obj) {
  std::unique_ptr<TDisplayObj> copy = obj.CloneMe();
  assert(!copy || dynamic_cast<T*>(copy.get()));
  return std::unique_ptr<T>(static_cast<T*>(copy.release()));
}

}  // namespace tavlin
