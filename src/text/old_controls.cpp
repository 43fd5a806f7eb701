/*
 * Reads and writes two legacy display objects in their own record layouts and builds the current
 * object that stands in for each. ConvertOldForm picks the conversion by the object's dynamic
 * type, and the caller owns the result.
 */
#include "text/old_controls.h"

#include "persist/object_stream.h"
#include "text/break_obj.h"
#include "text/page_setup.h"

namespace tavlin {

void TOldPageBrkObj::Load(TObjectStream& stream) {
  TDisplayObj::Load(stream);
  Reserved = stream.ReadByte();
  // The reads follow the order of the writes in Store; the record has no field tags, so both must
  // change together.
  Carry = ReadCarry(stream, *this);
  PaperY = stream.ReadInt32();
  ObjIndex = stream.ReadInt16();
}

void TOldPageBrkObj::Store(TObjectStream& stream) const {
  TDisplayObj::Store(stream);
  stream.WriteByte(Reserved);
  stream.WriteInt16(Carry);
  stream.WriteInt32(PaperY);
  stream.WriteInt16(ObjIndex);
}

std::unique_ptr<TSoftPageBrkObj> TOldPageBrkObj::Convert(TStyleObj* style) const {
  auto soft = std::make_unique<TSoftPageBrkObj>(style, Y, PaperY);
  soft->Carry = Carry;
  soft->ObjIndex = ObjIndex;
  return soft;
}

void TFormatCtrlObj::Load(TObjectStream& stream) {
  TDisplayObj::Load(stream);
  Controls = ReadControls(stream, "TFormatCtrlObj.Load");
}

void TFormatCtrlObj::Store(TObjectStream& stream) const {
  TDisplayObj::Store(stream);
  stream.Put(Controls.get());
}

std::unique_ptr<TPageSetupObj> TFormatCtrlObj::Convert(TStyleObj* style) {
  auto setup = std::make_unique<TPageSetupObj>(style, nullptr, Y);
  // Read from a file, it stands as a loaded page setup does: its top at y,
  // to be laid out.
  setup->Anchor = TAnchor::TopLeft;
  setup->LayoutValid = 0;
  // Delete hands each control over without freeing it, so the count falls until the list is empty.
  // SetControl replaces a control of the same class, so of two duplicates the later one stays.
  while (Controls->GetCount() > 0)
    setup->SetControl(std::unique_ptr<TControlObj>(static_cast<TControlObj*>(Controls->Delete(0))));
  return setup;
}

std::unique_ptr<TDisplayObj> ConvertOldForm(TDisplayObj& obj, TStyleObj* style) {
  if (auto* old = dynamic_cast<TOldPageBrkObj*>(&obj)) return old->Convert(style);
  if (auto* old = dynamic_cast<TFormatCtrlObj*>(&obj)) return old->Convert(style);
  return nullptr;
}

}  // namespace tavlin
