/*
 * Streams a rule by set name instead of number; loading looks the number up again in NameList.
 */
#include "math/rule_obj.h"

#include <string>

#include "display/math_name_list.h"
#include "persist/object_stream.h"

namespace tavlin {

TRuleObj::TRuleObj(const TRuleObj& source)
    : Expr(source.Expr ? TMathOnlyObj::CopyFrom(*source.Expr) : nullptr), SetID(source.SetID) {}

void TRuleObj::Load(TObjectStream& stream) {
  SetID = NameList->GetID(stream.ReadPChar());
  Expr = TNodePtr(stream.Get<TMathOnlyObj>().release());
}

void TRuleObj::Store(TObjectStream& stream) const {
  const std::string* name = NameList->NameOf(SetID);
  // Raised before the first write, so an unknown number leaves no partial rule in the stream.
  if (!name) throw Exception("TRuleObj.Store - Unknown set number " + std::to_string(SetID));
  stream.WritePChar(*name);
  stream.Put(Expr.get());
}

}  // namespace tavlin
