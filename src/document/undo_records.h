// The undo records of a document's content: a record knows how to put its
// object back the way it was and, while doing so, makes the opposite record,
// so undo and redo are one operation with the two stacks swapped.
//
// A record refers to its `Subject` without owning it, with one exception:
// a deletion record holds the object it took out of the document for as
// long as the object is out. The newest deletion record of an object that
// is out of the document is its one owner; when the object enters the
// document again the holder lets go (the document asks its stacks, see
// TUndoStack::LetGo), so an object is never owned twice and never lost.
// Records never touch their subjects while being destroyed. Each record
// makes its opposite before it changes anything, so the opposite describes
// the state being left.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/display_obj.h"
#include "persist/object.h"

namespace tavlin {

class TMathObj;
class TParagraphObj;

// Action codes with a meaning of their own to the undo stack; the editing
// code uses further codes, which the stack treats alike.
inline constexpr uint8_t uaNone = 0;        // records no undo
inline constexpr uint8_t uaFurther = 1;     // a further record of the action begun below it
inline constexpr uint8_t uaTyping = 3;      // a character typed into a paragraph
inline constexpr uint8_t uaNewText = 4;     // typing that starts new text
inline constexpr uint8_t uaBackspace = 5;   // Backspace inside a paragraph
inline constexpr uint8_t uaDeleteChar = 6;  // Delete inside a paragraph
inline constexpr uint8_t uaSelection = 21;  // the selection record that Undo and Redo push

// Insertion and deletion modes of the display collection.
enum class TInsertMode : uint8_t {
  GivenUp = 0,   // a deletion record's object that its caller gave up
  Plain = 1,     // no page setup is applied
  Restored = 2,  // content moved or restored
  New = 3,       // new content
  NoShift = 4,   // page setups applied, nothing shifted
};

class TShiftObjUndo;

// What records do to their document while being undone: the document's
// DeleteObject and InsertObject with no shift and no undo kind, the move
// of recorded objects back along their shifts, and a repaint.
class TUndoTarget {
public:
  // The object leaves the document; the caller owns it afterwards.
  virtual std::unique_ptr<TDisplayObj> UndoDelete(TDisplayObj& obj, TInsertMode mode) = 0;
  // The object enters the document, which owns it from then on.
  virtual void UndoInsert(TDisplayObj& obj, TInsertMode mode) = 0;
  virtual bool InDocument(const TDisplayObj& obj) const = 0;
  // Every recorded object moves up by its distance. When one is no longer
  // in the document (it may be gone altogether) this raises and moves
  // nothing; the check looks at no recorded object.
  virtual void UndoShift(const std::vector<TShiftObjUndo>& shifts) = 0;
  // Repaints from top to the bottom of the document.
  virtual void UndoRepaint(int32_t top) = 0;

protected:
  ~TUndoTarget() = default;
};

class TUndo : public TObject {
public:
  TUndo(TDisplayObj* subject, uint8_t action) : Subject(subject), Action(action) {}

  // Puts the subject back and returns the opposite record, or none. The
  // base only marks the record done.
  virtual std::unique_ptr<TUndo> Undo(TUndoTarget& target, TDC& dc);
  // Shift, deletion and insertion records belong to their action even when
  // its first record was merged into the step before.
  virtual bool KeepsWithStep() const { return false; }
  // A deletion record that holds obj gives it up (obj entered the
  // document again); true when this record held it.
  virtual bool LetGo(const TDisplayObj* obj) { return false; }

  TDisplayObj* Subject;
  bool Done = false;
  uint8_t Action;
};

// An equation before an edit: a deselected clone, whose rule label is a
// copy bound to the clone.
class TExprUndo : public TUndo {
public:
  TExprUndo(TMathObj& equation, uint8_t action = uaFurther);
  ~TExprUndo() override;

  std::unique_ptr<TUndo> Undo(TUndoTarget& target, TDC& dc) override;

private:
  std::unique_ptr<TMathObj> Clone;
};

// A paragraph before an edit: a clone of it.
class TTextUndo : public TUndo {
public:
  TTextUndo(TParagraphObj& paragraph, uint8_t action);
  ~TTextUndo() override;

  std::unique_ptr<TUndo> Undo(TUndoTarget& target, TDC& dc) override;

private:
  std::unique_ptr<TParagraphObj> Clone;
};

// An object's position: its X, Y and anchor.
class TMoveUndo : public TUndo {
public:
  TMoveUndo(TDisplayObj& obj, uint8_t action);

  std::unique_ptr<TUndo> Undo(TUndoTarget& target, TDC& dc) override;

  int32_t X;
  int32_t Y;
  TAnchor Anchor;
};

// One object moved down by Distance; undone only as part of a TShiftUndo.
class TShiftObjUndo : public TUndo {
public:
  TShiftObjUndo(TDisplayObj& obj, int32_t distance) : TUndo(&obj, uaFurther), Distance(distance) {}

  bool KeepsWithStep() const override { return true; }

  int32_t Distance;
};

// The objects that one shift moved, each with its distance.
class TShiftUndo : public TUndo {
public:
  TShiftUndo(std::vector<TShiftObjUndo> shifts, uint8_t action) : TUndo(nullptr, action), Shifts(std::move(shifts)) {}

  // Moves every object back, then hands the list, with each distance
  // negated, to the opposite record.
  std::unique_ptr<TUndo> Undo(TUndoTarget& target, TDC& dc) override;
  bool KeepsWithStep() const override { return true; }

  std::vector<TShiftObjUndo> Shifts;
};

// An object taken out of the document; undoing puts it back.
class TDeleteUndo : public TUndo {
public:
  // The caller gives obj up: the record frees it unless it is undone.
  TDeleteUndo(std::unique_ptr<TDisplayObj> obj, uint8_t action, TInsertMode mode);
  // The record refers to obj and holds it only from Hold on.
  TDeleteUndo(TDisplayObj& obj, uint8_t action, TInsertMode mode);

  // Takes over the subject itself.
  void Hold(std::unique_ptr<TDisplayObj> obj);
  bool Holds() const { return Held != nullptr; }

  std::unique_ptr<TUndo> Undo(TUndoTarget& target, TDC& dc) override;
  bool KeepsWithStep() const override { return true; }
  bool LetGo(const TDisplayObj* obj) override;

  TInsertMode Mode;

private:
  std::unique_ptr<TDisplayObj> Held;
};

// An object put into the document; undoing takes it out again.
class TInsertUndo : public TUndo {
public:
  TInsertUndo(TDisplayObj& obj, uint8_t action) : TUndo(&obj, action) {}

  std::unique_ptr<TUndo> Undo(TUndoTarget& target, TDC& dc) override;
  bool KeepsWithStep() const override { return true; }
};

}  // namespace tavlin
