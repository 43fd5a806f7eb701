/*
 * Checks how a document's engine list takes over engine definitions from the files it uses, and
 * how later changes, removals and resets reach those copies. Each definition carries an Origin,
 * which Origins prints after its name: 0 for own, 1 for inherited, 2 for an override of a used
 * file's engine. The tests fill a used list and the document's list, call one of the inheriting
 * methods and compare origins, keystrokes and set names. The set list passed along is the
 * document's, in which a copy looks up its sets by name.
 */
#include <string>

#include "engines/eng_def_fixture.h"
#include "persist/errors.h"

namespace tavlin {
namespace {

// A document and one used file, each with its set list and engine list.
class InheritanceTest : public test::TEngDefTest {
protected:
  // The run's pools go with the fixture's teardown; so must these first.
  void TearDown() override {
    // Definitions refer to sets in the set lists, so the engine lists are emptied before the sets
    // they point to.
    Doc.FreeAll();
    Used.FreeAll();
    DocSets.FreeSets();
    UsedSets.FreeSets();
    test::TEngDefTest::TearDown();
  }

  // Members are destroyed in reverse order, so declaring the set lists first lets them outlive the
  // engine lists.
  TFileSetList UsedSets;
  TFileSetList DocSets;
  TMathEngList Used;
  TMathEngList Doc;
};

TEST_F(InheritanceTest, InheritedOverriddenAndTheUsedFileRemoved) {
  AddDef(Used, UsedSets, "Simplify", {"Algebra"}, {}, 'S');
  AddDef(Used, UsedSets, "Expand", {"Trig"});
  AddDef(Doc, DocSets, "Own");

  Doc.MergeInherited({&Used}, DocSets);
  EXPECT_EQ(Origins(Doc), "Own:0 Simplify:1 Expand:1");
  TMathEngDef* simplify = Doc.FindEngine(ID("Simplify"));
  // The copy belongs to the document in full: its rule set is the one named Algebra in DocSets,
  // not the used file's set.
  EXPECT_EQ(simplify->EngList, &Doc);
  EXPECT_EQ(simplify->Keystroke, 'S');
  EXPECT_EQ(simplify->RuleSets.SetAt(0), DocSets.FindSet(ID("Algebra")));

  // Edited here after the override was confirmed.
  simplify->Origin = TMathEngDef::oOverride;
  simplify->Keystroke = 'Z';
  Doc.MergeInherited({&Used}, DocSets);
  EXPECT_EQ(Origins(Doc), "Own:0 Simplify:2 Expand:1");
  EXPECT_EQ(simplify->Keystroke, 'Z');

  // With no used file left, the inherited Expand disappears, while the override has nothing more
  // to override and becomes an own engine with its edits kept.
  Doc.MergeInherited({}, DocSets);
  EXPECT_EQ(Origins(Doc), "Own:0 Simplify:0");
  EXPECT_EQ(simplify->Keystroke, 'Z');
}

TEST_F(InheritanceTest, InheritedCopiesFollowTheirSource) {
  AddDef(Used, UsedSets, "Simplify", {"Algebra", "Trig"}, {"Known"}, 'Q');
  TMathEngDef* stale = AddDef(Doc, DocSets, "Simplify", {"Old"});
  stale->Origin = TMathEngDef::oInherited;
  stale->Prepared = 1;
  // The existing definition is updated in place, so the pointer stays valid. Its preparation was
  // made with the old sets and is therefore discarded.
  Doc.MergeInherited({&Used}, DocSets);
  EXPECT_EQ(Origins(Doc), "Simplify:1");
  EXPECT_EQ(Names(stale->RuleSets), "Algebra Trig");
  EXPECT_EQ(Names(stale->FactSets), "Known");
  EXPECT_EQ(stale->Keystroke, 'Q');
  EXPECT_EQ(stale->Prepared, 0);
}

TEST_F(InheritanceTest, OldFilesAndOwnEnginesOfTheSameName) {
  AddDef(Used, UsedSets, "Simplify", {"Algebra"});
  AddDef(Used, UsedSets, "Expand");
  AddDef(Doc, DocSets, "Simplify")->Origin = TMathEngDef::oUnknown;
  AddDef(Doc, DocSets, "Lonely")->Origin = TMathEngDef::oUnknown;
  AddDef(Doc, DocSets, "Expand", {"Mine"});  // own, now shadowing the used file's
  // An unknown origin is settled by name: Simplify exists in the used file and becomes inherited,
  // Lonely does not and becomes own. An own engine that shares a name becomes an override and
  // keeps its sets.
  Doc.MergeInherited({&Used}, DocSets);
  EXPECT_EQ(Origins(Doc), "Simplify:1 Lonely:0 Expand:2");
  EXPECT_EQ(Names(Doc.FindEngine(ID("Expand"))->RuleSets), "Mine");
}

TEST_F(InheritanceTest, OnlyTheOwnEnginesOfUsedFilesCountAndTheFirstWins) {
  TFileSetList secondSets;
  TMathEngList second;
  AddDef(Used, UsedSets, "Simplify", {}, {}, 'A');
  AddDef(Used, UsedSets, "Passed")->Origin = TMathEngDef::oInherited;
  AddDef(second, secondSets, "Simplify", {}, {}, 'B');
  AddDef(second, secondSets, "Passed", {}, {}, 'P');
  // The document itself and a null entry add nothing. Simplify comes from Used, the earlier file,
  // but Passed is only inherited there, so the own definition in the second file supplies it with
  // keystroke P.
  Doc.MergeInherited({&Doc, &Used, nullptr, &second}, DocSets);
  EXPECT_EQ(Origins(Doc), "Simplify:1 Passed:1");
  EXPECT_EQ(Doc.FindEngine(ID("Simplify"))->Keystroke, 'A');
  EXPECT_EQ(Doc.FindEngine(ID("Passed"))->Keystroke, 'P');
}

TEST_F(InheritanceTest, AGoneCopyGivesUpItsMenuEntry) {
  AddDef(Used, UsedSets, "Simplify");
  test::TFakeMenu menu;
  Doc.SetMenu(&menu);
  TMathEngDef* copy = AddDef(Doc, DocSets, "Simplify");
  copy->Origin = TMathEngDef::oInherited;
  copy->MenuIndex = 0;
  AddDef(Doc, DocSets, "Own")->MenuIndex = 1;
  Doc.RefreshMenu();
  // Removing the copy at menu index 0 moves Own from 1 to 0, and the merge updates the shown menu
  // without another RefreshMenu.
  Doc.MergeInherited({}, DocSets);
  EXPECT_EQ(Origins(Doc), "Own:0");
  EXPECT_EQ(Doc.Def(0)->MenuIndex, 0);
  EXPECT_EQ(menu.Shown(), "Own");
}

TEST_F(InheritanceTest, AddInherited) {
  TMathEngDef* simplify = AddDef(Used, UsedSets, "Simplify", {"Algebra"}, {}, 'S');
  TMathEngDef* expand = AddDef(Used, UsedSets, "Expand", {"Trig"});
  TMathEngDef* other = AddDef(Used, UsedSets, "Other");
  AddDef(Doc, DocSets, "Simplify", {"Algebra"}, {}, 'S');
  AddDef(Doc, DocSets, "Expand", {"Algebra"});

  // A definition already present is compared with the source: the equal Simplify becomes
  // inherited, Expand with Algebra instead of Trig becomes an override, and the absent Other is
  // added as a copy.
  Doc.AddInherited(simplify, DocSets);
  Doc.AddInherited(expand, DocSets);
  Doc.AddInherited(other, DocSets);
  EXPECT_EQ(Origins(Doc), "Simplify:1 Expand:2 Other:1");
  try {
    Doc.AddInherited(nullptr, DocSets);
    ADD_FAILURE() << "a missing engine was added";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "TDocumentWin.AddEngine - missing math engine");
  }
}

TEST_F(InheritanceTest, RemoveInherited) {
  AddDef(Doc, DocSets, "Copy")->Origin = TMathEngDef::oInherited;
  AddDef(Doc, DocSets, "Override")->Origin = TMathEngDef::oOverride;
  AddDef(Doc, DocSets, "Own");
  // Only the inherited copy is deleted. The override stays as an own engine, and an own or unknown
  // name changes nothing.
  for (const char* name : {"Copy", "Override", "Own", "Missing"}) Doc.RemoveInherited(ID(name));
  EXPECT_EQ(Origins(Doc), "Override:0 Own:0");
}

TEST_F(InheritanceTest, ChangeInheritedLeavesOverridesAlone) {
  TMathEngDef* source = AddDef(Used, UsedSets, "Simplify", {"Algebra"}, {}, 'N');
  TMathEngDef* override = AddDef(Used, UsedSets, "Expand", {"Trig"}, {}, 'N');
  TMathEngDef* copy = AddDef(Doc, DocSets, "Simplify", {"Old"}, {}, 'O');
  copy->Origin = TMathEngDef::oInherited;
  TMathEngDef* mine = AddDef(Doc, DocSets, "Expand", {"Old"}, {}, 'O');
  mine->Origin = TMathEngDef::oOverride;
  // Both sources are passed in the same way; the Origin of the document's definition decides
  // whether the change is taken over.
  Doc.ChangeInherited(*source, DocSets);
  Doc.ChangeInherited(*override, DocSets);
  EXPECT_EQ(copy->Keystroke, 'N');
  EXPECT_EQ(Names(copy->RuleSets), "Algebra");
  EXPECT_EQ(mine->Keystroke, 'O');
  EXPECT_EQ(Names(mine->RuleSets), "Old");
}

TEST_F(InheritanceTest, ResetEngineTakesTheFirstOwnDefinition) {
  TFileSetList secondSets;
  TMathEngList second;
  AddDef(Used, UsedSets, "Simplify", {"Passed"}, {}, 'P')->Origin = TMathEngDef::oInherited;
  AddDef(second, secondSets, "Simplify", {"Algebra"}, {"Known"}, 'Q')->Kind = TEngineKind::CompleteRebuild;
  TMathEngDef* mine = AddDef(Doc, DocSets, "Simplify", {"Mine"}, {}, 'Z');
  mine->Origin = TMathEngDef::oOverride;
  mine->MenuIndex = 3;
  mine->Prepared = 1;
  // Used comes first but only inherited its Simplify, so the search goes on to the second file.
  // Kind, keystroke and sets are replaced, while the menu position remains the document's own.
  Doc.ResetEngine(*mine, {&Used, &second}, DocSets);
  EXPECT_EQ(mine->Origin, TMathEngDef::oInherited);
  EXPECT_EQ(mine->Keystroke, 'Q');
  EXPECT_EQ(mine->Kind, TEngineKind::CompleteRebuild);
  EXPECT_EQ(Names(mine->RuleSets), "Algebra");
  EXPECT_EQ(Names(mine->FactSets), "Known");
  EXPECT_EQ(mine->MenuIndex, 3);
  EXPECT_EQ(mine->Prepared, 0);

  TMathEngDef* lonely = AddDef(Doc, DocSets, "Lonely", {}, {}, 'L');
  // Neither file defines Lonely, so the reset finds no source and leaves it as it was.
  Doc.ResetEngine(*lonely, {&Used, &second}, DocSets);
  EXPECT_EQ(lonely->Origin, TMathEngDef::oOwn);
  EXPECT_EQ(lonely->Keystroke, 'L');
}

}  // namespace
}  // namespace tavlin
