#include "document/doc_key_list.h"

#include "display/math_name_list.h"
#include "document/defaults.h"
#include "document/file_use_obj.h"
#include "engines/math_eng_list.h"
#include "styles/style_list.h"

namespace tavlin {

// The name number of the engine bound to key, -1 for none (an engine may
// carry the name of number 0).
int16_t TDocKeyList::EngineFor(uint16_t key) const {
  return Owner.Engines ? Owner.Engines->EngineForKeyOrNone(key) : int16_t(-1);
}

bool TDocKeyList::StyleHas(uint16_t key) const {
  return Owner.Defaults->Styles->FindByShortCut(key) != nullptr;
}

bool TDocKeyList::IsUsed(uint16_t key) const {
  return EngineFor(key) >= 0 || StyleHas(key) || TKeyList::IsUsed(key);
}

std::string TDocKeyList::UsedBy(uint16_t key) const {
  if (const int16_t engine = EngineFor(key); engine >= 0) {
    const std::string* name = NameList->NameOf(engine);
    return name ? name->substr(0, 255) : std::string();
  }
  return TKeyList::UsedBy(key);
}

uint8_t TDocKeyList::KeyKind(uint16_t key) const {
  if (EngineFor(key) >= 0) return kkEngine;
  if (StyleHas(key)) return kkStyle;
  return TKeyList::KeyKind(key);
}

}  // namespace tavlin
