/*
 * Checks the global list that gives names their 16-bit numbers, from the fixed built-in numbering
 * and the handing out of new numbers to the translation of numbers stored in a file, and the
 * syntax check for names. The fixture rebuilds NameList with its built-ins before a test and frees
 * it afterwards, so the first new name of a test gets 53. Records are written to bytes with
 * Written and read back with Reader. A stored member carries its text and not its number, which
 * lets it move between runs whose lists differ.
 */
#include "display/math_name_list.h"

#include <gtest/gtest.h>

#include "display/display_classes.h"
#include "display/member.h"
#include "harness/stream_bytes.h"

namespace tavlin {
namespace {

using namespace test;

class NameListTest : public ::testing::Test {
protected:
  // SetUp runs once per test, so both registrations have to bear being repeated within one
  // process.
  void SetUp() override {
    RegisterPersistClasses();
    RegisterDisplayClasses();
    NameList.Create(TMathNameList::WithBuiltIns);
  }
  void TearDown() override { NameList.Free(); }
};

TEST_F(NameListTest, AFreshListHoldsTheBuiltInNamesInRegistrationOrder) {
  // The position is the number: entry 40 is Matrix and entry 49 is Matrix9. Inserting or moving a
  // name shifts those behind it, and the table of ID fields below must then follow.
  const char* expected[] = {"Num",          "Num1",          "Num2",        "Num3",        "Num4",       "Num5",
                            "Num6",         "Num7",          "Num8",        "Num9",        "SciNum",     "Parenth",
                            "Nil",          "Assert",        "ClearAssert", "Else",        "EngineCall", "EngCallDef",
                            "Fact",         "Rule",          "Result",      "ToSet",       "Comma",      "_Internal",
                            "_Current",     "With",          "Show",        "Real_Eval",   "Int_Eval",   "Boolean_Eval",
                            "Real_Convert", "Int_Convert",   "Fetch",       "UsingRules",  "UsingFacts", "External",
                            "CtrlClick",    "PrevHighlight", "SetList",     "DefBox",      "Matrix",     "Matrix1",
                            "Matrix2",      "Matrix3",       "Matrix4",     "Matrix5",     "Matrix6",    "Matrix7",
                            "Matrix8",      "Matrix9",       "Matrix_Add",  "Matrix_Mult", "ConstExpr"};
  ASSERT_EQ(NameList->GetCount(), 53);
  for (int16_t i = 0; i < 53; ++i) {
    // A missing number ends the test here, because the next line dereferences the result.
    ASSERT_NE(NameList->FindID(i), nullptr) << i;
    EXPECT_EQ(NameList->FindID(i)->Name, expected[i]) << i;
  }
  const TMathNameList& n = *NameList;
  // The ID fields must agree with the positions above. Of the numbered runs only the ends are
  // listed, such as Matrix1 at 41 and Matrix9 at 49.
  const std::pair<int16_t, int> fields[] = {
      {n.NumID, 0},         {n.Num9ID, 9},         {n.SciNumID, 10},      {n.ParenthID, 11},    {n.NilID, 12},
      {n.AssertID, 13},     {n.ClearAssertID, 14}, {n.ElseID, 15},        {n.EngineCallID, 16}, {n.EngCallDefID, 17},
      {n.FactID, 18},       {n.RuleID, 19},        {n.ResultID, 20},      {n.ToSetID, 21},      {n.CommaID, 22},
      {n.InternalID, 23},   {n.CurrentID, 24},     {n.WithID, 25},        {n.ShowID, 26},       {n.RealEvalID, 27},
      {n.IntEvalID, 28},    {n.BooleanEvalID, 29}, {n.RealConvertID, 30}, {n.IntConvertID, 31}, {n.FetchID, 32},
      {n.UsingRulesID, 33}, {n.UsingFactsID, 34},  {n.ExternalID, 35},    {n.CtrlClickID, 36},  {n.PrevHighlightID, 37},
      {n.SetListID, 38},    {n.DefBoxID, 39},      {n.MatrixID, 40},      {n.Matrix1ID, 41},    {n.Matrix9ID, 49},
      {n.MatrixAddID, 50},  {n.MatrixMultID, 51},  {n.ConstExprID, 52},
  };
  for (auto [field, number] : fields) EXPECT_EQ(field, number);
  // Both ranges are checked at an edge: 0 is the plain Num and no numbered variable, and 50 is
  // Matrix_Add, one past Matrix9.
  EXPECT_TRUE(n.IsNumVariable(9));
  EXPECT_FALSE(n.IsNumVariable(0));
  EXPECT_TRUE(n.IsMatrixVariable(41));
  EXPECT_FALSE(n.IsMatrixVariable(50));
}

TEST_F(NameListTest, NewNamesGetTheNextNumberOnce) {
  EXPECT_EQ(NameList->GetID("Num9"), 9);
  // The built-ins take 0 to 52, so the first new name gets 53. Asking again returns that number
  // and adds no second entry.
  EXPECT_EQ(NameList->GetID("Sum"), 53);
  EXPECT_EQ(NameList->GetID("Sum"), 53);
  EXPECT_EQ(NameList->GetID("num"), 54);  // names are case-sensitive
  EXPECT_EQ(*NameList->NameOf(54), "num");
  EXPECT_EQ(NameList->FindID(55), nullptr);
  EXPECT_EQ(NameList->NameOf(-1), nullptr);
}

TEST_F(NameListTest, AFullListRaisesInsteadOfCorruptingNumbers) {
  // Each added name carries the number it receives, so looking up n16379 must give 16379.
  for (int i = NameList->GetCount(); i < MaxCollectionSize; ++i) NameList->GetID("n" + std::to_string(i));
  EXPECT_EQ(NameList->GetID("n16379"), 16379);
  EXPECT_THROW(NameList->GetID("one too many"), Exception);
  EXPECT_EQ(NameList->GetCount(), MaxCollectionSize);
}

TEST_F(NameListTest, MembersAreStoredByTextAndTakeTheNumbersOfTheLoadingRun) {
  TMember x(NameList->GetID("x"));
  TBytes bytes = Written([&](TObjectStream& s) { s.Put(&x); });
  // Class number 1710 with its low byte first, a 16-bit text length, the letter and a closing
  // zero. The number 53 that x had is not in the record.
  EXPECT_EQ(bytes, (TBytes{0xAE, 0x06, 0x01, 0x00, 'x', 0x00}));

  NameList.Create(TMathNameList::WithBuiltIns);  // a later run
  // Here y takes 53, so x, which loading adds to the list, must become 54.
  NameList->GetID("y");
  auto back = Reader(bytes)->Get<TMember>();
  EXPECT_EQ(back->NameID, 54);
  EXPECT_EQ(*back->GetName(), "x");
  std::unique_ptr<TMember> clone(back->Clone());
  EXPECT_TRUE(clone->IsSame(*back));

  // No name has the number 20000, so there is no text to store and Put must throw.
  TMember unknown(20000);
  EXPECT_EQ(unknown.GetName(), nullptr);
  EXPECT_THROW(Written([&](TObjectStream& s) { s.Put(&unknown); }), Exception);
}

TEST_F(NameListTest, LegacyNumbersTranslateThroughTheFilesList) {
  // The list a legacy file stores: x as 7, Sum as 60, in a 1712 record.
  TMathNameList fileList;
  fileList.Duplicates = TSortedCollection::Allow;
  // The numbers come from the objects and not from their position, so FindID(60) has to succeed in
  // a list of three.
  fileList.Add(std::make_unique<TMathNameObj>("x", 7));
  fileList.Add(std::make_unique<TMathNameObj>("Sum", 60));
  fileList.Add(std::make_unique<TMathNameObj>("Num", 0));
  TBytes bytes = Written([&](TObjectStream& s) { s.Put(&fileList); });
  auto loaded = Reader(bytes)->Get<TMathNameList>();
  EXPECT_EQ(loaded->GetCount(), 3);
  EXPECT_EQ(loaded->FindID(60)->Name, "Sum");

  NameList->GetID("Sum");  // already known to this run as 53
  // File number 60 leads to the 53 that Sum already has, while x, new to this run, is added as 54.
  NameList->SetTranslation(*loaded);
  EXPECT_EQ(NameList->Translate(60), 53);
  EXPECT_EQ(NameList->Translate(7), 54);
  EXPECT_EQ(NameList->Translate(0), 0);
  // Every name of the run that the file does not list has no file number:
  // -1 must not find one of them.
  for (int16_t unknown : {int16_t(8), int16_t(-1), int16_t(INT16_MIN)}) {
    // A plain EXPECT_THROW would not let the message be compared.
    try {
      NameList->Translate(unknown);
      ADD_FAILURE() << "translated the unknown number " << unknown;
    } catch (const ObjStrError& e) {
      EXPECT_STREQ(e.what(), "TMathNameList.Translate - Translation error ") << unknown;
    }
  }
  NameList->SetTranslation(TMathNameList());  // a new file forgets the old numbers
  EXPECT_THROW(NameList->Translate(60), Exception);
}

TEST_F(NameListTest, ALoadedListMustHoldNames) {
  // A name list whose second item is nil, and one holding a member.
  TBytes nilItem = {0xB0, 0x06, 0x02, 0x00, 0xAF, 0x06, 0x01, 0x00, 'x', 0x00, 0x07, 0x00, 0x00, 0x00, 0x02};
  EXPECT_THROW(Reader(nilItem)->Get(), ObjStrError);
  TBytes member = {0xB0, 0x06, 0x01, 0x00, 0xAE, 0x06, 0x01, 0x00, 'x', 0x00, 0x02};
  EXPECT_THROW(Reader(member)->Get(), ObjStrError);
}

TEST(IsValidNameTest, LettersThenLettersDigitsAndThreeMarks) {
  // The last two cases mark the length limit: 29 characters pass and 30 fail. Digits and marks may
  // not come first, and the byte 0xE9 is refused.
  const std::pair<const char*, bool> cases[] = {
      {"x", true},
      {"Sum", true},
      {"f'", true},
      {"is_prime?", true},
      {"a1", true},
      {"", false},
      {"1a", false},
      {"_x", false},
      {"a b", false},
      {"a-b", false},
      {"\xe9t\xe9", false},
      {"abcdefghijklmnopqrstuvwxyzabc", true},
      {"abcdefghijklmnopqrstuvwxyzabcd", false},
  };
  for (auto [text, valid] : cases) EXPECT_EQ(IsValidName(text), valid) << text;
}

}  // namespace
}  // namespace tavlin
