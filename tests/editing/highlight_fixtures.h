// The editing tests' document: the document-layer fixture with a whole
// document (attached to the fixed-metrics surface, with undo and redo
// stacks), a caret and a highlight over it, and builders for equations.
#pragma once

#include <memory>
#include <string>

#include "document/doc_collection.h"
#include "document/document_fixtures.h"
#include "editing/base_highlight.h"
#include "editing/selection_undo.h"
#include "math/math_obj.h"
#include "text/caret.h"

namespace tavlin::test {

class THighlightTest : public TDocumentTest {
protected:
  void SetUp() override {
    TDocumentTest::SetUp();
    auto doc = std::make_unique<TDocCollection>(Defaults.get());
    doc->OnLayout = Doc->OnLayout;
    Document = doc.get();
    Doc = std::move(doc);
  }
  void TearDown() override {
    Highlight.reset();
    TDocumentTest::TearDown();
  }

  // Once the content is in: the document attached, the highlight made in
  // caret mode at the caret.
  TBaseHighlightObj& Start() {
    Document->Attach(Surface);
    AttachStacks();
    Highlight = std::make_unique<TBaseHighlightObj>(Surface, Caret, nullptr, *Document);
    return *Highlight;
  }

  // A placeholder equation at (x, y), not selected.
  TMathObj* AddBox(int32_t x, int32_t y) {
    TMathObj* equation = Doc->NewEquation(x, y);
    equation->Deselect();
    equation->Layout(Surface);
    Doc->RecomputeBottom();
    return equation;
  }
  // An equation "f" at (x, y) whose one part, x, is selected.
  TMathObj* AddWithSelectedPart(int32_t x, int32_t y) {
    auto equation = TMathObj::CreateHolding("f", &Defaults->Styles->MathStyle(),
                                            TMathObj::CreateChar('x', &Defaults->Styles->ParamStyle()));
    equation->SetPos(x, y, TAnchor::TopLeft);
    auto* placed = static_cast<TMathObj*>(Doc->InsertNew(std::move(equation), 0, uaNone, TInsertMode::New));
    placed->Layout(Surface);
    Doc->RecomputeBottom();
    return placed;
  }

  // The range as the sweep leaves it: first to last, count highlighted.
  void SetRange(int first, int last, int count, THighlightMode mode = THighlightMode::Block,
                TSelKind kind = TSelKind::Block) {
    Highlight->Mode = mode;
    Highlight->SelKind = kind;
    Highlight->FirstIndex = static_cast<int16_t>(first);
    Highlight->LastIndex = static_cast<int16_t>(last);
    Highlight->SelCount = static_cast<int16_t>(count);
    Highlight->LayoutValid = 0;
  }

  // The document as saved after the window repainted it: every object
  // that an undo left to be measured is measured first.
  TBytes Stored() {
    for (TObject* item : *Doc)
      if (auto* obj = static_cast<TDisplayObj*>(item); !obj->IsLayoutValid()) obj->Layout(Surface);
    return Written([&](TObjectStream& s) { s.Put(Doc.get()); });
  }

  // Undo and Redo as the document window does them: the selection being
  // left is saved onto the other stack, the highlight cleared, one step
  // moved, and the highlight taken from the selection record met.
  void EditUndo() { Step(*Doc->UndoStack, *Doc->RedoStack); }
  void EditRedo() { Step(*Doc->RedoStack, *Doc->UndoStack); }
  void Step(TUndoStack& from, TUndoStack& to) {
    to.Push(std::make_unique<THighlightUndo>(*Highlight, uaSelection, Caret));
    Highlight->Unhighlight();
    Doc->UndoStep(from, to, Surface, [&](TUndo& record) {
      if (auto* selection = dynamic_cast<THighlightUndo*>(&record); selection && selection->Highlight)
        Highlight->Assign(*selection->Highlight);
    });
  }

  // Equal bytes, else where they first differ and the bytes around it.
  static ::testing::AssertionResult SameBytes(const TBytes& got, const TBytes& want) {
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    if (i == got.size() && i == want.size()) return ::testing::AssertionSuccess();
    std::string around;
    for (std::size_t k = i < 8 ? 0 : i - 8; k < i + 8; ++k)
      around += (k < got.size() ? std::to_string(got[k]) : "-") + "/" +
                (k < want.size() ? std::to_string(want[k]) : "-") + " ";
    return ::testing::AssertionFailure() << "sizes " << got.size() << " and " << want.size() << ", first difference at "
                                         << i << ": " << around;
  }

  TDocCollection* Document = nullptr;
  TCaretObj Caret{&Surface};
  std::unique_ptr<TBaseHighlightObj> Highlight;
};

}  // namespace tavlin::test
