/*
 * Interns names: the collection is sorted by text for lookup, while ByNumber holds the same
 * entries in order of registration for lookup by number. GetID is the way into both, so they stay
 * in step. For a legacy file, SetTranslation must run with the file's own list before Translate is
 * called; it notes the file's numbers in the FileID of the run's entries, which Translate then
 * searches.
 */
#include "display/math_name_list.h"

#include "persist/object_stream.h"

namespace tavlin {

namespace {

// A legacy file refers to a name it does not list: damaged data.
constexpr char TranslationError[] = "TMathNameList.Translate - Translation error ";

}  // namespace

void TMathNameObj::Load(TObjectStream& stream) {
  Name = stream.ReadPChar();
  ID = stream.ReadInt16();
  // The file number belongs to one load and is not stored.
  FileID = -1;
}

void TMathNameObj::Store(TObjectStream& stream) const {
  stream.WritePChar(Name);
  stream.WriteInt16(ID);
}

// The order of these calls is the numbering, so inserting or moving one shifts every later number.
TMathNameList::TMathNameList(TWithBuiltIns) {
  auto range = [&](const char* stem, int first, int last) {
    int16_t id = -1;
    for (int i = first; i <= last; ++i) id = GetID(stem + std::to_string(i));
    return id;
  };
  NumID = GetID("Num");
  range("Num", 1, 8);
  Num9ID = GetID("Num9");
  // Num is 0 and Num1 to Num8 follow, so Num9 must be 9; IsNumVariable relies on that unbroken
  // run.
  if (Num9ID != 9) Diagnostic("TMathNameList.Create - wrong NumID");
  SciNumID = GetID("SciNum");
  ParenthID = GetID("Parenth");
  NilID = GetID("Nil");
  AssertID = GetID("Assert");
  ClearAssertID = GetID("ClearAssert");
  ElseID = GetID("Else");
  EngineCallID = GetID("EngineCall");
  EngCallDefID = GetID("EngCallDef");
  FactID = GetID("Fact");
  RuleID = GetID("Rule");
  ResultID = GetID("Result");
  ToSetID = GetID("ToSet");
  CommaID = GetID("Comma");
  InternalID = GetID("_Internal");
  CurrentID = GetID("_Current");
  WithID = GetID("With");
  ShowID = GetID("Show");
  RealEvalID = GetID("Real_Eval");
  IntEvalID = GetID("Int_Eval");
  BooleanEvalID = GetID("Boolean_Eval");
  RealConvertID = GetID("Real_Convert");
  IntConvertID = GetID("Int_Convert");
  FetchID = GetID("Fetch");
  UsingRulesID = GetID("UsingRules");
  UsingFactsID = GetID("UsingFacts");
  ExternalID = GetID("External");
  CtrlClickID = GetID("CtrlClick");
  PrevHighlightID = GetID("PrevHighlight");
  SetListID = GetID("SetList");
  DefBoxID = GetID("DefBox");
  MatrixID = GetID("Matrix");
  Matrix1ID = GetID("Matrix1");
  // Matrix2 to Matrix8 need no fields, but must be registered here so that Matrix1 to Matrix9 stay
  // a closed range.
  range("Matrix", 2, 8);
  Matrix9ID = GetID("Matrix9");
  MatrixAddID = GetID("Matrix_Add");
  MatrixMultID = GetID("Matrix_Mult");
  ConstExprID = GetID("ConstExpr");
}

int TMathNameList::Compare(TKey key1, TKey key2) const {
  int c = static_cast<const std::string*>(key1)->compare(*static_cast<const std::string*>(key2));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

TSortedCollection::TKey TMathNameList::KeyOf(const TObject* item) const {
  return &static_cast<const TMathNameObj*>(item)->Name;
}

int16_t TMathNameList::GetID(std::string_view text) {
  std::string name(text);
  int index;
  // On a miss, index is the sorted position where the new name belongs, and Insert uses it below.
  if (Search(&name, index)) return At<TMathNameObj>(index)->ID;
  if (GetCount() >= MaxCollectionSize)
    throw Exception("TMathNameList.GetID - The name list is full (" + std::to_string(MaxCollectionSize) + " names)");
  // The count before insertion is also the next free slot of ByNumber, which makes number and slot
  // agree.
  auto id = static_cast<int16_t>(GetCount());
  auto owned = std::make_unique<TMathNameObj>(std::move(name), id);
  TMathNameObj* entry = owned.get();
  Insert(index, std::move(owned));
  ByNumber.push_back(entry);
  return id;
}

const TMathNameObj* TMathNameList::FindID(int16_t number) const {
  // In a loaded list ByNumber is empty, so the search below decides there.
  if (number >= 0 && static_cast<std::size_t>(number) < ByNumber.size()) return ByNumber[number];
  for (TObject* item : *this) {
    auto* entry = static_cast<const TMathNameObj*>(item);
    if (entry->ID == number) return entry;
  }
  return nullptr;
}

const std::string* TMathNameList::NameOf(int16_t number) const {
  const TMathNameObj* entry = FindID(number);
  return entry ? &entry->Name : nullptr;
}

void TMathNameList::SetTranslation(const TMathNameList& fileList) {
  // Numbers left from an earlier file would otherwise be taken for this one's.
  for (TObject* item : *this) static_cast<TMathNameObj*>(item)->FileID = -1;
  for (TObject* item : fileList) {
    auto* stored = static_cast<const TMathNameObj*>(item);
    // GetID registers a name that is new to the run, so the slot exists. If the file has a name as
    // 60 and the run gives it 53, Translate(60) returns 53.
    ByNumber.at(GetID(stored->Name))->FileID = stored->ID;
  }
}

int16_t TMathNameList::Translate(int16_t fileNumber) const {
  // -1 is the file number of every name the file does not list.
  if (fileNumber < 0) throw ObjStrError(TranslationError);
  for (TObject* item : *this) {
    auto* entry = static_cast<const TMathNameObj*>(item);
    if (entry->FileID == fileNumber) return entry->ID;
  }
  throw ObjStrError(TranslationError);
}

bool IsValidName(std::string_view text) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // Only ASCII letters count. Built-in names such as "_Internal" fail this test, so a name that
  // passes it cannot be one of them.
  if (text.empty() || text.size() > 29 || !letter(text[0])) return false;
  for (char c : text.substr(1))
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '\'' && c != '?' && c != '_') return false;
  return true;
}

}  // namespace tavlin
