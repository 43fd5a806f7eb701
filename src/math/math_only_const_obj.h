// The display-free number that an expression node holds as its `Value`:
// what rules match and the evaluator computes with. Both numbers are
// extended reals (long double), as the files store them.
//
// Beside the number it keeps the display settings of the display it came
// from (`Decimals` 0 to TMathConstObj::MaxDecimals, `Format`), so that a
// result shows the way its source did. `Value2` is a second number that is
// stored and compared; values made from a display have it 0.
#pragma once

#include <cstdint>
#include <memory>

#include "math/part_kinds.h"

namespace tavlin {

class TMathConstObj;

class TMathOnlyConstObj : public TStreamObject, public TNodeValue {
public:
  TMathOnlyConstObj() = default;

  static std::unique_ptr<TMathOnlyConstObj> FromConst(const TMathConstObj& display);
  static std::unique_ptr<TMathOnlyConstObj> CopyFrom(const TMathOnlyConstObj& value);

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  // ---- TNodeValue
  TOwnedValue CopyValue() const override;
  bool IsEqual(const TNodeValue& other) const override;
  bool SameValue(const TNodeValue& other) const override;
  // CreateValue of the format and number; the display picks its decimals.
  std::unique_ptr<TMathDispObj> CreateDisplay(TStyleObj* style) const override;

  long double Value = 0;
  long double Value2 = 0;
  uint8_t Decimals = 0;
  uint8_t Format = 0;
};

}  // namespace tavlin
