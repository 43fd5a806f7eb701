/*
 * Builds, copies, compares, loads and stores engine definitions. A definition refers to shared
 * sets by name: a copy looks each name up in the set list it is given, and a stored file holds
 * names only, which the engine list writes after all the definition records. Sets that an engine
 * owns are derived knowledge, so copying, comparing and storing pass over them. Load accepts older
 * record layouts by stream version, while Store writes just the newest one.
 */
#include "engines/math_eng_def.h"

#include <string>

#include "display/math_name_list.h"
#include "persist/errors.h"
#include "persist/key_list.h"
#include "persist/object_stream.h"

namespace tavlin {

namespace {

constexpr int32_t InvalidEngineNameHelp = 6130;

// Versions whose engine records lack a field or store it differently.
constexpr int16_t LastLegacyKeyVersion = 1059;
constexpr int16_t FirstMenuIndexVersion = 1044;
constexpr int16_t FirstOriginVersion = 1045;

// The legacy key codes: the key alone, with Shift, with Ctrl.
constexpr int32_t PlainKeyBase = 10000;
constexpr int32_t ShiftKeyBase = 20000;
constexpr int32_t CtrlKeyBase = 30000;

// The virtual key that types a character on the classic keyboard, and
// whether Shift is needed for it.
struct TTypedKey {
  uint8_t Key;
  bool Shift;
};

// A letter gives its capital's key code, with Shift only for a capital: 'a' is key 'A' alone, 'A'
// the same key with Shift. Digits and whatever else has no case here keep their own code without
// Shift.
TTypedKey KeyOfCharacter(uint8_t c) {
  if (c >= 'a' && c <= 'z') return {static_cast<uint8_t>(c - 'a' + 'A'), false};
  if (c >= 'A' && c <= 'Z') return {c, true};
  switch (c) {
    case '!': return {'1', true};
    case '@': return {'2', true};
    case '#': return {'3', true};
    case '$': return {'4', true};
    case '%': return {'5', true};
    case '^': return {'6', true};
    case '&': return {'7', true};
    case '*': return {'8', true};
    case '(': return {'9', true};
    case ')': return {'0', true};
    case '"': return {222, true};
    case '\'': return {222, false};
    case '=': return {187, false};
    case '+': return {187, true};
    case ',': return {188, false};
    case '<': return {188, true};
    case '-': return {189, false};
    case '_': return {189, true};
    case '.': return {190, false};
    case '>': return {190, true};
    case '/': return {191, false};
    case '?': return {191, true};
    case ';': return {186, false};
    case ':': return {186, true};
    case '[': return {219, false};
    case '{': return {219, true};
    case '\\': return {220, false};
    case '|': return {220, true};
    case ']': return {221, false};
    case '}': return {221, true};
    case '`': return {192, false};
    case '~': return {192, true};
    default: return {c, false};
  }
}

// The sets of setList named as the shared sets of source's list from,
// appended to to.
void MapSetsByName(const TMathEngine& source, const TSetListObj& from, TSetListObj& to, TSetListObj& setList) {
  for (TObject* item : from) {
    auto* set = static_cast<const TSetObj*>(item);
    // The source's own sets hold what it derived for itself; the copy derives its own when it is
    // prepared.
    if (source.OwnsSet(*set)) continue;
    TSetObj* mapped = setList.FindOrAddSet(set->NameID);
    // A set already in the list is not added again, so mapping the same name twice leaves one
    // entry.
    if (to.IndexOf(mapped) < 0) to.AddShared(mapped);
  }
}

int SharedCount(const TMathEngine& engine, const TSetListObj& list) {
  int count = 0;
  for (TObject* item : list)
    if (!engine.OwnsSet(*static_cast<const TSetObj*>(item))) ++count;
  return count;
}

// Every shared set of mine has a set of the same name in theirs.
bool SharedNamesIn(const TMathEngine& engine, const TSetListObj& mine, const TSetListObj& theirs) {
  for (TObject* item : mine) {
    auto* set = static_cast<const TSetObj*>(item);
    if (!engine.OwnsSet(*set) && !theirs.FindSet(set->NameID)) return false;
  }
  // This looks one way only. SameDefinition compares the counts too, so that sets A against A and
  // B, which pass here, differ by 1 to 2.
  return true;
}

int MemberCount(const TSetListObj& list) {
  int count = 0;
  for (TObject* item : list) count += static_cast<const TSetObj*>(item)->Count();
  return count;
}

void StoreNames(TObjectStream& stream, const TMathEngine& engine, const TSetListObj& list) {
  // The count leaves out own sets just as the loop below does; ReadNameList reads exactly this
  // many names, so the two must stay in step.
  stream.WriteInt16(static_cast<int16_t>(SharedCount(engine, list)));
  for (TObject* item : list) {
    auto* set = static_cast<const TSetObj*>(item);
    if (!engine.OwnsSet(*set)) set->Store(stream);
  }
}

// The shared set names separated by blanks, or "None".
void WriteNames(TExportStream& stream, const TMathEngine& engine, const TSetListObj& list) {
  bool any = false;
  for (TObject* item : list) {
    auto* set = static_cast<const TSetObj*>(item);
    if (engine.OwnsSet(*set)) continue;
    if (any) stream.WriteText(" ");
    set->WriteName(stream);
    any = true;
  }
  if (!any) stream.WriteText("None");
}

}  // namespace

// The three ranges are tried before the character rule, which would otherwise take their low byte.
// For example, 20065 is 65 with Shift, while a bare 97, the character 'a', becomes key 65 without
// Shift.
uint16_t LegacyKeystroke(int32_t code) {
  if (code == 0) return 0;
  if (code >= PlainKeyBase && code <= PlainKeyBase + 255) return static_cast<uint16_t>(code - PlainKeyBase);
  if (code >= ShiftKeyBase && code <= ShiftKeyBase + 255) return static_cast<uint16_t>((code - ShiftKeyBase) | scShift);
  if (code >= CtrlKeyBase && code <= CtrlKeyBase + 255) return static_cast<uint16_t>((code - CtrlKeyBase) | scCtrl);
  auto c = static_cast<uint8_t>(code & 0xFF);
  if (c == 0) return 0;
  TTypedKey typed = KeyOfCharacter(c);
  return static_cast<uint16_t>(typed.Key | (typed.Shift ? scShift : 0));
}

void CheckEngineName(std::string_view text) {
  if (!IsValidName(text)) throw Exception(std::string(text) + " is an invalid engine name", InvalidEngineNameHelp);
}

bool TMathEngDef::IsDerivedSetName(int16_t nameID) {
  return nameID == NameList->InternalID || nameID == NameList->CurrentID;
}

TMathEngDef::TMathEngDef(int16_t nameID, TMathEngList* engList) : TMathEngine(nameID), EngList(engList) {}

std::unique_ptr<TMathEngDef> TMathEngDef::CreateCopy(const TMathEngDef& source, TMathEngList* engList,
                                                     TSetListObj& setList) {
  auto copy = std::make_unique<TMathEngDef>(source.NameID, engList);
  copy->Kind = source.Kind;
  copy->Keystroke = source.Keystroke;
  copy->InDefaultMenu = source.InDefaultMenu;
  // MenuIndex is not copied and stays at -1, so the copy holds no menu item until one is given to
  // it.
  copy->Origin = oInherited;
  copy->TakeSetsOf(source, setList);
  return copy;
}

// NameID, Origin and MenuIndex stay as they are. The source must be another definition, since its
// lists are read only after the lists here are emptied.
void TMathEngDef::CopyDefinition(const TMathEngDef& source, TSetListObj& setList) {
  Keystroke = source.Keystroke;
  Kind = source.Kind;
  InDefaultMenu = source.InDefaultMenu;
  // What was derived from the old sets is no knowledge about the new ones.
  ReleaseOwnSets();
  FactSets.DeleteAll();
  RuleSets.DeleteAll();
  TakeSetsOf(source, setList);
  Unprepare();
}

void TMathEngDef::TakeSetsOf(const TMathEngDef& source, TSetListObj& setList) {
  MapSetsByName(source, source.FactSets, FactSets, setList);
  MapSetsByName(source, source.RuleSets, RuleSets, setList);
}

// The order of the sets does not matter, and neither does a difference in InDefaultMenu, MenuIndex
// or Origin.
bool TMathEngDef::SameDefinition(const TMathEngDef& other) const {
  return Keystroke == other.Keystroke && SharedCount(*this, FactSets) == SharedCount(other, other.FactSets) &&
         SharedCount(*this, RuleSets) == SharedCount(other, other.RuleSets) &&
         SharedNamesIn(*this, FactSets, other.FactSets) && SharedNamesIn(*this, RuleSets, other.RuleSets);
}

// This counts members, not sets: two sets of 3 and 4 members give 7. Own sets in the lists count
// as well, and a set in both lists counts twice.
int TMathEngDef::SetCount() const {
  return MemberCount(FactSets) + MemberCount(RuleSets);
}

void TMathEngDef::Load(TObjectStream& stream) {
  TMathEngine::Load(stream);
  if (stream.Version <= LastLegacyKeyVersion) {
    Keystroke = LegacyKeystroke(stream.ReadInt32());
  } else {
    Keystroke = stream.ReadWord();
  }
  // The field is read for every version to move the stream past it; before version 1044 its value
  // is then dropped for -1.
  MenuIndex = stream.ReadInt16();
  if (stream.Version < FirstMenuIndexVersion) {
    MenuIndex = -1;
  } else if (MenuIndex < -1 || MenuIndex > MaxMenuIndex) {
    throw ObjStrError("TMathEngDef.Load - Bad menu index " + std::to_string(MenuIndex));
  }
  if (stream.Version < FirstOriginVersion) {
    Origin = oUnknown;
  } else {
    Origin = stream.ReadByte();
    // Origin is unsigned, so checking the upper end is enough.
    if (Origin > oMarkOverride) throw ObjStrError("TMathEngDef.Load - Bad origin " + std::to_string(Origin));
  }
  // InDefaultMenu is not in the record but follows from it: an own engine at item 3 gives 1, an
  // inherited one at item 3 gives 0. Files before version 1045 give 0 throughout, as their origin
  // is oUnknown.
  InDefaultMenu = Origin == oOwn && MenuIndex != -1 ? 1 : 0;
}

// The order and widths must match the newest branch of Load; a change here needs a new version
// limit there.
void TMathEngDef::Store(TObjectStream& stream) const {
  TMathEngine::Store(stream);
  stream.WriteWord(Keystroke);
  stream.WriteInt16(MenuIndex);
  stream.WriteByte(Origin);
}

void TMathEngDef::StoreSetNames(TObjectStream& stream) const {
  StoreNames(stream, *this, RuleSets);
  StoreNames(stream, *this, FactSets);
}

// One line of four fields: name, rule sets, fact sets, keystroke. An engine with no shared sets
// and an empty key text gives its name followed by ",None,None,None".
void TMathEngDef::WriteInfo(TExportStream& stream) const {
  WriteName(stream);
  stream.WriteText(",");
  WriteNames(stream, *this, RuleSets);
  stream.WriteText(",");
  WriteNames(stream, *this, FactSets);
  stream.WriteText(",");
  std::string key = ShortCutText(Keystroke);
  stream.WriteText(key.empty() ? std::string("None") : "\"" + key + "\"");
  stream.WriteText("\r\n");
}

}  // namespace tavlin
