// The attribute ranges of a text paragraph: laid-out lines, jumps to other
// documents, and the list that holds a paragraph's ranges with the set
// operations its editing relies on.
//
// An attribute's kind says what it carries; a run of characters collects
// the bits 1 << kind of the attributes over it. A line is always a
// `TAttrLineObj` of kind 0 and a jump always a `TAttrJumpObj` of kind 7;
// every other kind is a plain `TAttrObj`. A list owns its attributes, in
// no particular order, and never keeps an empty one after its operations.
// Only the stored kinds (bold, underline, italic, tab, jump) are written;
// lines, the selection and repaint ranges live in memory only.
#pragma once

#include <cstdint>
#include <memory>

#include "display/attr_obj.h"
#include "persist/collection.h"
#include "persist/file_name.h"
#include "support/dc.h"

namespace tavlin {

inline constexpr uint8_t akLine = 0;
inline constexpr uint8_t akBold = 1;
inline constexpr uint8_t akUnderline = 2;
inline constexpr uint8_t akItalic = 3;
inline constexpr uint8_t akSelection = 4;
inline constexpr uint8_t akRepaint = 5;
inline constexpr uint8_t akTab = 6;
inline constexpr uint8_t akJump = 7;
// Asks for attributes of every kind.
inline constexpr uint8_t akAny = 8;

constexpr uint16_t KindBit(uint8_t kind) {
  return static_cast<uint16_t>(1u << kind);
}

inline constexpr uint16_t AllKinds = 0xFF;
inline constexpr uint16_t StoredKinds =
    KindBit(akBold) | KindBit(akUnderline) | KindBit(akItalic) | KindBit(akTab) | KindBit(akJump);

inline bool IsStoredKind(uint8_t kind) {
  return kind <= akJump && (StoredKinds & KindBit(kind)) != 0;
}

// One laid-out line. Left and right are document x positions, top and
// bottom relative to the top of the paragraph.
class TAttrLineObj : public TAttrObj {
public:
  TAttrLineObj() { Kind = akLine; }
  TAttrLineObj(int16_t start, int16_t length, const TLRect& rect) : TAttrObj(start, length, akLine), Rect(rect) {}

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;
  std::unique_ptr<TAttrObj> CopyRange(int16_t start, int16_t length) const override;

  int32_t Width() const { return Rect.Right - Rect.Left; }

  TLRect Rect;
};

// A link from the characters to another document.
class TAttrJumpObj : public TAttrObj {
public:
  TAttrJumpObj() { Kind = akJump; }
  TAttrJumpObj(int16_t start, int16_t length, std::unique_ptr<TFileNameObj> target)
      : TAttrObj(start, length, akJump), Target(std::move(target)) {}

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;
  std::unique_ptr<TAttrObj> CopyRange(int16_t start, int16_t length) const override;

  std::unique_ptr<TFileNameObj> Target;
};

class TAttrListObj : public TCollection {
public:
  TAttrListObj() = default;

  // The count of the stored kinds, then those attributes in list order.
  void Store(TObjectStream& stream) const override;

  TAttrObj* Attr(int index) const { return At<TAttrObj>(index); }

  // A copy of every attribute except the selection.
  std::unique_ptr<TAttrListObj> CopyList() const;
  // Of the attributes of that kind starting at or after from, the one with
  // the smallest start (the first listed on ties); none when there is none.
  TAttrObj* FindAttr(uint8_t kind, int32_t from) const;
  void AddNonEmpty(std::unique_ptr<TAttrObj> attr);
  // Joins attr with every range of its kind that overlaps or touches it.
  // With a repaint list, attr's range and the ranges taken in are marked
  // for repainting.
  void MergeAdd(std::unique_ptr<TAttrObj> attr, TAttrListObj* repaint);
  // Cuts attr's range out of every range of its kind.
  void Subtract(std::unique_ptr<TAttrObj> attr, TAttrListObj* repaint);
  // Leaves the symmetric difference of the ranges of attr's kind and attr,
  // so a range added twice cancels out.
  void XorAdd(std::unique_ptr<TAttrObj> attr);
  // attr replaces the ranges of its kind that overlap or touch it.
  void ReplaceKind(std::unique_ptr<TAttrObj> attr, TAttrListObj* repaint);
  // attr replaces every range of its kind.
  void ReplaceAllOfKind(std::unique_ptr<TAttrObj> attr, TAttrListObj* repaint);
  void RemoveKind(uint8_t kind, TAttrListObj* repaint);
  // Follows an insertion (d > 0) or deletion (d < 0) at p; see TAttrObj.
  void AdjustAll(int32_t p, int32_t d);
  // The parts at or after at, moved left by at; this list keeps the parts
  // before at.
  std::unique_ptr<TAttrListObj> SplitOff(int32_t at);
  // MergeAdds the stored attributes of other, moved right by offset.
  void AppendShifted(const TAttrListObj& other, int32_t offset);
  int CountStored() const;
  // Cuts every range to 0..length and drops what becomes empty.
  void ClampTo(int32_t length);

protected:
  // Items are attributes whose class fits their kind: lines are
  // TAttrLineObj, jumps TAttrJumpObj, and no kind is above 7.
  void CheckLoaded(const TObject* item) const override;

private:
  // Takes out and returns the attributes for which take holds.
  template <class P>
  std::vector<std::unique_ptr<TAttrObj>> TakeWhere(P take);
  void ReplaceWhere(std::unique_ptr<TAttrObj> attr, TAttrListObj* repaint, bool onlyOverlapping);
  static void MarkForRepaint(TAttrListObj* repaint, int32_t start, int32_t length);
};

// A range as attribute fields; the callers keep positions within the
// 16-bit text limit of a paragraph.
int16_t AttrPos(int32_t position);

}  // namespace tavlin
