/*
 * Tests the list that numbers notations: objects of one name that are laid out differently get the
 * versions 0, 1, 2 in the order in which they arrive, and what stands in their slots does not
 * count. GetVersion finds or registers a notation, and FindDefinition gives back the stored one,
 * or null. The later tests write the list and node trees to a stream and read them in a run that
 * numbers the same notations differently. For that the file's list has to be read first and set as
 * the stream's FileObjList before a node is read.
 */
#include "math/math_obj_list.h"

#include <gtest/gtest.h>

#include <functional>

#include "math_fixtures.h"

namespace tavlin {
namespace {

using namespace test;

class MathObjListTest : public TFakeContentTest {
protected:
  // A fraction of x over y whose numerator sits dy above the bar.
  std::unique_ptr<TMathObj> Variant(std::string_view name, int16_t dy) const {
    auto frac = Fraction(Var("x"), Var("y"), name);
    // Fraction itself uses -4, so Variant("Frac", -4) is the same notation as a plain Fraction,
    // and another dy makes a different one.
    frac->GetParamSlot(1)->OffsetY = dy;
    return frac;
  }
};

TEST_F(MathObjListTest, VersionsAreNumberedPerNameInOrderOfArrival) {
  // The object is not used again: making it first gives the name Early a lower number than Late,
  // on which the order checked below depends.
  auto early = Variant("Early", -4);
  auto late = [&](int16_t dy) { return Variant("Late", dy); };  // the highest name number: its notations end the list
  struct TStep {
    const char* What;
    std::function<std::unique_ptr<TMathObj>()> Make;
    int16_t Version;
  };
  const TStep steps[] = {
      {"a first notation", [&] { return late(-4); }, 0},
      {"a second one", [&] { return late(-8); }, 1},
      {"the first again", [&] { return late(-4); }, 0},
      {"another name", [&] { return Variant("Early", -4); }, 0},
      {"a third, at the end of the list", [&] { return late(-12); }, 2},
      {"the second again", [&] { return late(-8); }, 1},
      {"the same notation with other contents", [&] { return Fraction(Var("p"), Number("7"), "Late"); }, 0},
  };
  for (const TStep& step : steps) EXPECT_EQ(MathObjList->GetVersion(*step.Make()), step.Version) << step.What;

  std::vector<std::pair<int16_t, int16_t>> order;
  for (TObject* item : *MathObjList) {
    auto* def = static_cast<TMathVerObj*>(item);
    order.emplace_back(def->NameID, def->Version);
  }
  // The list is sorted by name number and then by version, not by arrival: Early came fourth and
  // stands first. The contents x, y, p and Num are absent, because GetVersion registers the object
  // it is given and not what is in its slots.
  EXPECT_EQ(order, (std::vector<std::pair<int16_t, int16_t>>{
                       {ID("Early"), 0}, {ID("Late"), 0}, {ID("Late"), 1}, {ID("Late"), 2}}));
  ASSERT_NE(MathObjList->FindDefinition(ID("Late"), 2), nullptr);
  EXPECT_EQ(MathObjList->FindDefinition(ID("Late"), 2)->GetParamSlot(1)->OffsetY, -12);
  EXPECT_EQ(MathObjList->FindDefinition(ID("Late"), 3), nullptr);
  EXPECT_EQ(MathObjList->FindDefinition(ID("Nowhere"), 0), nullptr);
}

TEST_F(MathObjListTest, ADefinitionIsTheNotationWithPlaceholdersInTheListsStyles) {
  auto frac = Fraction(Var("x"), Fraction(Var("p"), Var("q")));
  frac->Select();
  frac->SetMarked(true);
  std::unique_ptr<TMathVerObj> def = MathObjList->NewDefinition(*frac);
  EXPECT_EQ(def->Version, 0);
  EXPECT_EQ(def->Parent, nullptr);
  EXPECT_EQ(def->State, TDisplayState::Selected);
  ASSERT_EQ(def->ParamSlotCount(), 2);
  for (int i = 1; i <= 2; ++i) {
    // The second slot held a whole fraction, p over q, and it too is cut down to the plain
    // placeholder.
    EXPECT_EQ(def->GetParamSlot(i)->Name, "a") << i;
    EXPECT_TRUE(def->GetParamSlot(i)->IsPlain()) << i;
  }
  EXPECT_EQ(def->PartCount(), frac->PartCount());

  MathObjList->GetVersion(*frac);
  const TMathVerObj* stored = MathObjList->FindDefinition(frac->NameID, 0);
  ASSERT_NE(stored, nullptr);
  // IndexOf is negative for a style that is not in the sheet. A stored definition has to use the
  // list's own styles, since the document sheet that frac was built with can go while the list
  // stays.
  for (int i = 0; i < stored->PartCount(); ++i) EXPECT_GE(MathObjList->Styles->IndexOf(stored->Part(i)->Style), 0) << i;
  EXPECT_GE(MathObjList->Styles->IndexOf(stored->Style), 0);
}

TEST_F(MathObjListTest, TheSlotsOfADefinitionKeepTheirStyleAndBaseline) {
  auto frac = Fraction(Var("x"), Var("longer"));
  frac->GetParamSlot(2)->SetStyle(Symbols());
  frac->Layout(Surface);
  std::unique_ptr<TMathVerObj> def = MathObjList->NewDefinition(*frac);
  for (int i = 1; i <= 2; ++i) {
    const TMathObj* own = frac->GetParamSlot(i);
    const TMathObj* slot = def->GetParamSlot(i);
    EXPECT_EQ(slot->Name, "a") << i;
    EXPECT_EQ(slot->Style, own->Style) << i;
    EXPECT_NE(slot->Style, MathObjList->ParamPlaceholder->Style) << i;
    EXPECT_EQ(slot->BaselineOffset, own->BaselineOffset) << i;
  }
  // With a baseline of 0 the comparison in the loop would also pass for a slot that had lost its
  // value.
  ASSERT_NE(frac->GetParamSlot(1)->BaselineOffset, 0);

  // Stored in the list, the slots keep their style names.
  MathObjList->GetVersion(*frac);
  const TMathVerObj* stored = MathObjList->FindDefinition(frac->NameID, 0);
  ASSERT_NE(stored, nullptr);
  // Names are compared and not pointers, because the stored slots use the styles of the list's own
  // sheet.
  EXPECT_EQ(stored->GetParamSlot(1)->Style->GetName(), Param()->GetName());
  EXPECT_EQ(stored->GetParamSlot(2)->Style->GetName(), Symbols()->GetName());
}

TEST_F(MathObjListTest, SameDefinitionComparesPlacementsParentsBaselineAndStyle) {
  auto base = Fraction(Var("x"), Var("y"));
  auto def = MathObjList->NewDefinition(*base);
  ASSERT_TRUE(MathObjList->SameDefinition(*base, *def));
  struct TCase {
    const char* What;
    std::function<void(TMathObj&)> Change;
  };
  const TCase cases[] = {
      {"an offset", [](TMathObj& f) { f.Part(3)->OffsetX = -9; }},
      {"an anchor", [](TMathObj& f) { f.Part(4)->OwnAnchor = TAnchor::TopLeft; }},
      {"a text", [](TMathObj& f) { static_cast<TSymStrObj*>(f.Part(3))->SetText("["); }},
      {"a parent", [](TMathObj& f) { f.Part(4)->Parent = f.Part(1); }},
      {"the baseline part", [](TMathObj& f) { f.SetBaselinePart(f.Part(1)); }},
      {"the style", [&](TMathObj& f) { f.SetStyle(Symbols()); }},
      {"a part more", [&](TMathObj& f) { f.AddPart(std::make_unique<TSymStrObj>(Symbols(), "!")); }},
      {"a part less", [](TMathObj& f) { f.RemovePart(f.Part(4)); }},
  };
  for (const TCase& c : cases) {
    auto changed = Fraction(Var("x"), Var("y"));
    // Each change is made to a fresh fraction that otherwise equals the definition, so a
    // difference found can come from that one change only.
    c.Change(*changed);
    EXPECT_FALSE(MathObjList->SameDefinition(*changed, *def)) << c.What;
  }
  EXPECT_FALSE(MathObjList->SameDefinition(*Var("Frac"), *def)) << "only one has parts";
  EXPECT_TRUE(MathObjList->SameDefinition(*Fraction(Number("1"), Var("z")), *def)) << "contents do not count";
}

TEST_F(MathObjListTest, TheListsRecordRoundTrips) {
  MathObjList->GetVersion(*Variant("Frac", -4));
  MathObjList->GetVersion(*Variant("Frac", -8));
  MathObjList->GetVersion(*Var("x"));
  const TBytes bytes = Written([&](TObjectStream& s) { s.Put(&*MathObjList); });
  auto stream = Reader(bytes);
  // The list's record brings its own style sheet. Reading it must put the stream's sheet back, or
  // the records after it would look up their styles in the wrong one.
  TStyleList* const sheet = stream->Context.StyleSheet;
  auto loaded = stream->GetRequired<TMathObjList>();
  EXPECT_EQ(stream->Context.StyleSheet, sheet) << "the list's own sheet serves its record only";
  EXPECT_EQ(loaded->GetCount(), 3);
  EXPECT_EQ(loaded->FindDefinition(ID("Frac"), 1)->GetParamSlot(1)->OffsetY, -8);
  EXPECT_EQ(loaded->FindDefinition(ID("Frac"), 1)->Style->GetName(), "Param");
  EXPECT_EQ(loaded->ParamPlaceholder->Name, "a");
  EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(loaded.get()); }), bytes);
}

TEST_F(MathObjListTest, AFilesVersionsAreTranslatedIntoTheRunningNumbering) {
  // A rule file of one run: the running list, then an expression in it.
  MathObjList->GetVersion(*Variant("Frac", -4));
  TNodePtr node = TMathOnlyObj::FromMathObj(*Fraction(Var("x"), Var("y")));
  // FromMathObj gave the node the version of the -4 layout, which is 0. It is set to 1 by hand, so
  // that the file's number differs from the 0 which the same layout gets in the next run.
  node->Version = MathObjList->GetVersion(*Variant("Frac", -8));
  ASSERT_EQ(node->Version, 1);
  const TBytes file = Written([&](TObjectStream& s) {
    s.Put(&*MathObjList);
    s.Put(node.get());
  });
  node.reset();

  // Another run, which knows the second notation first.
  TearDown();
  SetUp();
  ASSERT_EQ(MathObjList->GetVersion(*Variant("Frac", -8)), 0);
  auto stream = Reader(file);
  auto fileList = stream->GetRequired<TMathObjList>();
  // This has to come between the two reads: the node's stored 1 is looked up in the file's list,
  // found to be the -8 layout, and turned into the running list's 0.
  stream->Context.FileObjList = fileList.get();
  TNodePtr loaded(stream->GetRequired<TMathOnlyObj>().release());
  EXPECT_EQ(loaded->Version, 0);
  EXPECT_EQ(loaded->Left->NameID, ID("x"));
  EXPECT_NE(MathObjList->FindDefinition(ID("x"), 0), nullptr);
  EXPECT_EQ(MathObjList->GetVersion(*Variant("Frac", -4)), 1) << "registered while the other was read";
}

// Two rule files read at once: each stream translates the versions its
// nodes store through the list that it read itself.
TEST_F(MathObjListTest, TwoRuleFilesReadAtOnceEachTranslateThroughTheirOwnList) {
  auto file = [&](int16_t dy) {
    TMathObjList list(Sheet->ParamStyle());
    for (const char* name : {"x", "y"}) list.GetVersion(*Var(name));
    TNodePtr node = TMathOnlyObj::FromMathObj(*Fraction(Var("x"), Var("y")));
    // Each file numbers its own layout 0, so the stored nodes carry the same version for different
    // notations and only the list beside them tells which is meant.
    node->Version = list.GetVersion(*Variant("Frac", dy));
    EXPECT_EQ(node->Version, 0);
    return Written([&](TObjectStream& s) {
      s.Put(&list);
      s.Put(node.get());
    });
  };
  auto a = Reader(file(-4));
  auto b = Reader(file(-8));
  auto listA = a->GetRequired<TMathObjList>();
  a->Context.FileObjList = listA.get();
  auto listB = b->GetRequired<TMathObjList>();
  b->Context.FileObjList = listB.get();
  // The nodes are read in the opposite order to the lists. If the streams shared one list,
  // whichever was set last would serve both and the two versions would come out equal.
  TNodePtr fromB(b->GetRequired<TMathOnlyObj>().release());
  TNodePtr fromA(a->GetRequired<TMathOnlyObj>().release());
  EXPECT_EQ(fromB->Version, MathObjList->GetVersion(*Variant("Frac", -8)));
  EXPECT_EQ(fromA->Version, MathObjList->GetVersion(*Variant("Frac", -4)));
  EXPECT_NE(fromA->Version, fromB->Version);
}

}  // namespace
}  // namespace tavlin
