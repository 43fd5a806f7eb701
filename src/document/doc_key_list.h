// The shortcut registry of one file's document: the menu shortcuts the
// window registers, and on top of them the keystrokes of the file's
// engines and the shortcuts of its styles, which are asked of the file
// itself so they are always current.
#pragma once

#include <cstdint>
#include <string>

#include "persist/key_list.h"

namespace tavlin {

class TFileUseObj;

// The kinds KeyKind reports beside a menu command's.
inline constexpr uint8_t kkEngine = 2;
inline constexpr uint8_t kkStyle = 3;

class TDocKeyList : public TKeyList {
public:
  explicit TDocKeyList(const TFileUseObj& owner) : Owner(owner) {}

  bool IsUsed(uint16_t key) const override;
  // An engine's name when an engine has the key.
  std::string UsedBy(uint16_t key) const override;
  uint8_t KeyKind(uint16_t key) const override;

  const TFileUseObj& Owner;

private:
  int16_t EngineFor(uint16_t key) const;
  bool StyleHas(uint16_t key) const;
};

}  // namespace tavlin
