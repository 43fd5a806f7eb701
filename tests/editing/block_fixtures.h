// The keyboard tests' document: a highlight of the block layer (through
// its most derived class that is built) over the editing tests' document,
// with a recording window, counted beeps, and keystrokes played from a
// compact script:
//
//   "R R S-R C-Right CS-Left Home End Up Down BS Del Enter PgDn A-S-BS"
//   "'abc'"   types a, b and c (a quoted run, spaces included)
//
// A key name may carry the modifiers S (Shift), C (Ctrl) and A (Alt)
// before a dash.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "editing/align_highlight.h"
#include "editing/highlight_fixtures.h"
#include "editing/recording_view.h"
#include "harness/seams.h"
#include "math/expr_text.h"
#include "persist/key_list.h"

namespace tavlin::test {

class TBlockTest : public THighlightTest {
protected:
  TBlockHighlightObj& StartBlock() {
    Document->Attach(Surface);
    AttachStacks();
    auto block = std::make_unique<TAlignHighlightObj>(Surface, Caret, nullptr, *Document, &View);
    Block = block.get();
    Highlight = std::move(block);
    return *Block;
  }
  // An equation from the text notation at (300, y).
  TMathObj* AddEquation(int32_t y, std::string_view text) {
    std::unique_ptr<TMathObj> equation = ParseExpr(text)->ToMathObj(false);
    equation->RebindStyle(*Defaults->Styles);
    equation->SetPos(300, y, TAnchor::TopLeft);
    auto* placed = static_cast<TMathObj*>(Doc->InsertNew(std::move(equation), 0, uaNone, TInsertMode::New));
    placed->Layout(Surface);
    Doc->RecomputeBottom();
    return placed;
  }
  // Caret mode in the paragraph at the offset.
  void CaretIn(TParagraphObj& paragraph, int32_t offset) {
    paragraph.SetCaret(offset);
    Block->SetSelection(THighlightMode::Caret, &paragraph);
  }

  void Play(const std::string& script) {
    static const std::map<std::string, uint16_t> keys = {
        {"BS", 8},    {"Enter", 13}, {"Esc", 27}, {"PgUp", 33}, {"PgDn", 34}, {"End", 35}, {"Home", 36},
        {"Left", 37}, {"L", 37},     {"Up", 38},  {"Right", 39}, {"R", 39},   {"Down", 40}, {"Del", 46}};
    std::size_t i = 0;
    while (i < script.size()) {
      if (script[i] == ' ') {
        ++i;
      } else if (script[i] == '\'') {
        const std::size_t end = script.find('\'', i + 1);
        ASSERT_NE(end, std::string::npos) << script;
        for (std::size_t k = i + 1; k < end; ++k) {
          const auto ch = static_cast<uint8_t>(script[k]);
          Block->KeyChar(ch, ShortCutOf(static_cast<uint16_t>(std::toupper(ch)), 0));
        }
        i = end + 1;
      } else {
        std::size_t end = script.find(' ', i);
        if (end == std::string::npos) end = script.size();
        std::string name = script.substr(i, end - i);
        uint8_t shift = 0;
        if (const std::size_t dash = name.find('-'); dash != std::string::npos && dash + 1 < name.size()) {
          for (char m : name.substr(0, dash)) shift |= m == 'S' ? ssShift : m == 'C' ? ssCtrl : m == 'A' ? ssAlt : 0;
          name = name.substr(dash + 1);
        }
        const auto key = keys.find(name);
        ASSERT_NE(key, keys.end()) << name;
        if (key->second == 33 || key->second == 34)
          Block->KeyPage(shift, key->second, PageHeight);
        else
          Block->KeyCommand(shift, key->second);
        i = end;
      }
    }
  }

  // The document stored as the window shows it: every object measured
  // again as it stands, its selection included (a selected run is
  // measured apart, which may round differently).
  TBytes Shown() {
    for (TObject* item : *Doc) {
      auto* obj = static_cast<TDisplayObj*>(item);
      obj->LayoutValid = 0;
      obj->Layout(Surface);
    }
    return Stored();
  }

  // The newest undo step's first record, none without one.
  TUndo* LastAction() const {
    for (int i = Doc->UndoStack->GetCount() - 1; i >= 0; --i)
      if (Doc->UndoStack->At(i)->Action != uaFurther) return Doc->UndoStack->At(i);
    return nullptr;
  }

  std::vector<TParagraphObj*> Paragraphs() const {
    std::vector<TParagraphObj*> found;
    for (TObject* item : *Doc)
      if (auto* p = dynamic_cast<TParagraphObj*>(item)) found.push_back(p);
    return found;
  }
  // The paragraphs' texts, joined by "|".
  std::string Texts() const {
    std::string texts;
    for (const TParagraphObj* p : Paragraphs()) texts += (texts.empty() ? "" : "|") + p->GetText();
    return texts;
  }
  // Which paragraph holds the caret (from 0, -1 for none) and where.
  std::string CaretText() const {
    const std::vector<TParagraphObj*> all = Paragraphs();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i] == Block->Paragraph) return std::to_string(i) + ":" + std::to_string(all[i]->GetCaret());
    return "-";
  }

  static constexpr int32_t PageHeight = 120;
  TRecordingView View;
  TCountedBeeps Beeps;
  TBlockHighlightObj* Block = nullptr;
};

}  // namespace tavlin::test
