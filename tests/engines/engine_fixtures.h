// Shared pieces of the engine tests: a fresh run with scripted message
// boxes, a file's worth of sets and engines built from the text notation,
// and user-started engine runs whose results come back as text and whose
// messages are shown as boxes afterwards, as the window will show them.
//
//   Add("Algebra", {"Assert(Add(?x, ?x), Mult(2, ?x))"});
//   Engine("Simplify", TEngineKind::CompleteRebuild, {"Algebra"});
//   EXPECT_EQ(Call("Simplify", "Add(a, a)"), Texts({"Mult(2, a)"}));
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "display/math_name_list.h"
#include "display/set_list_obj.h"
#include "engines/dest_obj.h"
#include "engines/engines_run.h"
#include "engines/math_eng_def.h"
#include "engines/math_eng_list.h"
#include "engines/run_result.h"
#include "eval/evaluator.h"
#include "harness/gui_app.h"
#include "harness/seams.h"
#include "math/expr_text.h"
#include "math/math_obj_list.h"
#include "styles/style_list.h"

namespace tavlin::test {

using TTexts = std::vector<std::string>;

class TEngineTest : public TGuiTest {
protected:
  static int16_t ID(std::string_view name) { return NameList->GetID(name); }

  // The file's set of that name, made when missing.
  TSetObj& Set(std::string_view name) { return *Sets.FindOrAddSet(ID(name)); }
  // Each text parsed into a member of the set, as labelling an equation
  // puts its rule there.
  void Add(std::string_view set, std::initializer_list<std::string_view> texts) {
    TSetObj& target = Set(set);
    for (std::string_view text : texts) {
      Rules.push_back(ParseExpr(text));
      target.Insert(Rules.back().get());
    }
  }
  TMathEngDef& Engine(std::string_view name, TEngineKind kind, std::initializer_list<std::string_view> rules,
                      std::initializer_list<std::string_view> facts = {}) {
    auto engine = std::make_unique<TMathEngDef>(ID(name), &Engines);
    engine->Kind = kind;
    for (std::string_view set : rules) engine->RuleSets.AddShared(&Set(set));
    for (std::string_view set : facts) engine->FactSets.AddShared(&Set(set));
    TMathEngDef& added = *engine;
    Engines.Add(std::move(engine));
    return added;
  }

  static TTexts Printed(const TSetObj& set) {
    TTexts texts;
    for (int i = 0; i < set.Count(); ++i) texts.push_back(PrintExpr(*static_cast<const TMathOnlyObj*>(set.At(i))));
    return texts;
  }
  // A fresh user-started run of the engine on text, whose messages are
  // then shown as boxes.
  TRunResult RunOn(std::string_view engine, std::string_view text) {
    TNodePtr expr = ParseExpr(text);
    TRunResult result = Engines.RunEngine(*expr, ID(engine));
    EXPECT_EQ(PrintExpr(*expr), text) << "a run works on a copy";
    ShowRunMessages(result);
    return result;
  }
  // Such a run: its results in order.
  TTexts Call(std::string_view engine, std::string_view text) { return Printed(*RunOn(engine, text).Results); }
  // Such a run as one that replaces the expression: its last result, or
  // "unchanged".
  std::string Apply(std::string_view engine, std::string_view text) {
    TRunResult result = RunOn(engine, text);
    if (result.End != TRunEnd::Results) return "unchanged";
    return PrintExpr(*static_cast<const TMathOnlyObj*>(result.Results->At(result.Results->Count() - 1)));
  }

  TEnginesRun Run;
  TScriptedMessages Messages;
  // The expressions the sets refer to, as the rules of a file own them.
  std::vector<TNodePtr> Rules;
  TFileSetList Sets;
  TMathEngList Engines;
};

}  // namespace tavlin::test
