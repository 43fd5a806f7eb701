#include <gtest/gtest.h>

#include "display/math_name_list.h"
#include "display/set_list_obj.h"
#include "editing/block_fixtures.h"
#include "editing/eng_call_info.h"
#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "editing/input_queue.h"
#include "engines/math_eng_def.h"
#include "engines/math_eng_list.h"
#include "math/expr_text.h"
#include "support/message_box.h"
#include "support/message_loop.h"
#include "persist/file_name.h"

namespace tavlin::test {
namespace {

// Engines run on the highlighted equations of a block: each equation one
// run, the whole block one undo step of kind 9.
class BlockEnginesTest : public TBlockTest {
protected:
  static constexpr uint16_t Key = ShortCutOf('D', ssCtrl);

  static std::string Text(const TMathObj& equation) { return PrintExpr(*TMathOnlyObj::FromMathObj(equation)); }

  // An engine bound to Key with the rules given, each "Assert(left, right)".
  void Engine(TEngineKind kind, std::initializer_list<std::string_view> rules) {
    TSetObj& set = *Sets.FindOrAddSet(NameList->GetID("Rules"));
    for (std::string_view text : rules) {
      Rules.push_back(ParseExpr(text));
      set.Insert(Rules.back().get());
    }
    auto engine = std::make_unique<TMathEngDef>(NameList->GetID("Double"), &Engines);
    engine->Kind = kind;
    engine->Keystroke = Key;
    engine->RuleSets.AddShared(&set);
    Engines.Add(std::move(engine));
  }
  bool Run() {
    TEngCallInfo call(Engines.EngineForKey(Key), Engines);
    return Block->RunEngines(call);
  }
  // Every equation of the document highlighted as a whole, as a block.
  void SelectAll() {
    for (TObject* item : *Doc) static_cast<TDisplayObj*>(item)->SetSelected(true);
    SetRange(0, Doc->GetCount() - 1, Doc->GetCount(), THighlightMode::Block, TSelKind::Equations);
  }

  // The engines and their rules belong to the run: they go before it.
  void TearDown() override {
    Highlight.reset();
    Files.reset();
    EngineList.reset();
    SetList.reset();
    Rules.clear();
    TBlockTest::TearDown();
  }

  // A file whose engines are the fixture's, for the keys that look them
  // up; the highlight over the document as that file's.
  TFileUseObj& File() {
    Files = std::make_unique<TFileManagerObj>();
    TFileUseObj& record = Files->CreateRecord(std::make_unique<TFileNameObj>("", "/docs/engines.equ"));
    record.Engines = std::move(EngineList);
    auto block = std::make_unique<TAlignHighlightObj>(Surface, Caret, &record, *Document, &View);
    Block = block.get();
    Highlight = std::move(block);
    return record;
  }

  std::unique_ptr<TFileManagerObj> Files;
  std::vector<TNodePtr> Rules;
  std::unique_ptr<TFileSetList> SetList = std::make_unique<TFileSetList>();
  std::unique_ptr<TMathEngList> EngineList = std::make_unique<TMathEngList>();
  TFileSetList& Sets = *SetList;
  TMathEngList& Engines = *EngineList;
};

TEST_F(BlockEnginesTest, EveryHighlightedEquationIsRunAsOneStep) {
  Engine(TEngineKind::CompleteRebuild, {"Assert(Add(?x, ?x), Mult(2, ?x))"});
  TMathObj* one = AddEquation(0, "Add(a, a)");
  TMathObj* two = AddEquation(2 * TextLine, "Add(b, c)");
  TMathObj* three = AddEquation(4 * TextLine, "Add(c, c)");
  StartBlock();
  SelectAll();
  two->Deselect();
  SetRange(0, 2, 2, THighlightMode::Block, TSelKind::Equations);
  const TBytes before = Shown();
  ASSERT_TRUE(Run());
  EXPECT_EQ(Text(*one), "Mult(2, a)");
  EXPECT_EQ(Text(*two), "Add(b, c)");
  EXPECT_EQ(Text(*three), "Mult(2, c)");
  int firsts = 0;
  for (int i = 0; i < Doc->UndoStack->GetCount(); ++i) firsts += Doc->UndoStack->At(i)->Action != uaFurther;
  EXPECT_EQ(firsts, 1);
  EXPECT_EQ(Doc->UndoStack->At(0)->Action, uaCommand);
  Block->Unhighlight();
  const TBytes after = Shown();
  EditUndo();
  EXPECT_EQ(Text(*one), "Add(a, a)");
  EXPECT_TRUE(SameBytes(Shown(), before));
  EditRedo();
  EXPECT_TRUE(SameBytes(Shown(), after));
}

// A run that changes nothing leaves no undo step; an engine key pressed
// with equations selected runs the engines through KeyChar as well.
TEST_F(BlockEnginesTest, ARunThatChangesNothingLeavesNoStep) {
  Engine(TEngineKind::CompleteRebuild, {"Assert(Add(?x, ?x), Mult(2, ?x))"});
  AddEquation(0, "Add(a, b)");
  StartBlock();
  SelectAll();
  EXPECT_FALSE(Run());
  EXPECT_TRUE(Doc->UndoStack->IsEmpty());
}

// An aborted run stops before the next equation.
TEST_F(BlockEnginesTest, TheStopFlagEndsTheRunBetweenEquations) {
  Engine(TEngineKind::CompleteRebuild, {"Assert(Add(?x, ?x), Mult(2, ?x))"});
  TMathObj* one = AddEquation(0, "Add(a, a)");
  TMathObj* two = AddEquation(2 * TextLine, "Add(c, c)");
  StartBlock();
  SelectAll();
  TScriptedClock clock;
  clock.SetStep(YieldIntervalMs + 1);
  TScriptedYield yield;
  yield.WhenRun([&] {
    if (Text(*one) != "Add(a, a)") Engines.Abort = 1;
  });
  EXPECT_TRUE(Run());
  EXPECT_EQ(Text(*one), "Mult(2, a)");
  EXPECT_EQ(Text(*two), "Add(c, c)");
}

// Escape between two equations asks whether to cancel; Yes leaves the
// rest of the block as it was.
TEST_F(BlockEnginesTest, EscapeBetweenEquationsAsksToCancelTheRest) {
  Engine(TEngineKind::CompleteRebuild, {"Assert(Add(?x, ?x), Mult(2, ?x))"});
  TMathObj* one = AddEquation(0, "Add(a, a)");
  TMathObj* two = AddEquation(2 * TextLine, "Add(c, c)");
  StartBlock();
  SelectAll();
  TScriptedMessages messages;
  messages.Answer(TMsgButton::Yes);
  TScriptedClock clock;
  clock.SetStep(YieldIntervalMs + 1);
  TScriptedYield yield;
  bool pressed = false;
  yield.WhenRun([&] {
    if (pressed || Text(*one) == "Add(a, a)") return;
    pressed = true;
    RequestCancel();
  });
  EXPECT_TRUE(Run());
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].Text, "Cancel calculation?");
  EXPECT_EQ(Text(*one), "Mult(2, a)");
  EXPECT_EQ(Text(*two), "Add(c, c)");
}

// Two or more results go to the choice list and leave the equation as it
// was until a pick.
TEST_F(BlockEnginesTest, TwoResultsOpenTheChoiceListAndOneIsApplied) {
  Engine(TEngineKind::MultipleResults, {"Assert(f(?x), g(?x))", "Assert(f(?x), h(?x))"});
  TMathObj* equation = AddEquation(0, "f(a)");
  StartBlock();
  SelectAll();
  int offered = 0;
  View.WhenChoiceList([&](const TSetObj& results) { offered = results.Count(); });
  const TBytes before = Shown();
  // Results came back: the step is kept for the pick to come.
  EXPECT_TRUE(Run());
  EXPECT_EQ(offered, 2);
  EXPECT_EQ(Text(*equation), "f(a)");
  ASSERT_FALSE(View.Calls().empty());
  EXPECT_EQ(View.Calls().back().rfind("OpenChoiceList 2 under", 0), 0u) << View.Calls().back();
  // The pick comes back from the list and undoes with the run.
  Block->ReplaceObject(*equation, *equation, ParseExpr("h(a)")->ToMathObj(false));
  EXPECT_EQ(Text(*equation), "h(a)");
  EditUndo();
  EXPECT_EQ(Text(*equation), "f(a)");
  EXPECT_TRUE(SameBytes(Shown(), before));
}

TEST_F(BlockEnginesTest, OneResultReplacesTheEquationAtOnce) {
  Engine(TEngineKind::MultipleResults, {"Assert(f(?x), g(?x))"});
  TMathObj* equation = AddEquation(0, "f(a)");
  StartBlock();
  SelectAll();
  EXPECT_TRUE(Run());
  EXPECT_EQ(Text(*equation), "g(a)");
}

// A typed character extends a name by itself when no engine answers: the
// longer name is the one result, and it replaces the node.
TEST_F(BlockEnginesTest, ATypedCharacterExtendsTheNameWithoutEngines) {
  TMathObj* equation = AddEquation(0, "a");
  StartBlock();
  SelectAll();
  TEngCallInfo call(0, Engines);
  call.TypedChar = 'b';
  call.SetTarget(*equation, equation);
  ASSERT_EQ(call.Nodes.size(), 1u);
  EXPECT_TRUE(call.RunCall(*Block));
  EXPECT_EQ(Text(*equation), "ab");
  call.Finish();
  EXPECT_EQ(call.SavedState, nullptr);
}

// The keys bound to engines reach them: a character typed while an
// equation part is highlighted, and the engine key in block mode.
TEST_F(BlockEnginesTest, EngineKeysRunTheFilesEngines) {
  Engine(TEngineKind::CompleteRebuild, {"Assert(Add(?x, ?x), Mult(2, ?x))"});
  TMathObj* one = AddEquation(0, "Add(a, a)");
  StartBlock();
  TFileUseObj& file = File();
  SelectAll();
  EXPECT_TRUE(Block->KeyChar(4, Key));
  EXPECT_EQ(Text(*one), "Mult(2, a)");
  EXPECT_EQ(file.Modified, 1);

  TMathObj* two = AddEquation(2 * TextLine, "Add(b, b)");
  SelectAll();
  Block->Mode = THighlightMode::Block;
  EXPECT_TRUE(Block->EngineKey(Key, 0));
  EXPECT_EQ(Text(*two), "Mult(2, b)");
  Block->Mode = THighlightMode::Caret;
  EXPECT_FALSE(Block->EngineKey(Key, 0)) << "outside block mode the engines wait for an equation";
}

// The window closes while the engines run on a block: the close waits
// until the run has ended, so nothing the run holds is destroyed under it.
TEST_F(BlockEnginesTest, ClosingTheWindowDuringARunWaitsForItsEnd) {
  Engine(TEngineKind::CompleteRebuild, {"Assert(Add(?x, ?x), Mult(2, ?x))"});
  AddEquation(0, "Add(a, a)");
  AddEquation(2 * TextLine, "Add(c, c)");
  StartBlock();
  SelectAll();
  struct TTarget : input::TInputTarget {
    explicit TTarget(const TMathEngList& engines) : Engines(engines) {}
    bool KeyDown(const input::TQKeyDown&) override { return false; }
    void KeyPress(const input::TQKeyPress&, uint16_t) override {}
    void MouseDown(const input::TQMouseDown&) override {}
    void MouseUp(const input::TQMouseUp&) override {}
    void DblClick(const input::TQMouseDblClick&) override {}
    bool EnginesRunning() const override { return Engines.Running(); }
    const TMathEngList& Engines;
  } target(Engines);
  input::TInputQueue queue(target, View);
  bool destroyed = false;
  int closesDuringRun = 0;
  TScriptedClock clock;
  clock.SetStep(YieldIntervalMs + 1);
  TScriptedYield yield;
  // The user closes the window at every chance the run gives.
  yield.WhenRun([&] {
    ++closesDuringRun;
    queue.Close([&] { destroyed = true; });
    EXPECT_FALSE(destroyed) << "destroyed while the run holds the document";
  });
  EXPECT_TRUE(Run());
  EXPECT_GT(closesDuringRun, 0);
  EXPECT_FALSE(destroyed);
  queue.ProcessInput();
  EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace tavlin::test
