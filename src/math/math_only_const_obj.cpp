/*
 * Carries a number and its display settings between a constant's display, an expression node and a
 * stream. Comparison comes in two strengths: SameValue looks at the two numbers, IsEqual also at
 * format and decimals.
 */
#include "math/math_only_const_obj.h"

#include <algorithm>

#include "math/math_const_obj.h"
#include "persist/object_stream.h"

namespace tavlin {

std::unique_ptr<TMathOnlyConstObj> TMathOnlyConstObj::FromConst(const TMathConstObj& display) {
  auto value = std::make_unique<TMathOnlyConstObj>();
  value->Value = display.Value;
  value->Decimals = display.Decimals;
  value->Format = display.Format;
  return value;
}

std::unique_ptr<TMathOnlyConstObj> TMathOnlyConstObj::CopyFrom(const TMathOnlyConstObj& value) {
  return std::make_unique<TMathOnlyConstObj>(value);
}

void TMathOnlyConstObj::Load(TObjectStream& stream) {
  Value = stream.ReadExtended();
  Value2 = stream.ReadExtended();
  // Limited on reading, so a stored count above the maximum cannot get in.
  Decimals = std::min(stream.ReadByte(), TMathConstObj::MaxDecimals);
  Format = stream.ReadByte();
}

void TMathOnlyConstObj::Store(TObjectStream& stream) const {
  stream.WriteExtended(Value);
  stream.WriteExtended(Value2);
  stream.WriteByte(Decimals);
  stream.WriteByte(Format);
}

TOwnedValue TMathOnlyConstObj::CopyValue() const {
  return TOwnedValue(CopyFrom(*this));
}

// TNodeValue is implemented by this class alone (part_kinds.h).

bool TMathOnlyConstObj::IsEqual(const TNodeValue& other) const {
  const auto& number = static_cast<const TMathOnlyConstObj&>(other);
  // The same number shown with 2 and with 3 decimals has the same value but is not equal.
  return SameValue(other) && number.Format == Format && number.Decimals == Decimals;
}

bool TMathOnlyConstObj::SameValue(const TNodeValue& other) const {
  const auto& number = static_cast<const TMathOnlyConstObj&>(other);
  // Compares exactly, without tolerance: a computed 0.1 + 0.2 does not match 0.3.
  return number.Value == Value && number.Value2 == Value2;
}

std::unique_ptr<TMathDispObj> TMathOnlyConstObj::CreateDisplay(TStyleObj* style) const {
  return TMathConstObj::CreateValue(Format, style, Value);
}

}  // namespace tavlin
