// A sorted collection of display objects in reading order: by the top of
// each object, then by its left edge.
//
// Equal positions are allowed and compare equal; an object added at the
// position of others goes before them. The order is by the objects' own
// positions, so code that moves an object in the collection restores the
// order at once (Resort, or by taking the object out and adding it again).
// Items are always display objects: loading refuses anything else as a
// file error. The collection owns its items unless a subclass says it only
// refers to them.
#pragma once

#include <cstdint>
#include <vector>

#include "display/display_obj.h"
#include "persist/collection.h"

namespace tavlin {

class TPaintInfo;

class TPosCollection : public TSortedCollection {
public:
  TPosCollection() { Duplicates = Allow; }

  // The sorted-collection record. Objects at the same position keep their
  // stored order; files before FirstLogicalUnitsVersion are scaled to
  // logical units.
  void Load(TObjectStream& stream) override;

  int Compare(TKey key1, TKey key2) const override;
  // By key; by identity when the object no longer stands where its key
  // says (it moved without being put back in order).
  int IndexOf(const TObject* item) const override;

  // Scale(factor) of every object.
  virtual void ScaleAll(double factor);
  // Paints, in order, every object that meets the clip rectangle.
  virtual void PaintAll(TDC& dc, TPaintInfo& info);

  TDisplayObj* Object(int index) const { return At<TDisplayObj>(index); }
  // The sorted position of a point: the index of the first object at or
  // after it in reading order (GetCount() when none is).
  int PositionOf(int32_t x, int32_t y) const;

protected:
  void CheckLoaded(const TObject* item) const override;

  static const TDisplayObj& KeyObject(TKey key) {
    return *static_cast<const TDisplayObj*>(static_cast<const TObject*>(key));
  }
  bool Before(const TObject* a, const TObject* b) const { return Compare(a, b) < 0; }

  // The items in a new order (the same items).
  void Reorder(const std::vector<TObject*>& order);
  // Told after Reorder changed the order.
  virtual void OrderChanged() {}
  // Puts the collection back in order after the objects at [first, last)
  // moved and the others did not: the moved objects are sorted among
  // themselves, keeping their order where equal, and merged with the rest,
  // going before objects at the same position, as adding them again would
  // place them. Linear in the moved objects when nothing is out of order
  // (only they and their neighbours are compared). Returns whether the
  // order changed.
  bool Resort(int first, int last);
};

}  // namespace tavlin
