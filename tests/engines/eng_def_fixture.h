// Shared pieces of the tests of engine definitions and engine lists: a
// fresh run with a style sheet, a file's set list whose sets hold rule
// expressions owned by the test, definitions built by name, a popup menu
// that records its items, and the stored forms of names and numbers.
//
// A test declares its file set list before its engine lists, so that the
// definitions, which refer to the sets, go first.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "display/math_name_list.h"
#include "display/set_list_obj.h"
#include "engines/engine_menu.h"
#include "engines/engines_run.h"
#include "engines/math_eng_def.h"
#include "engines/math_eng_list.h"
#include "harness/gui_app.h"
#include "harness/stream_bytes.h"
#include "math/math_only_obj.h"
#include "styles/style_list.h"

namespace tavlin::test {

// The popup menu of a document window, as plain items.
class TFakeMenu : public TEngineMenu {
public:
  void SetCaption(int index, const std::string& caption) override { Captions.at(index) = caption; }
  std::string Caption(int index) const override { return Captions.at(index); }
  void SetVisible(int index, bool visible) override { Visible.at(index) = visible; }
  bool IsVisible(int index) const override { return Visible.at(index); }

  // The captions of the visible items in item order, "-" for a hidden one,
  // up to the last visible item.
  std::string Shown() const {
    int last = ItemCount - 1;
    while (last >= 0 && !Visible[last]) --last;
    std::string text;
    for (int i = 0; i <= last; ++i) text += (i ? " " : "") + (Visible[i] ? Captions[i] : std::string("-"));
    return text;
  }

  std::array<std::string, ItemCount> Captions;
  std::array<bool, ItemCount> Visible{};
};

class TEngDefTest : public TGuiTest {
protected:
  void SetUp() override {
    Run = std::make_unique<TEnginesRun>();
    Sheet = std::make_unique<TStyleList>();
  }
  void TearDown() override {
    Members.clear();
    Sheet.reset();
    Run.reset();
  }

  static int16_t ID(std::string_view name) { return NameList->GetID(name); }
  static std::string Name(int16_t id) {
    const std::string* name = NameList->NameOf(id);
    return name ? *name : "?";
  }

  // A rule expression in the set of that name of setList; the test owns
  // the expression, as a document's labels own theirs.
  void AddMember(TSetListObj& setList, std::string_view set, std::string_view member) {
    Members.push_back(TMathOnlyObj::Create(ID(member)));
    setList.FindOrAddSet(ID(set))->Insert(Members.back().get());
  }

  // A definition whose sets are those of setList with the given names.
  static std::unique_ptr<TMathEngDef> Def(std::string_view name, TMathEngList* list, TSetListObj& setList,
                                          std::initializer_list<std::string_view> rules = {},
                                          std::initializer_list<std::string_view> facts = {}, uint16_t key = 0) {
    auto def = std::make_unique<TMathEngDef>(ID(name), list);
    for (std::string_view rule : rules) def->RuleSets.AddShared(setList.FindOrAddSet(ID(rule)));
    for (std::string_view fact : facts) def->FactSets.AddShared(setList.FindOrAddSet(ID(fact)));
    def->Keystroke = key;
    return def;
  }
  // The same, appended to list.
  static TMathEngDef* AddDef(TMathEngList& list, TSetListObj& setList, std::string_view name,
                             std::initializer_list<std::string_view> rules = {},
                             std::initializer_list<std::string_view> facts = {}, uint16_t key = 0) {
    std::unique_ptr<TMathEngDef> def = Def(name, &list, setList, rules, facts, key);
    TMathEngDef* added = def.get();
    list.Add(std::move(def));
    return added;
  }

  // A set the engine made for itself (its members go with it), appended
  // to one of its lists.
  static TSetObj* AddOwnSet(TMathEngine& engine, TSetListObj& engineSets, int16_t nameID, std::string_view member) {
    TSetPtr set = MakeSet(nameID);
    TNodePtr node = TMathOnlyObj::Create(ID(member));
    set->Insert(node.get());
    (void)node.release();  // the set's member now
    TSetObj* own = set.get();
    engine.AdoptSet(engineSets, std::move(set));
    return own;
  }

  static std::string Names(const TSetListObj& sets) {
    std::string text;
    for (int i = 0; i < sets.Count(); ++i) text += (i ? " " : "") + Name(sets.SetAt(i)->NameID);
    return text;
  }
  // "Name:Origin" of every definition in list order.
  static std::string Origins(const TMathEngList& list) {
    std::string text;
    for (int i = 0; i < list.GetCount(); ++i)
      text += (i ? " " : "") + Name(list.Def(i)->NameID) + ":" + std::to_string(list.Def(i)->Origin);
    return text;
  }

  std::unique_ptr<TEnginesRun> Run;
  std::unique_ptr<TStyleList> Sheet;
  std::vector<TNodePtr> Members;
};

}  // namespace tavlin::test
