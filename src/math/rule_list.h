// The sorted list in which files of version 1066 and earlier stored a
// file's rules: ascending by set number, several rules to a set.
//
// The list owns its rules. Among rules of one set, a rule inserted goes
// before those inserted earlier (the sorted collection's rule for equal
// keys), so reading a list gives the order its writer held. Newer files keep a file's rules in document
// order in a plain collection (file_rules.h); this list is only read from
// old files and handed over in its order.
#pragma once

#include <memory>

#include "math/rule_obj.h"
#include "persist/collection.h"

namespace tavlin {

class TRuleList : public TSortedCollection {
public:
  // Equal set numbers are always allowed, whatever a file stored.
  TRuleList() { Duplicates = Allow; }

  void Load(TObjectStream& stream) override;

  // By set number, as a number.
  int Compare(TKey key1, TKey key2) const override;
  TKey KeyOf(const TObject* item) const override { return &static_cast<const TRuleObj*>(item)->SetID; }

  // Sorted insertion; none does nothing.
  void Insert(std::unique_ptr<TRuleObj> rule);
  // Takes that very rule out without destroying it and hands it back; none
  // when rule is none or not listed.
  std::unique_ptr<TRuleObj> Remove(const TRuleObj* rule);
  TRuleObj* RuleAt(int index) const { return At<TRuleObj>(index); }

protected:
  void CheckLoaded(const TObject* item) const override { RequireItem<TRuleObj>(item, false); }
};

}  // namespace tavlin
