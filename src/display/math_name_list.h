// The run's name list: every object, rule, engine and set name is interned
// here once and compared everywhere by its number.
//
// Numbers are given in order of registration (a new name gets the current
// count), so they run 0, 1, 2 ... without gaps and are never reused: names
// are never removed. The 53 built-in names have the fixed numbers 0 to 52,
// which code reads from the list's fields, never as literals; the number
// variables Num1..Num9 (1..9) and Matrix1..Matrix9 (41..49) are consecutive.
// Legacy files (versions 1042 to 1050) refer to names by the numbers of the
// run that wrote them; `SetTranslation` and `Translate` map those.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persist/collection.h"

namespace tavlin {

class TMathNameObj : public TStreamObject {
public:
  TMathNameObj() = default;
  TMathNameObj(std::string name, int16_t id) : Name(std::move(name)), ID(id) {}

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  std::string Name;
  int16_t ID = 0;
  // The number the name had in the legacy file being loaded; -1 for none.
  int16_t FileID = -1;
};

class TMathNameList : public TSortedCollection {
public:
  struct TWithBuiltIns {};
  static constexpr TWithBuiltIns WithBuiltIns{};

  // An empty list, as a legacy file's list is loaded into.
  TMathNameList() = default;
  // The run's list, holding the 53 built-in names.
  explicit TMathNameList(TWithBuiltIns);

  int Compare(TKey key1, TKey key2) const override;
  TKey KeyOf(const TObject* item) const override;

  // The number of `text`, registering it first when it is new.
  int16_t GetID(std::string_view text);
  // nullptr when no name has the number.
  const TMathNameObj* FindID(int16_t number) const;
  // The text of a number, nullptr when unknown.
  const std::string* NameOf(int16_t number) const;

  void SetTranslation(const TMathNameList& fileList);
  // The run's number for a number of the legacy file; raises ObjStrError
  // "TMathNameList.Translate - Translation error " when the file had none
  // (a negative number never names one).
  int16_t Translate(int16_t fileNumber) const;

  int16_t NumID = -1, Num9ID = -1, SciNumID = -1, MatrixID = -1, Matrix1ID = -1, Matrix9ID = -1, ParenthID = -1,
          NilID = -1, AssertID = -1, ClearAssertID = -1, ElseID = -1, EngineCallID = -1, EngCallDefID = -1, FactID = -1,
          RuleID = -1, ResultID = -1, ToSetID = -1, WithID = -1, CommaID = -1, InternalID = -1, CurrentID = -1,
          ShowID = -1, RealEvalID = -1, IntEvalID = -1, BooleanEvalID = -1, RealConvertID = -1, IntConvertID = -1,
          FetchID = -1, UsingRulesID = -1, UsingFactsID = -1, ExternalID = -1, CtrlClickID = -1, PrevHighlightID = -1,
          SetListID = -1, DefBoxID = -1, MatrixAddID = -1, MatrixMultID = -1, ConstExprID = -1;

  bool IsNumVariable(int16_t id) const { return NumID < id && id <= Num9ID; }
  bool IsMatrixVariable(int16_t id) const { return Matrix1ID <= id && id <= Matrix9ID; }

protected:
  void CheckLoaded(const TObject* item) const override { RequireItem<TMathNameObj>(item, false); }

private:
  // The names of this run by number, for constant-time lookups; a loaded
  // legacy list keeps its stored numbers and is searched instead.
  std::vector<TMathNameObj*> ByNumber;
};

// The name list of the run, created by the start-up routine.
inline TRunGlobal<TMathNameList> NameList("NameList");

// 1 to 29 characters: a letter, then letters, digits, apostrophes,
// question marks or underscores.
bool IsValidName(std::string_view text);

}  // namespace tavlin
