/*
 * Edits a paragraph's attribute ranges as sets of characters, one set per kind, so a change to one
 * kind leaves the others alone. A range runs from Start up to, not including, End(). The editing
 * methods own the range they are given and, when handed a repaint list, note in it as akRepaint
 * ranges what has to be redrawn. Merging, replacing and XorAdd first take the old ranges out
 * through TakeWhere and then put the result in through AddNonEmpty, which drops ranges without
 * length.
 */
#include "text/attr_list.h"

#include <algorithm>
#include <limits>
#include <map>

#include "display/display_obj.h"
#include "persist/object_stream.h"

namespace tavlin {

int16_t AttrPos(int32_t position) {
  // Out-of-range values stick to the nearest limit instead of wrapping: 40000 becomes 32767 and -5
  // becomes 0.
  return static_cast<int16_t>(std::clamp<int32_t>(position, 0, std::numeric_limits<int16_t>::max()));
}

// ---------------------------------------------------------------------------
// Lines and jumps

void TAttrLineObj::Load(TObjectStream& stream) {
  TAttrObj::Load(stream);
  // The order of these reads has to match the writes in Store.
  Rect.Left = stream.ReadInt32();
  Rect.Top = stream.ReadInt32();
  Rect.Right = stream.ReadInt32();
  Rect.Bottom = stream.ReadInt32();
  RequireReachable(stream, *this, "line", {Rect.Left, Rect.Top, Rect.Right, Rect.Bottom});
}

void TAttrLineObj::Store(TObjectStream& stream) const {
  TAttrObj::Store(stream);
  stream.WriteInt32(Rect.Left);
  stream.WriteInt32(Rect.Top);
  stream.WriteInt32(Rect.Right);
  stream.WriteInt32(Rect.Bottom);
}

std::unique_ptr<TAttrObj> TAttrLineObj::CopyRange(int16_t start, int16_t length) const {
  // The rectangle is passed on whole, even when the copy covers only part of the line.
  return std::make_unique<TAttrLineObj>(start, length, Rect);
}

void TAttrJumpObj::Load(TObjectStream& stream) {
  TAttrObj::Load(stream);
  Target = stream.Get<TFileNameObj>();
}

void TAttrJumpObj::Store(TObjectStream& stream) const {
  TAttrObj::Store(stream);
  stream.Put(Target.get());
}

std::unique_ptr<TAttrObj> TAttrJumpObj::CopyRange(int16_t start, int16_t length) const {
  // Each jump owns its target, so the copy gets a target of its own; a jump without one stays
  // without.
  return std::make_unique<TAttrJumpObj>(start, length, Target ? Target->Copy() : nullptr);
}

// ---------------------------------------------------------------------------
// The list

void TAttrListObj::Store(TObjectStream& stream) const {
  // The count must equal the number of attributes put below, so both go by IsStoredKind.
  stream.WriteInt16(static_cast<int16_t>(CountStored()));
  for (TObject* item : *this) {
    const auto* attr = static_cast<const TAttrObj*>(item);
    if (IsStoredKind(attr->Kind)) stream.Put(attr);
  }
}

void TAttrListObj::CheckLoaded(const TObject* item) const {
  const auto* attr = dynamic_cast<const TAttrObj*>(item);
  // The other methods cast items to TAttrObj unchecked, so anything else has to be stopped here.
  if (!attr) throw ObjStrError("TAttrListObj.Load - Item is not an attribute");
  const bool line = dynamic_cast<const TAttrLineObj*>(attr) != nullptr;
  const bool jump = dynamic_cast<const TAttrJumpObj*>(attr) != nullptr;
  // Class and kind are compared both ways: a plain attribute of kind 7 is refused, and so is a
  // TAttrJumpObj of kind 1.
  if (attr->Kind > akJump || line != (attr->Kind == akLine) || jump != (attr->Kind == akJump))
    throw ObjStrError("TAttrListObj.Load - Attribute of kind " + std::to_string(attr->Kind) + " is damaged");
}

std::unique_ptr<TAttrListObj> TAttrListObj::CopyList() const {
  auto copy = std::make_unique<TAttrListObj>();
  for (TObject* item : *this) {
    const auto* attr = static_cast<const TAttrObj*>(item);
    if (attr->Kind != akSelection) copy->Add(attr->CopyRange(attr->Start, attr->Length));
  }
  return copy;
}

TAttrObj* TAttrListObj::FindAttr(uint8_t kind, int32_t from) const {
  TAttrObj* found = nullptr;
  for (TObject* item : *this) {
    auto* attr = static_cast<TAttrObj*>(item);
    if (attr->Kind == kind && attr->Start >= from && (!found || attr->Start < found->Start)) found = attr;
  }
  return found;
}

void TAttrListObj::AddNonEmpty(std::unique_ptr<TAttrObj> attr) {
  if (attr && attr->Length > 0) Add(std::move(attr));
}

// Goes from the back so that taking an item out does not move those still to be tested, then
// reverses the result into list order. The returned pointers own the attributes.
template <class P>
std::vector<std::unique_ptr<TAttrObj>> TAttrListObj::TakeWhere(P take) {
  std::vector<std::unique_ptr<TAttrObj>> taken;
  for (int i = GetCount() - 1; i >= 0; --i)
    if (take(*Attr(i))) taken.emplace_back(static_cast<TAttrObj*>(Delete(i)));
  std::reverse(taken.begin(), taken.end());
  return taken;
}

void TAttrListObj::MarkForRepaint(TAttrListObj* repaint, int32_t start, int32_t length) {
  // Passes no repaint list on, which ends the recursion between this method and MergeAdd.
  if (repaint) repaint->MergeAdd(std::make_unique<TAttrObj>(AttrPos(start), AttrPos(length), akRepaint), nullptr);
}

void TAttrListObj::MergeAdd(std::unique_ptr<TAttrObj> attr, TAttrListObj* repaint) {
  MarkForRepaint(repaint, attr->Start, attr->Length);
  // Growing attr may bring further ranges into touch: repeat until none is.
  for (bool grew = true; grew;) {
    grew = false;
    auto taken = TakeWhere([&](const TAttrObj& a) { return a.Kind == attr->Kind && a.Overlaps(*attr); });
    for (auto& other : taken) {
      // Bold 4..6 meeting bold 0..5 and 6..9 ends up as 0..9.
      const int32_t start = std::min<int32_t>(attr->Start, other->Start);
      const int32_t end = std::max(attr->End(), other->End());
      attr->Start = AttrPos(start);
      attr->Length = AttrPos(end - start);
      if (repaint) repaint->XorAdd(std::make_unique<TAttrObj>(other->Start, other->Length, akRepaint));
      grew = true;
    }
  }
  AddNonEmpty(std::move(attr));
}

void TAttrListObj::Subtract(std::unique_ptr<TAttrObj> attr, TAttrListObj* repaint) {
  MarkForRepaint(repaint, attr->Start, attr->Length);
  const int32_t cutStart = attr->Start;
  const int32_t cutEnd = attr->End();
  // Held back until the loop is over, because adding changes the list being walked.
  std::vector<std::unique_ptr<TAttrObj>> beyond;
  for (int i = GetCount() - 1; i >= 0; --i) {
    TAttrObj& a = *Attr(i);
    if (a.Kind != attr->Kind) continue;
    // Read first, since the changes to Start and Length below would move it.
    const int32_t end = a.End();
    if (a.Start < cutStart && end > cutStart) {
      // Cutting 3..6 out of 0..10 leaves 0..3 here and puts 6..10 into beyond.
      a.Length = AttrPos(cutStart - a.Start);
      // The part beyond keeps what the range carries (a jump its target).
      if (end > cutEnd) beyond.push_back(a.CopyRange(AttrPos(cutEnd), AttrPos(end - cutEnd)));
    } else if (a.Start >= cutStart && a.Start < cutEnd) {
      // With the same cut, 4..10 becomes 6..10, while 4..5 comes out with length 0 and is freed
      // below.
      a.Length = AttrPos(std::max(0, end - cutEnd));
      a.Start = AttrPos(cutEnd);
    }
    if (a.Length <= 0) AtFree(i);
  }
  for (auto& part : beyond) AddNonEmpty(std::move(part));
}

void TAttrListObj::XorAdd(std::unique_ptr<TAttrObj> attr) {
  // Each range flips the coverage of its characters: what stays covered an
  // odd number of times forms the result.
  std::map<int32_t, int> flips;
  auto flip = [&](const TAttrObj& a) {
    if (a.Length <= 0) return;
    // Changes at one position add up, so 0..5 and 5..10 cancel at 5 and come out as one range
    // 0..10.
    ++flips[a.Start];
    --flips[a.End()];
  };
  auto taken = TakeWhere([&](const TAttrObj& a) { return a.Kind == attr->Kind; });
  for (const auto& a : taken) flip(*a);
  flip(*attr);
  int depth = 0;
  int32_t openAt = 0;
  // For 0..10 in the list and 5..15 added, the depth runs 1, 2, 1, 0 at 0, 5, 10 and 15, which
  // yields 0..5 and 10..15.
  for (const auto& [position, change] : flips) {
    const bool wasOdd = depth % 2 != 0;
    depth += change;
    const bool isOdd = depth % 2 != 0;
    if (!wasOdd && isOdd) openAt = position;
    // The results are copies of attr, so they carry its contents and not those of the ranges taken
    // out.
    if (wasOdd && !isOdd) AddNonEmpty(attr->CopyRange(AttrPos(openAt), AttrPos(position - openAt)));
  }
}

void TAttrListObj::ReplaceWhere(std::unique_ptr<TAttrObj> attr, TAttrListObj* repaint, bool onlyOverlapping) {
  MarkForRepaint(repaint, attr->Start, attr->Length);
  auto taken =
      TakeWhere([&](const TAttrObj& a) { return a.Kind == attr->Kind && (!onlyOverlapping || a.Overlaps(*attr)); });
  // XorAdd cancels what old and new share: when a selection 0..10 becomes 0..15, an empty repaint
  // list ends up with just 10..15.
  if (repaint)
    for (const auto& old : taken) repaint->XorAdd(std::make_unique<TAttrObj>(old->Start, old->Length, akRepaint));
  AddNonEmpty(std::move(attr));
}

void TAttrListObj::ReplaceKind(std::unique_ptr<TAttrObj> attr, TAttrListObj* repaint) {
  ReplaceWhere(std::move(attr), repaint, true);
}

void TAttrListObj::ReplaceAllOfKind(std::unique_ptr<TAttrObj> attr, TAttrListObj* repaint) {
  ReplaceWhere(std::move(attr), repaint, false);
}

void TAttrListObj::RemoveKind(uint8_t kind, TAttrListObj* repaint) {
  auto taken = TakeWhere([&](const TAttrObj& a) { return a.Kind == kind; });
  // Joined rather than flipped, because every character of a removed range loses the kind.
  for (const auto& old : taken) MarkForRepaint(repaint, old->Start, old->Length);
}

void TAttrListObj::AdjustAll(int32_t p, int32_t d) {
  // Runs backwards so that freeing an emptied range does not make the loop skip its neighbour.
  for (int i = GetCount() - 1; i >= 0; --i) {
    Attr(i)->Adjust(p, d);
    if (Attr(i)->Length <= 0) AtFree(i);
  }
}

std::unique_ptr<TAttrListObj> TAttrListObj::SplitOff(int32_t at) {
  auto tail = std::make_unique<TAttrListObj>();
  for (int i = 0; i < GetCount();) {
    TAttrObj& a = *Attr(i);
    const int32_t end = a.End();
    if (end > at) {
      const int32_t from = std::max<int32_t>(a.Start, at);
      // Splitting 5..12 at 8 puts 0..4 into the tail and leaves 5..8 here.
      tail->AddNonEmpty(a.CopyRange(AttrPos(from - at), AttrPos(end - from)));
    }
    if (a.Start >= at) {
      AtFree(i);
      // i stays put, as the next item has moved into this place.
      continue;
    }
    if (end > at) a.Length = AttrPos(at - a.Start);
    ++i;
  }
  return tail;
}

void TAttrListObj::AppendShifted(const TAttrListObj& other, int32_t offset) {
  for (TObject* item : other) {
    const auto* attr = static_cast<const TAttrObj*>(item);
    // Merging rather than adding closes the seam: bold up to 20 here and bold from 0 in other,
    // shifted by 20, become one range.
    if (IsStoredKind(attr->Kind)) MergeAdd(attr->CopyRange(AttrPos(attr->Start + offset), attr->Length), nullptr);
  }
}

int TAttrListObj::CountStored() const {
  return static_cast<int>(std::count_if(
      begin(), end(), [](const TObject* item) { return IsStoredKind(static_cast<const TAttrObj*>(item)->Kind); }));
}

void TAttrListObj::ClampTo(int32_t length) {
  for (int i = GetCount() - 1; i >= 0; --i) {
    TAttrObj& a = *Attr(i);
    const int32_t start = std::clamp<int32_t>(a.Start, 0, length);
    // The lower bound is start, so the length cannot turn negative: at length 40, 30..50 becomes
    // 30..40 and 45..50 becomes empty. length itself must not be negative, as std::clamp needs its
    // bounds in order.
    const int32_t end = std::clamp<int32_t>(int32_t(a.Start) + a.Length, start, length);
    a.Start = AttrPos(start);
    a.Length = AttrPos(end - start);
    if (a.Length <= 0) AtFree(i);
  }
}

}  // namespace tavlin
