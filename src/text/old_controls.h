// The page break and format control of older files, read only to be
// replaced: the first layout of a loaded document turns an old page break
// into a soft page break and a format control into a continuous section
// break (a page setup) that takes over its controls.
//
// Both keep the record they were read with, so a document saved before its
// first layout still holds them in their own form. The controls of a format
// control are read like those of a page setup (ReadControls).
#pragma once

#include <cstdint>
#include <memory>

#include "display/display_obj.h"
#include "persist/collection.h"

namespace tavlin {

class TPageSetupObj;
class TSoftPageBrkObj;
class TStyleObj;

class TOldPageBrkObj : public TDisplayObj {
public:
  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  // The soft page break at this break's y, with its Carry, PaperY and
  // ObjIndex.
  std::unique_ptr<TSoftPageBrkObj> Convert(TStyleObj* style) const;

  uint8_t Reserved = 0;  // stored, no meaning
  int16_t Carry = 0;
  int32_t PaperY = 0;
  int16_t ObjIndex = 0;
};

class TFormatCtrlObj : public TDisplayObj {
public:
  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  // A continuous section break with its top at this object's y, anchored
  // and to be laid out as a loaded one, with the break fields 0; it takes
  // over the controls, which leaves this object without any.
  std::unique_ptr<TPageSetupObj> Convert(TStyleObj* style);

  // Never none; holds only controls.
  std::unique_ptr<TCollection> Controls = std::make_unique<TCollection>();
};

// The replacement of an old form (a soft page break or a page setup in
// style), or none when obj is not an old form.
std::unique_ptr<TDisplayObj> ConvertOldForm(TDisplayObj& obj, TStyleObj* style);

}  // namespace tavlin
