// An engine as a document defines it: a math engine with its keystroke,
// its place in the popup menu and where it comes from (its own document
// or a used file).
//
// Origin says where the definition comes from: oOwn, oInherited from a
// used file, oOverride (own, replacing a used file's engine), oUnknown in
// files written before inheritance was recorded; oMarkInherited and
// oMarkOverride exist only while inheritance is recomputed. Prepared
// caches the facts and rules derived from the sets ("_Internal"); any
// change of the definition or its sets clears it.
#pragma once

#include <cstdint>
#include <string_view>

#include "engines/math_engine.h"

namespace tavlin {

class TExportStream;

// The keystroke of a stored 32-bit key code of older files: 0 none,
// 10000-10255 the key alone, 20000-20255 with Shift, 30000-30255 with
// Ctrl, anything else the character in the low byte (0 none) as the key
// that types it.
uint16_t LegacyKeystroke(int32_t code);

// The name rule of engines: raises " is an invalid engine name" (help
// context 6130) after the text when it is not a valid name.
void CheckEngineName(std::string_view text);

class TMathEngDef : public TMathEngine {
public:
  static constexpr uint8_t oOwn = 0;
  static constexpr uint8_t oInherited = 1;
  static constexpr uint8_t oOverride = 2;
  static constexpr uint8_t oUnknown = 3;
  static constexpr uint8_t oMarkInherited = 4;
  static constexpr uint8_t oMarkOverride = 5;
  static constexpr int16_t MaxMenuIndex = 20;

  // "_Internal" and "_Current", the names of derived sets, which stored
  // set names of definitions may hold and which loading skips.
  static bool IsDerivedSetName(int16_t nameID);

  // The blank definition that loading fills.
  TMathEngDef() = default;
  // A new own definition with empty lists and no keystroke or menu entry.
  TMathEngDef(int16_t nameID, TMathEngList* engList);

  // An inherited copy of source: name, Kind, Keystroke, InDefaultMenu; no
  // menu entry; its sets are the sets of setList with the names of
  // source's sets (created there when missing; own sets skipped).
  static std::unique_ptr<TMathEngDef> CreateCopy(const TMathEngDef& source, TMathEngList* engList,
                                                 TSetListObj& setList);

  // The engine record, Keystroke, MenuIndex, Origin, with the older
  // layouts of versions up to 1059 (32-bit key codes), 1043 (no menu
  // index) and 1044 (no origin).
  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  // Takes over Keystroke, Kind, InDefaultMenu and the two set lists
  // (mapped by name into setList) and unprepares.
  void CopyDefinition(const TMathEngDef& source, TSetListObj& setList);
  // The same keystroke and the same set names (the kind and the own,
  // derived sets are not compared).
  bool SameDefinition(const TMathEngDef& other) const;
  void Unprepare() { Prepared = 0; }
  // Runs the facts through the rules into the "_Internal" sets.
  void Prepare();
  // The members of all fact and rule sets together.
  int SetCount() const;
  // The definition's line of the engine information export.
  void WriteInfo(TExportStream& stream) const;
  // The set names as the record of the engine list stores them after the
  // definitions: rule sets, then fact sets, each a 16-bit count and names.
  void StoreSetNames(TObjectStream& stream) const;

  TMathEngList* EngList = nullptr;
  uint8_t Origin = oOwn;
  uint16_t Keystroke = 0;
  int16_t MenuIndex = -1;
  uint8_t InDefaultMenu = 0;

private:
  void TakeSetsOf(const TMathEngDef& source, TSetListObj& setList);
};

}  // namespace tavlin
