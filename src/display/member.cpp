/*
 * Turns a member's number into its name text for storing and back through GetID on loading.
 */
#include "display/member.h"

#include "display/math_name_list.h"
#include "persist/object_stream.h"

namespace tavlin {

void TMember::Load(TObjectStream& stream) {
  NameID = NameList->GetID(stream.ReadPChar());
}

void TMember::Store(TObjectStream& stream) const {
  const std::string* name = GetName();
  // A number without a text could not be found again on loading, so storing fails; WriteName just
  // writes nothing.
  if (!name) throw Exception("TMember.Store - Unknown name number " + std::to_string(NameID));
  stream.WritePChar(*name);
}

TMember* TMember::Clone() const {
  return new TMember(NameID);
}

const std::string* TMember::GetName() const {
  return NameList->NameOf(NameID);
}

void TMember::WriteName(TExportStream& stream) const {
  if (const std::string* name = GetName()) stream.WriteText(*name);
}

// The pointer is dead after this call.
void TMember::Release() {
  delete this;
}

}  // namespace tavlin
