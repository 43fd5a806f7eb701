// The equation-editing tests' document: a file record with its own new
// document (optionally using a rule script written for the test), the
// highlight over it in equation mode, and keystrokes written compactly.
//
// A keystroke string types its characters with KeyChar (each with its
// key's shortcut on a US keyboard) and names other keys in angle
// brackets: <L> <R> <U> <D> (arrows), <BS>, <DEL>, <ESC>, <HOME>, <C-U>
// <C-D> <C-R> (Ctrl+Up, Ctrl+Down, Ctrl+Right), <S-L> (Shift+Left),
// <A-BS> (Alt+Backspace).
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "editing/equ_highlight.h"
#include "editing/highlight_fixtures.h"
#include "editing/recording_view.h"
#include "engines/math_eng_list.h"
#include "harness/seams.h"
#include "math/expr_text.h"
#include "math/math_obj_list.h"
#include "math/math_only_obj.h"
#include "persist/file_name.h"
#include "persist/key_list.h"

namespace tavlin::test {

class TEquationTest : public THighlightTest {
protected:
  void SetUp() override {
    THighlightTest::SetUp();
    Folder = std::filesystem::temp_directory_path() /
             ("tavlin-equ-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    Manager = std::make_unique<TFileManagerObj>();
    Manager->ReadsRuleScripts = true;
    // The placeholder of new documents is the one the text notation and
    // erasing make.
    ASSERT_EQ(MathObjList->GetVersion(*Defaults->DefBox), 0);
  }
  void TearDown() override {
    Highlight.reset();
    Equ = nullptr;
    Doc.reset();
    Manager.reset();
    EngineOptions->UseAutoRules = false;
    THighlightTest::TearDown();
    std::filesystem::remove_all(Folder);
  }

  // The record of a new document, using a rule script when one is given,
  // and the highlight over it in caret mode.
  TEquHighlightObj& Open(const std::string& script = "") {
    Record = &Manager->CreateRecord(std::make_unique<TFileNameObj>("", (Folder / "doc.equ").string()));
    if (!script.empty()) {
      const std::string path = (Folder / "rules.rules").string();
      std::ofstream(path) << script;
      Record->AppendUse(std::make_unique<TFileNameObj>("", path));
    }
    std::unique_ptr<TDocCollection> doc = Record->NewDocument();
    doc->OnLayout = Doc->OnLayout;
    Document = doc.get();
    Doc = std::move(doc);
    Record->Install(*Document);
    Document->Attach(Surface);
    AttachStacks();
    auto highlight = std::make_unique<TEquHighlightObj>(Surface, Caret, Record, *Document, &View);
    Equ = highlight.get();
    Highlight = std::move(highlight);
    return *Equ;
  }

  // An equation of expr at (300, y), laid out, not highlighted.
  TMathObj* AddEquation(const std::string& expr, int32_t y = 102) {
    std::unique_ptr<TMathObj> equation = ParseExpr(expr)->ToMathObj(false);
    equation->RebindStyle(Document->GetStyles());
    equation->SetPos(300, y, TAnchor::TopLeft);
    auto* placed = static_cast<TMathObj*>(Document->InsertNew(std::move(equation), 0, uaNone, TInsertMode::Plain));
    placed->Deselect();
    placed->Layout(Surface);
    Document->RecomputeBottom();
    return placed;
  }

  // Equation mode on an equation of expr whose node at path (slot numbers
  // from the top, none for the whole equation) is highlighted.
  TMathObj* Edit(const std::string& expr, const std::vector<int>& path = {}) {
    TMathObj* equation = AddEquation(expr);
    TMathObj* node = equation;
    for (int slot : path) node = node->GetParamSlot(slot);
    if (node != equation) node->Select();
    Equ->SetSelection(THighlightMode::Equation, equation);
    return equation;
  }

  // The shortcut of the key that types ch on a US keyboard.
  static uint16_t ShortcutOf(char ch) {
    if (ch >= 'a' && ch <= 'z') return static_cast<uint16_t>(ch - 'a' + 'A');
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ')
      return static_cast<uint16_t>(ch | (ch >= 'A' && ch <= 'Z' ? scShift : 0));
    switch (ch) {
      case '+': return scShift | 187;
      case '=': return 187;
      case ',': return 188;
      case '-': return 189;
      case '.': return 190;
      case '*': return scShift | '8';
      default: return 0;
    }
  }

  void Keys(const std::string& keys) {
    struct TNamed {
      const char* Name;
      uint8_t Shift;
      uint16_t Key;
    };
    static const TNamed named[] = {{"<L>", 0, vkLeft},   {"<R>", 0, vkRight},  {"<U>", 0, vkUp},
                                   {"<D>", 0, vkDown},   {"<BS>", 0, vkBack},  {"<DEL>", 0, 46},
                                   {"<ESC>", 0, 27},     {"<HOME>", 0, vkHome}, {"<C-U>", 4, vkUp},
                                   {"<C-D>", 4, vkDown}, {"<C-R>", 4, vkRight}, {"<S-L>", 1, vkLeft},
                                   {"<A-BS>", 2, vkBack}};
    for (std::size_t i = 0; i < keys.size();) {
      bool found = false;
      for (const TNamed& key : named) {
        const std::string name = key.Name;
        if (keys.compare(i, name.size(), name) != 0) continue;
        Equ->KeyCommand(key.Shift, key.Key);
        i += name.size();
        found = true;
        break;
      }
      if (found) continue;
      Equ->KeyChar(static_cast<uint8_t>(keys[i]), ShortcutOf(keys[i]));
      ++i;
    }
  }

  static std::string Text(const TMathObj* node) {
    return node ? PrintExpr(*TMathOnlyObj::FromMathObj(*node)) : "(none)";
  }
  // What Equation holds, and the highlighted node.
  std::string EquationText() const { return Text(Equ->Equation); }
  std::string CurrentText() const { return Text(Equ->Current); }

  int UndoCount() const { return Document->UndoStack->GetCount(); }

  std::filesystem::path Folder;
  std::unique_ptr<TFileManagerObj> Manager;
  TFileUseObj* Record = nullptr;
  TEquHighlightObj* Equ = nullptr;
  TRecordingView View;
};

}  // namespace tavlin::test
