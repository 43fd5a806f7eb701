/*
 * Checks engine definitions and engine lists from three sides: the exact bytes they are stored as,
 * how they are copied and compared, and which sets they own. Definitions are read in two steps,
 * first the list with its records and then, from the same stream, the set names, which fill the
 * definitions with sets shared through one file set list. Sets that an engine made for itself are
 * added by the tests to show that they are not stored, copied, compared or exported. The expected
 * bytes are spelled out by hand, so a change of layout fails here even if writing and reading
 * still agree.
 */
#include "engines/math_eng_def.h"

#include "engines/eng_def_fixture.h"
#include "engines/run_result.h"
#include "math/expr_text.h"
#include "persist/errors.h"
#include "persist/key_list.h"
#include "persist/stream_ids.h"

namespace tavlin {
namespace {

using test::Bytes;
using test::Concat;
using test::Int16;
using test::Int32;
using test::PChar;
using test::Reader;
using test::TBytes;

class EngDefTest : public test::TEngDefTest {};

// ---- Legacy keystrokes

struct TLegacyKeyRow {
  int32_t Code;
  uint16_t Keystroke;
};

// Two notations share one number. Codes from 10000, 20000 and 30000 carry a key code plus nothing,
// Shift or Ctrl, so 20065 is key 65 with Shift. Other codes count as a character in the low byte,
// turned into the key that types it: 'a' (97) gives key 65, and '!' gives '1' with Shift. 10256 is
// 0x2810, past the last key code 255 of its range, so its low byte 0x10 gives 16.
TEST(LegacyKeystroke, KeyCodesAndCharacters) {
  const TLegacyKeyRow rows[] = {
      {0, 0},
      {10065, 65},
      {20065, 65 | scShift},
      {30065, 65 | scCtrl},
      {10000, 0},
      {20255, 255 | scShift},
      {'a', 65},
      {'z', 90},
      {'A', 65 | scShift},
      {'!', '1' | scShift},
      {')', '0' | scShift},
      {'"', 222 | scShift},
      {'\'', 222},
      {'+', 187 | scShift},
      {'<', 188 | scShift},
      {'_', 189 | scShift},
      {'>', 190 | scShift},
      {'?', 191 | scShift},
      {':', 186 | scShift},
      {'{', 219 | scShift},
      {'|', 220 | scShift},
      {'}', 221 | scShift},
      {'~', 192 | scShift},
      {'7', '7'},
      {' ', ' '},
      {256, 0},             // the low byte is 0: no key
      {10256, 16},          // outside the key-code ranges: its low byte
      {0x1200 + 'q', 'Q'},  // only the low byte counts
  };
  for (const TLegacyKeyRow& row : rows) EXPECT_EQ(LegacyKeystroke(row.Code), row.Keystroke) << "code " << row.Code;
}

// ---- The definition record

TEST_F(EngDefTest, RecordInTheCurrentLayout) {
  TMathEngDef def(ID("Simplify"), nullptr);
  def.Kind = TEngineKind::CompleteRebuild;
  def.Keystroke = 'S' | scCtrl;
  def.MenuIndex = 3;
  def.Origin = TMathEngDef::oOverride;
  // The record is the name, a byte for the kind, the keystroke and the menu index as 16-bit
  // numbers, and a byte for the origin. The definition belongs to no list here, as storing a
  // single record needs none.
  TBytes bytes = test::Written([&](TObjectStream& stream) { def.Store(stream); });
  EXPECT_EQ(bytes, Concat({PChar("Simplify"), Bytes({2}), Int16('S' | scCtrl), Int16(3), Bytes({2})}));

  TMathEngDef loaded;
  loaded.Load(*Reader(bytes));
  EXPECT_EQ(loaded.NameID, ID("Simplify"));
  EXPECT_EQ(loaded.Kind, TEngineKind::CompleteRebuild);
  EXPECT_EQ(loaded.Keystroke, 'S' | scCtrl);
  EXPECT_EQ(loaded.MenuIndex, 3);
  EXPECT_EQ(loaded.Origin, TMathEngDef::oOverride);
  // This flag is not in the record; loading derives it. It becomes 1 only for a definition of
  // origin 0 that has a place in the menu, and origin 2 here rules that out although the menu
  // index is 3.
  EXPECT_EQ(loaded.InDefaultMenu, 0);  // not own
  EXPECT_EQ(loaded.Prepared, 0);
}

struct TVersionRow {
  int16_t Version;
  TBytes Fields;  // after the name and the kind
  uint16_t Keystroke;
  int16_t MenuIndex;
  uint8_t Origin;
  uint8_t InDefaultMenu;
};

// The rows sit on both sides of each change of layout. From 1060 the keystroke is a 16-bit value,
// while 1059 and older hold a 32-bit legacy code that must be converted, so 20065 becomes 65 with
// Shift. 1045 still has the origin byte; 1044 has none and loads as oUnknown. At 1043 the stored
// menu index is read but dropped, so 7 becomes -1.
TEST_F(EngDefTest, OlderRecordLayouts) {
  const TVersionRow rows[] = {
      {1067, Concat({Int16(65 | scShift), Int16(4), Bytes({0})}), 65 | scShift, 4, 0, 1},
      {1060, Concat({Int16(65), Int16(-1), Bytes({0})}), 65, -1, 0, 0},
      {1059, Concat({Int32(20065), Int16(4), Bytes({0})}), 65 | scShift, 4, 0, 1},
      {1045, Concat({Int32('x'), Int16(2), Bytes({1})}), 'X', 2, 1, 0},
      {1044, Concat({Int32(30065), Int16(2)}), 65 | scCtrl, 2, TMathEngDef::oUnknown, 0},
      {1043, Concat({Int32(0), Int16(7)}), 0, -1, TMathEngDef::oUnknown, 0},
  };
  // This word follows the record. Reading it back intact at the end of each row shows that Load
  // took exactly the bytes of that version's layout; a field read too wide or too narrow would
  // shift it.
  const TBytes trailer = Int16(0x5A5A);
  for (const TVersionRow& row : rows) {
    auto stream = Reader(Concat({PChar("Expand"), Bytes({1}), row.Fields, trailer}), row.Version);
    TMathEngDef def;
    def.Load(*stream);
    EXPECT_EQ(def.NameID, ID("Expand")) << row.Version;
    EXPECT_EQ(def.Kind, TEngineKind::MultipleResults) << row.Version;
    EXPECT_EQ(def.Keystroke, row.Keystroke) << row.Version;
    EXPECT_EQ(def.MenuIndex, row.MenuIndex) << row.Version;
    EXPECT_EQ(def.Origin, row.Origin) << row.Version;
    EXPECT_EQ(def.InDefaultMenu, row.InDefaultMenu) << row.Version;
    EXPECT_EQ(stream->ReadWord(), 0x5A5A) << row.Version << ": the record was not read exactly";
  }
}

TEST_F(EngDefTest, DamagedRecordsAreFileErrors) {
  const TBytes bad[] = {
      Concat({PChar("E"), Bytes({0}), Int16(0), Int16(21), Bytes({0})}),  // menu index beyond the menu
      Concat({PChar("E"), Bytes({0}), Int16(0), Int16(-2), Bytes({0})}),  // below "none"
      Concat({PChar("E"), Bytes({0}), Int16(0), Int16(0), Bytes({6})}),   // no such origin
      Concat({PChar("E"), Bytes({0}), Int16(0)}),                         // cut short
  };
  for (const TBytes& bytes : bad) {
    // A fresh definition for each record keeps fields left by a failed load out of the next case.
    TMathEngDef def;
    EXPECT_THROW(def.Load(*Reader(bytes)), ObjStrError);
  }
}

// ---- Copies and comparisons

TEST_F(EngDefTest, CreateCopyMapsTheSetsByName) {
  // The two files have separate set lists, so the copy may not point into theirSets. Each set is
  // looked up by name in mySets: "Algebra" is already there and is used as it is, while "Known" is
  // missing and gets added behind it, at index 1.
  TFileSetList theirSets;
  TFileSetList mySets;
  TSetObj* myAlgebra = mySets.FindOrAddSet(ID("Algebra"));
  auto source = Def("Simplify", nullptr, theirSets, {"Algebra"}, {"Known"}, 'S' | scCtrl);
  // A set of the engine's own, which the copy must leave out: its rule sets are expected to be
  // "Algebra" alone.
  AddOwnSet(*source, source->RuleSets, NameList->InternalID, "derived");
  source->Kind = TEngineKind::MultipleResults;
  source->MenuIndex = 4;
  source->InDefaultMenu = 1;
  TMathEngList list;

  std::unique_ptr<TMathEngDef> copy = TMathEngDef::CreateCopy(*source, &list, mySets);
  EXPECT_EQ(copy->NameID, ID("Simplify"));
  EXPECT_EQ(copy->EngList, &list);
  EXPECT_EQ(copy->Kind, TEngineKind::MultipleResults);
  EXPECT_EQ(copy->Keystroke, 'S' | scCtrl);
  EXPECT_EQ(copy->InDefaultMenu, 1);
  // The place in the menu is not copied, though InDefaultMenu is: the source has index 4 and the
  // copy starts with none.
  EXPECT_EQ(copy->MenuIndex, -1);
  EXPECT_EQ(copy->Origin, TMathEngDef::oInherited);
  EXPECT_EQ(Names(copy->RuleSets), "Algebra");
  // Comparing pointers, not names, proves that the copy shares the set of the receiving file and
  // did not get a second set of the same name.
  EXPECT_EQ(copy->RuleSets.SetAt(0), myAlgebra);
  EXPECT_EQ(Names(mySets), "Algebra Known");
  EXPECT_EQ(copy->FactSets.SetAt(0), mySets.SetAt(1));
}

TEST_F(EngDefTest, CopyDefinitionReplacesSetsAndDerivedKnowledge) {
  TFileSetList sets;
  AddMember(sets, "Old", "x");
  auto source = Def("Simplify", nullptr, sets, {"Algebra", "Trig"}, {}, 'K');
  source->Kind = TEngineKind::CompleteRebuild;
  auto def = Def("Simplify", nullptr, sets, {"Old"}, {"Known"});
  AddOwnSet(*def, def->RuleSets, NameList->InternalID, "derived");
  // Marks the definition as prepared from its old sets. The copy replaces those sets, so the mark
  // has to be cleared with them, or the engine would go on with knowledge derived from "Old".
  def->Prepared = 1;
  def->MenuIndex = 2;
  def->Origin = TMathEngDef::oOverride;

  def->CopyDefinition(*source, sets);
  EXPECT_EQ(Names(def->RuleSets), "Algebra Trig");
  // The source has no fact sets, so "Known" must go: the sets are replaced, not merged.
  EXPECT_EQ(Names(def->FactSets), "");
  EXPECT_EQ(def->Keystroke, 'K');
  EXPECT_EQ(def->Kind, TEngineKind::CompleteRebuild);
  EXPECT_EQ(def->Prepared, 0);
  // Menu index and origin describe the definition's place in its own list, not what the engine
  // does, so they survive the copy.
  EXPECT_EQ(def->MenuIndex, 2);
  EXPECT_EQ(def->Origin, TMathEngDef::oOverride);
  EXPECT_EQ(sets.FindSet(ID("Old"))->Count(), 1);  // shared sets are left as they were
}

// Two definitions are the same when keystroke, rule set names and fact set names agree, whatever
// the order of the names. The kind, and sets that the engine made for itself, do not count.
TEST_F(EngDefTest, SameDefinitionComparesKeystrokeAndSetNames) {
  TFileSetList sets;
  auto base = Def("E", nullptr, sets, {"A", "B"}, {"F"}, 'K');
  struct TRow {
    const char* What;
    std::unique_ptr<TMathEngDef> Other;
    bool Same;
  };
  TRow rows[] = {
      {"same names in another order", Def("E", nullptr, sets, {"B", "A"}, {"F"}, 'K'), true},
      {"another keystroke", Def("E", nullptr, sets, {"A", "B"}, {"F"}, 'L'), false},
      {"a fact set missing", Def("E", nullptr, sets, {"A", "B"}, {}, 'K'), false},
      {"another rule set", Def("E", nullptr, sets, {"A", "C"}, {"F"}, 'K'), false},
      {"an extra rule set", Def("E", nullptr, sets, {"A", "B", "C"}, {"F"}, 'K'), false},
      {"another kind", Def("E", nullptr, sets, {"A", "B"}, {"F"}, 'K'), true},
      {"prepared", Def("E", nullptr, sets, {"A", "B"}, {"F"}, 'K'), true},
  };
  // The last two rows are changed by index after the table is built, so a row inserted before them
  // would shift these numbers.
  rows[5].Other->Kind = TEngineKind::CompleteRebuild;
  AddOwnSet(*rows[6].Other, rows[6].Other->RuleSets, NameList->InternalID, "derived");
  AddOwnSet(*rows[6].Other, rows[6].Other->FactSets, NameList->InternalID, "derived");
  for (TRow& row : rows) {
    EXPECT_EQ(base->SameDefinition(*row.Other), row.Same) << row.What;
    // Comparing both ways catches a test for mere inclusion: A and B of the base are both found in
    // A, B, C, so only the reverse direction, or a comparison of counts, reveals the extra set.
    EXPECT_EQ(row.Other->SameDefinition(*base), row.Same) << row.What;
  }
}

TEST_F(EngDefTest, SetCountCountsEveryMember) {
  TFileSetList sets;
  AddMember(sets, "Algebra", "r1");
  AddMember(sets, "Algebra", "r2");
  AddMember(sets, "Known", "f1");
  auto def = Def("E", nullptr, sets, {"Algebra"}, {"Known"});
  // Members are counted, not sets: two rules in "Algebra" and one fact in "Known" make 3, although
  // the definition refers to two sets.
  EXPECT_EQ(def->SetCount(), 3);
}

// A definition holds two sorts of sets, shared ones that belong to the file and adopted ones that
// end with it. Ending the definition must leave the file's sets in the list and their members in
// place, here the one rule in "Algebra".
TEST_F(EngDefTest, DestroyingReleasesOnlyTheEnginesOwnSets) {
  TFileSetList sets;
  AddMember(sets, "Algebra", "rule");
  auto def = Def("E", nullptr, sets, {"Algebra"}, {"Known"});
  AddOwnSet(*def, def->RuleSets, NameList->InternalID, "derived");
  AddOwnSet(*def, def->FactSets, NameList->CurrentID, "current");
  AddOwnSet(*def, def->FactSets, NameList->ExternalID, "external");
  def.reset();
  EXPECT_EQ(Names(sets), "Algebra Known");
  EXPECT_EQ(sets.FindSet(ID("Algebra"))->Count(), 1);
}

// A file's set may bear any name, those of the sets that engines make for
// themselves included: in runs, in stored engines and when engines end it
// stays the file's, with its members.
TEST_F(EngDefTest, AFileSetOfEveryBuiltInNameStaysTheFiles) {
  // Taken once before the loop, so names added by the loop body do not extend it. The numbers
  // below this count are the names that exist at the start.
  const auto builtIns = static_cast<int16_t>(NameList->GetCount());
  for (int16_t id = 0; id < builtIns; ++id) {
    const std::string name = Name(id);
    SCOPED_TRACE(name);
    // Declared before the sets, so that it is destroyed after them: the sets only refer to these
    // expressions.
    std::vector<TNodePtr> members;
    TFileSetList sets;
    auto add = [&](int16_t set, std::string_view text) {
      members.push_back(ParseExpr(text));
      sets.FindOrAddSet(set)->Insert(members.back().get());
    };
    // The set under test gets a single member, so any later count other than 1 shows that the
    // engine added to the file's set or emptied it.
    add(id, "p(a)");
    // Derived rules and facts, and temporary "Using" sets.
    for (const char* rule :
         {"Assert(p(?x), q(?x))", "Assert(p(?x), Assert(t(?x), u))", "Assert(p(?x), ToSet(v(?x), Fact))",
          "Assert(p(?x), UsingRules(EngCallDef(E, w(?x)), SetList(Rule, R)))"})
      add(ID("R"), rule);
    TSetObj& shared = *sets.FindSet(id);
    {
      // The inner block ends the list and its engines before the last two checks, which then show
      // what destruction left of the shared set.
      TMathEngList list;
      // The same file set serves as rule set and fact set at once, so both places where an engine
      // keeps sets of its own meet a file set of that name.
      AddDef(list, sets, "E", {"R", name}, {name});
      TRunResult result = list.RunEngine(*ParseExpr("p(b)"), ID("E"));
      EXPECT_EQ(result.End, TRunEnd::Results);
      EXPECT_EQ(shared.Count(), 1);

      // The engine's own sets are not stored; the names of derived sets
      // stand for none when read.
      auto stream = Reader(test::Written([&](TObjectStream& out) { out.Put(&list); }));
      std::unique_ptr<TMathEngList> loaded = stream->Get<TMathEngList>();
      std::unique_ptr<TFileSetList> loadedSets = loaded->ReadSetNames(*stream);
      const bool derivedName = TMathEngDef::IsDerivedSetName(id);
      // Reading recognises derived sets by name alone. A file set with such a name is therefore
      // dropped from the loaded engine, which keeps only "R" and no facts, while the set in memory
      // stays as it was.
      EXPECT_EQ(Names(loaded->Def(0)->RuleSets), derivedName ? "R" : "R " + name);
      EXPECT_EQ(Names(loaded->Def(0)->FactSets), derivedName ? "" : name);
    }
    ASSERT_EQ(shared.Count(), 1);
    EXPECT_EQ(PrintExpr(*static_cast<const TMathOnlyObj*>(shared.At(0))), "p(a)");
  }
}

// The options and listeners of a run end with it.
TEST_F(EngDefTest, AFreshRunStartsWithAutomaticRulesOff) {
  EngineOptions->UseAutoRules = true;
  // Ends the current run by hand and starts another within the same test. The framework's own
  // TearDown later ends the second one.
  TearDown();
  SetUp();
  EXPECT_FALSE(EngineOptions->UseAutoRules);
}

TEST_F(EngDefTest, EngineNames) {
  EXPECT_NO_THROW(CheckEngineName("Simplify_2'?"));
  // The refused names are the empty one, one starting with a digit, one starting with an
  // underscore, one with a space, and one of 30 characters that is wrong only in its length.
  // Digit, underscore, apostrophe and question mark are accepted after the first letter, as the
  // name above shows.
  for (const char* bad : {"", "2nd", "_Internal", "Has space", "A23456789012345678901234567890"}) {
    try {
      CheckEngineName(bad);
      // Without this line a bad name that is accepted would pass unnoticed, since the checks below
      // run only when the exception arrives.
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), std::string(bad) + " is an invalid engine name");
      EXPECT_EQ(e.HelpContext, 6130);
    }
  }
}

// ---- The engine list record and its set names

TEST_F(EngDefTest, ListSectionBytesAndRoundTrip) {
  TFileSetList sets;
  TMathEngList list;
  TMathEngDef* simplify = AddDef(list, sets, "Simplify", {"Algebra"}, {}, 'S' | scShift);
  simplify->MenuIndex = 0;
  // Left out of the bytes below: Simplify is stored with a count of one rule set, "Algebra".
  AddOwnSet(*simplify, simplify->RuleSets, NameList->InternalID, "derived");
  TMathEngDef* expand = AddDef(list, sets, "Expand", {"Algebra", "Trig"}, {"Known"});
  expand->Origin = TMathEngDef::oInherited;
  expand->Kind = TEngineKind::CompleteRebuild;

  TBytes bytes = test::Written([&](TObjectStream& stream) { stream.Put(&list); });
  // All definitions come first, each behind its stream number. The set names follow as a second
  // part in the same order of engines: a count and the names of the rule sets, then a count and
  // the names of the fact sets. A count of 0 is written too, as for Simplify's facts, because the
  // reader has no other way to tell the parts apart.
  EXPECT_EQ(bytes, Concat({Int16(StreamID::MathEngList),
                           Int16(2),  //
                           Int16(StreamID::MathEngDef),
                           PChar("Simplify"),
                           Bytes({0}),
                           Int16('S' | scShift),
                           Int16(0),
                           Bytes({0}),  //
                           Int16(StreamID::MathEngDef),
                           PChar("Expand"),
                           Bytes({2}),
                           Int16(0),
                           Int16(-1),
                           Bytes({1}),  //
                           Int16(1),
                           PChar("Algebra"),
                           Int16(0),  // Simplify
                           Int16(2),
                           PChar("Algebra"),
                           PChar("Trig"),
                           Int16(1),
                           PChar("Known")}));  // Expand

  auto stream = Reader(bytes);
  std::unique_ptr<TMathEngList> loaded = stream->Get<TMathEngList>();
  ASSERT_EQ(loaded->GetCount(), 2);
  // The stream now stands right behind the definitions, where the set names begin, so this call
  // must follow directly. The returned list holds each name once, in order of first appearance.
  std::unique_ptr<TFileSetList> loadedSets = loaded->ReadSetNames(*stream);
  EXPECT_EQ(Names(*loadedSets), "Algebra Trig Known");
  TMathEngDef* s = loaded->Def(0);
  TMathEngDef* e = loaded->Def(1);
  EXPECT_EQ(s->EngList, loaded.get());
  EXPECT_EQ(Names(s->RuleSets), "Algebra");
  // Menu index 0 is a real place, the first one; only -1 means none.
  EXPECT_EQ(s->InDefaultMenu, 1);
  EXPECT_EQ(Names(e->RuleSets), "Algebra Trig");
  EXPECT_EQ(Names(e->FactSets), "Known");
  EXPECT_EQ(e->Kind, TEngineKind::CompleteRebuild);
  EXPECT_EQ(e->Origin, TMathEngDef::oInherited);
  EXPECT_EQ(s->RuleSets.SetAt(0), e->RuleSets.SetAt(0)) << "one set for one name";
  // Storing the loaded list again must give the same bytes, which also covers the fields not
  // compared one by one above.
  EXPECT_EQ(test::Written([&](TObjectStream& again) { again.Put(loaded.get()); }), bytes);
}

TEST_F(EngDefTest, ReadSetNamesSkipsTheNamesOfOwnSets) {
  TFileSetList unused;
  TMathEngList list;
  AddDef(list, unused, "A");
  AddDef(list, unused, "B");
  // The counts include the names to be skipped. A has two rule names, of which only "Algebra"
  // remains, and one fact name, of which none remains; all must still be consumed, or B's part
  // would be read from the wrong place.
  TBytes names = Concat({Int16(2), PChar("_Internal"), PChar("Algebra"), Int16(1), PChar("_Current"),  // A
                         Int16(1), PChar("Algebra"), Int16(1), PChar("Known")});                       // B
  std::unique_ptr<TFileSetList> sets = list.ReadSetNames(*Reader(names));
  EXPECT_EQ(Names(*sets), "Algebra Known");
  EXPECT_EQ(Names(list.Def(0)->RuleSets), "Algebra");
  EXPECT_EQ(Names(list.Def(0)->FactSets), "");
  EXPECT_EQ(list.Def(0)->RuleSets.SetAt(0), list.Def(1)->RuleSets.SetAt(0));
  EXPECT_EQ(list.Def(1)->FactSets.SetAt(0), sets->SetAt(1));
}

// At version 1050 a set is stored as a number from the name list of the run that wrote the file,
// not as text. The file's own name list gives 300 its name, and that name leads to the set in this
// run.
TEST_F(EngDefTest, LegacySetNamesAreNumbersOfTheWritingRun) {
  TMathNameList fileNames;
  fileNames.Add(std::make_unique<TMathNameObj>("Algebra", 300));
  fileNames.Add(std::make_unique<TMathNameObj>("Known", 301));
  // The translation has to be in place before the set names are read, as they are looked up
  // through it.
  NameList->SetTranslation(fileNames);
  TFileSetList unused;
  TMathEngList list;
  AddDef(list, unused, "A");
  std::unique_ptr<TFileSetList> sets =
      list.ReadSetNames(*Reader(Concat({Int16(1), Int16(300), Int16(1), Int16(301)}), 1050));
  EXPECT_EQ(Names(*sets), "Algebra Known");
  EXPECT_EQ(Names(list.Def(0)->RuleSets), "Algebra");
  EXPECT_EQ(Names(list.Def(0)->FactSets), "Known");

  // -1 is the file number of the run's names that the file does not list.
  for (int16_t unknown : {int16_t(302), int16_t(-1)}) {
    // A new list for each number, so that each read starts with a definition that has no sets.
    TMathEngList other;
    AddDef(other, unused, "B");
    try {
      other.ReadSetNames(*Reader(Concat({Int16(1), Int16(unknown), Int16(0)}), 1050));
      ADD_FAILURE() << "the unknown number " << unknown << " was read";
    } catch (const ObjStrError& e) {
      EXPECT_EQ(std::string(e.what()),
                "TMathEngList.ReadSetNames - Unknown set name number " + std::to_string(unknown));
    }
  }
}

TEST_F(EngDefTest, DamagedListsAreFileErrors) {
  const TBytes bad[] = {
      // a plain engine where a definition belongs
      Concat({Int16(StreamID::MathEngList), Int16(1), Int16(StreamID::MathEngine), PChar("E"), Bytes({0})}),
      // no definition at all
      Concat({Int16(StreamID::MathEngList), Int16(1), Int16(0)}),
      // a count below zero
      Concat({Int16(StreamID::MathEngList), Int16(-1)}),
  };
  for (const TBytes& bytes : bad) EXPECT_THROW(Reader(bytes)->Get<TMathEngList>(), ObjStrError);
}

// In both cases A's names are complete and the damage comes only with B. A must still end up
// without sets: after the exception the caller gets no set list, so a set left in A would have no
// owner known to the caller.
TEST_F(EngDefTest, DamagedSetNamesLeaveNoDefinitionWithSets) {
  TFileSetList unused;
  TMathEngList list;
  AddDef(list, unused, "A");
  AddDef(list, unused, "B");
  const TBytes bad[] = {
      Concat({Int16(1), PChar("Algebra"), Int16(0), Int16(-1)}),                 // a count below zero
      Concat({Int16(1), PChar("Algebra"), Int16(0), Int16(2), PChar("Known")}),  // cut short
  };
  for (const TBytes& bytes : bad) {
    EXPECT_THROW(list.ReadSetNames(*Reader(bytes)), ObjStrError);
    EXPECT_EQ(list.Def(0)->RuleSets.Count(), 0);
    EXPECT_EQ(list.Def(1)->RuleSets.Count(), 0);
  }
}

// ---- Looking engines up

TEST_F(EngDefTest, EnginesByNameAndKey) {
  TFileSetList sets;
  TMathEngList list;
  AddDef(list, sets, "Simplify", {}, {}, 'S');
  AddDef(list, sets, "Expand");
  EXPECT_EQ(list.FindEngine(ID("Expand")), list.Def(1));
  EXPECT_EQ(list.FindEngine(ID("Missing")), nullptr);
  EXPECT_EQ(list.EngineForKey('S'), ID("Simplify"));
  EXPECT_EQ(list.EngineForKey('T'), 0);
  // Both key lookups return the number of the engine's name. EngineForKey gives 0 for no match,
  // and 0 is also a valid name number; EngineForKeyOrNone gives -1, which cannot be confused with
  // a name.
  EXPECT_EQ(list.EngineForKey(0), 0) << "an engine without a keystroke is not bound to key 0";
  EXPECT_EQ(list.EngineForKeyOrNone('S'), ID("Simplify"));
  EXPECT_EQ(list.EngineForKeyOrNone('T'), -1);
  EXPECT_EQ(list.EngineForKeyOrNone(0), -1);
}

TEST_F(EngDefTest, UnpreparingBySet) {
  TFileSetList sets;
  TMathEngList list;
  AddDef(list, sets, "A", {"Algebra"});
  AddDef(list, sets, "B", {}, {"Known"});
  AddDef(list, sets, "C");
  for (int i = 0; i < 3; ++i) list.Def(i)->Prepared = 1;
  // Clears the mark only on engines that use the set. B has "Known" among its facts, so fact sets
  // count as well as rule sets; A uses another set and C has none.
  list.UnprepareUsing(ID("Known"));
  EXPECT_EQ(list.Def(0)->Prepared, 1);
  EXPECT_EQ(list.Def(1)->Prepared, 0);
  EXPECT_EQ(list.Def(2)->Prepared, 1);
  list.UnprepareAll();
  EXPECT_EQ(list.Def(0)->Prepared + list.Def(2)->Prepared, 0);
}

// ---- Information export

TEST_F(EngDefTest, InformationExport) {
  TFileSetList sets;
  TMathEngList one;
  AddDef(one, sets, "Simplify", {"Algebra"});
  EXPECT_EQ(test::ExportedText([&](TExportStream& stream) { one.ExportInfo(stream); }),
            "EngName,Rules,Fact,Keystroke\r\nSimplify,Algebra,None,None\r\n");

  TMathEngList list;
  AddDef(list, sets, "Simplify", {"Algebra"});
  AddOwnSet(*list.Def(0), list.Def(0)->RuleSets, NameList->InternalID, "derived");
  AddDef(list, sets, "expand", {"Algebra", "Trig"}, {"Known", "More"}, 'E' | scCtrl);
  AddDef(list, sets, "Auto", {}, {}, 189 | scShift);
  // The rows are sorted by name without regard to case, not in list order: by character code
  // "Simplify" would come before "expand". Several sets share one field, separated by spaces, and
  // an empty field reads None. A keystroke is quoted and shown as it is typed, so key 189 with
  // Shift appears as "_". The derived set of Simplify does not appear.
  EXPECT_EQ(test::ExportedText([&](TExportStream& stream) { list.ExportInfo(stream); }),
            "EngName,Rules,Fact,Keystroke\r\n"
            "Auto,None,None,\"_\"\r\n"
            "expand,Algebra Trig,Known More,\"Ctrl+E\"\r\n"
            "Simplify,Algebra,None,None\r\n");
}

}  // namespace
}  // namespace tavlin
