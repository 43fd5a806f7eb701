/*
 * Checks that the menu index stored in an engine definition and the items shown in the menu stay
 * in step when the menu is refreshed, a definition is deleted or another list's menu is included.
 * A test fills a list with names and indexes, may attach the fake menu, performs the operation and
 * compares the indexes in list order and, with a menu attached, the captions in menu order, where
 * a dash marks a free slot between items. The lists live inside the test bodies, so they are gone
 * before TearDown frees the sets.
 */
#include "engines/engine_menu.h"

#include <string>

#include "engines/eng_def_fixture.h"

namespace tavlin {
namespace {

class EngineMenuTest : public test::TEngDefTest {
protected:
  // Definitions named by the words of names, each with the menu index
  // given at the same position (-1 for none).
  void Fill(TMathEngList& list, std::initializer_list<std::pair<const char*, int>> entries) {
    for (auto [name, index] : entries) AddDef(list, Sets, name)->MenuIndex = static_cast<int16_t>(index);
  }
  static std::string Indexes(const TMathEngList& list) {
    std::string text;
    for (int i = 0; i < list.GetCount(); ++i)
      text += (i ? " " : "") + Name(list.Def(i)->NameID) + ":" + std::to_string(list.Def(i)->MenuIndex);
    return text;
  }

  void TearDown() override {
    Sets.FreeSets();
    test::TEngDefTest::TearDown();
  }

  TFileSetList Sets;
  test::TFakeMenu Menu;
};

TEST_F(EngineMenuTest, RefreshShowsTheEntriesOfTheDefinitions) {
  TMathEngList list;
  Fill(list, {{"A", 0}, {"B", -1}, {"C", 2}});
  // Slot 5 belongs to no definition, so the refresh has to hide what was left there. Slot 1 is
  // free between A and C and shows as a dash.
  Menu.SetCaption(5, "Stale");
  Menu.SetVisible(5, true);
  list.SetMenu(&Menu);
  list.RefreshMenu();
  EXPECT_EQ(Menu.Shown(), "A - C");
}

TEST_F(EngineMenuTest, DeleteClosesTheGap) {
  TMathEngList list;
  Fill(list, {{"A", 0}, {"B", 1}, {"C", 2}, {"D", -1}, {"E", 3}});
  list.SetMenu(&Menu);
  list.RefreshMenu();

  // The caller owns what Delete returns. B leaves slot 1, so C goes from 2 to 1 and E from 3 to 2,
  // while D at -1 has no slot to move.
  std::unique_ptr<TObject> b(list.Delete(1));
  EXPECT_EQ(static_cast<TMathEngDef*>(b.get())->MenuIndex, -1);
  EXPECT_EQ(Indexes(list), "A:0 C:1 D:-1 E:2");
  EXPECT_EQ(Menu.Shown(), "A C E");

  // D is now at position 2 of the list but has index -1, so taking it out shifts nothing.
  std::unique_ptr<TObject> d(list.Delete(2));
  EXPECT_EQ(Indexes(list), "A:0 C:1 E:2");
  EXPECT_EQ(Menu.Shown(), "A C E");

  list.AtFree(0);  // freeing goes through the same delete
  EXPECT_EQ(Indexes(list), "C:0 E:1");
  EXPECT_EQ(Menu.Shown(), "C E");
}

TEST_F(EngineMenuTest, DeleteWithoutAMenu) {
  TMathEngList list;
  Fill(list, {{"A", 0}, {"B", 1}});
  list.AtFree(0);
  EXPECT_EQ(Indexes(list), "B:0");
}

TEST_F(EngineMenuTest, IncludeKeepsGapsAndSkipsWhatIsShown) {
  TMathEngList list;
  Fill(list, {{"A", 0}, {"B", 1}, {"X", 3}, {"C", -1}, {"D", -1}});
  list.SetMenu(&Menu);
  list.RefreshMenu();
  ASSERT_EQ(Menu.Shown(), "A B - X");

  TFileSetList otherSets;
  TMathEngList other;
  for (auto [name, index] : {std::pair{"B", 0}, {"C", 1}, {"D", 3}, {"Z", 4}})
    AddDef(other, otherSets, name)->MenuIndex = static_cast<int16_t>(index);
  list.IncludeMenu(other);
  // B is shown already; C follows the two leading items, the other menu's
  // gap stays one, D comes after it; Z is not an engine of this list.
  EXPECT_EQ(Indexes(list), "A:0 B:1 X:3 C:2 D:4");
  EXPECT_EQ(Menu.Shown(), "A B C X D");
}

TEST_F(EngineMenuTest, IncludeTakesOverItemsBeyondTheLeadingOnes) {
  TMathEngList list;
  Fill(list, {{"A", 0}, {"Y", 2}, {"P", -1}, {"Q", -1}});
  list.SetMenu(&Menu);
  list.RefreshMenu();
  TFileSetList otherSets;
  TMathEngList other;
  AddDef(other, otherSets, "P")->MenuIndex = 0;
  AddDef(other, otherSets, "Q")->MenuIndex = 1;
  // A alone leads, so P gets 1 and Q gets 2. Y held 2 and drops to -1.
  list.IncludeMenu(other);
  EXPECT_EQ(Indexes(list), "A:0 Y:-1 P:1 Q:2");
  EXPECT_EQ(Menu.Shown(), "A P Q");
}

TEST_F(EngineMenuTest, IncludeStopsAtTheLastItem) {
  TMathEngList list;
  for (int i = 0; i < 19; ++i) AddDef(list, Sets, "E" + std::to_string(i))->MenuIndex = static_cast<int16_t>(i);
  TFileSetList otherSets;
  TMathEngList other;
  for (int i = 0; i < 4; ++i) {
    std::string name = "F" + std::to_string(i);
    AddDef(list, Sets, name);
    AddDef(other, otherSets, name)->MenuIndex = static_cast<int16_t>(i);
  }
  list.SetMenu(&Menu);
  // The list fills 0 to 18, so F0 and F1 take 19 and 20, the last index, and F2 and F3 keep -1.
  list.IncludeMenu(other);
  EXPECT_EQ(list.FindEngine(ID("F0"))->MenuIndex, 19);
  EXPECT_EQ(list.FindEngine(ID("F1"))->MenuIndex, 20);
  EXPECT_EQ(list.FindEngine(ID("F2"))->MenuIndex, -1);
  EXPECT_EQ(list.FindEngine(ID("F3"))->MenuIndex, -1);
  EXPECT_TRUE(Menu.IsVisible(20));
  EXPECT_EQ(Menu.Caption(20), "F1");
}

TEST_F(EngineMenuTest, IncludeWithoutAMenuSetsTheIndexes) {
  TMathEngList list;
  Fill(list, {{"A", 0}, {"B", -1}});
  TFileSetList otherSets;
  TMathEngList other;
  AddDef(other, otherSets, "B")->MenuIndex = 0;
  list.IncludeMenu(other);
  EXPECT_EQ(Indexes(list), "A:0 B:1");
}

}  // namespace
}  // namespace tavlin
