// Shared pieces of the document-layer tests: a fresh run with new document
// defaults (their sheet current), a display collection on them whose
// layout callback measures on the fixed-metrics surface, captured
// diagnostics, and builders for paragraphs, breaks and page setups.
//
// The default style "Text" is Times New Roman 12 points with a leading of
// 288 twips: lines of 51 units. SetGrid changes that leading; 227 twips
// give lines of 40.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/defaults.h"
#include "document/display_collection.h"
#include "document/doc_collection.h"
#include "document/document_run.h"
#include "document/undo_stack.h"
#include "harness/gui_app.h"
#include "harness/stream_bytes.h"
#include "harness/surface_fixtures.h"
#include "styles/style_list.h"
#include "support/fixed_metrics.h"
#include "text/break_obj.h"
#include "text/page_setup.h"
#include "text/paragraph.h"

namespace tavlin::test {

inline constexpr int32_t TextLine = 51;
// The margins of the default page setup: the column runs from 127 to 2032.
inline constexpr int32_t Left = 127;
inline constexpr int32_t ColumnRight = 2159 - 127;

class TDocumentTest : public TGuiTest {
protected:
  void SetUp() override {
    Run = std::make_unique<TDocumentRun>();
    Defaults = std::make_unique<TDefaults>();
    Doc = std::make_unique<TDisplayCollection>(Defaults.get());
    Doc->OnLayout = [this](TDisplayObj& obj, TLayoutKind kind) { return Measure(obj, kind); };
    Surface.BeginDraw(&Metrics);
  }
  void TearDown() override {
    Surface.EndDraw();
    Doc.reset();
    Defaults.reset();
    Run.reset();
  }

  // What the document window does for OnLayout.
  int32_t Measure(TDisplayObj& obj, TLayoutKind kind) {
    const int32_t old = obj.Height;
    if (kind == TLayoutKind::Layout)
      obj.Layout(Surface);
    else
      obj.Invalidate(Surface, TRepaintMargin::Relayout);
    return obj.Height - old;
  }

  // A stream that reads with the sheet of the fixture's defaults, as the
  // records after a document's defaults are read.
  std::unique_ptr<TObjectStream> Reader(TBytes bytes, int16_t version = CurrentVersion) const {
    return test::Reader(std::move(bytes), version, Defaults->Styles.get());
  }

  TStyleObj* Text() const { return &Defaults->DefaultStyle(); }
  // The leading of the default style, in twips.
  void SetGrid(int16_t twips) const { Text()->ParaData.SetLineSpacing(twips); }

  // A paragraph of the default style at (Left, y), in the document with
  // the controls applied, laid out.
  TParagraphObj* AddText(int32_t y, std::string text, uint8_t undoKind = uaNone) {
    auto paragraph = std::make_unique<TParagraphObj>(Left, Text(), std::move(text), y);
    auto* placed = static_cast<TParagraphObj*>(Doc->InsertNew(std::move(paragraph), 0, undoKind, TInsertMode::New));
    placed->Layout(Surface);
    Doc->RecomputeBottom();
    return placed;
  }

  THardPageBrkObj* AddHardBreak(int32_t y) {
    auto brk = std::make_unique<THardPageBrkObj>(Text(), TBreakKind::HardPage, 0, y);
    brk->Layout(Surface);
    return static_cast<THardPageBrkObj*>(Doc->InsertNew(std::move(brk), 0, uaNone, TInsertMode::Plain));
  }

  // A section break at y whose own margin control has these margins.
  TPageSetupObj* AddSection(int32_t y, TBreakKind kind, int16_t left, int16_t right, int16_t top = 127,
                            int16_t bottom = 127) {
    auto setup = std::make_unique<TPageSetupObj>(Text(), Defaults->PageSetup.get(), y);
    setup->BreakKind = kind;
    setup->SetControl(std::make_unique<TMarginCtrlObj>(left, right, top, bottom, false));
    return static_cast<TPageSetupObj*>(Doc->InsertNew(std::move(setup), 0, uaNone, TInsertMode::New));
  }

  // Every object as "class@x,y", in order.
  std::vector<std::string> Layout() const {
    std::vector<std::string> rows;
    for (TObject* item : *Doc) {
      auto* obj = static_cast<TDisplayObj*>(item);
      std::string name = dynamic_cast<TParagraphObj*>(obj)   ? "P:" + static_cast<TParagraphObj*>(obj)->GetText()
                         : dynamic_cast<TPageSetupObj*>(obj) ? std::string("S")
                         : obj->IsBreak()                    ? std::string("B")
                                                             : std::string("O");
      rows.push_back(name + "@" + std::to_string(obj->GetX(TAnchor::TopLeft)) + "," +
                     std::to_string(obj->GetY(TAnchor::TopLeft)));
    }
    return rows;
  }

  // A whole document in the place of the display collection, laid out by
  // the same callback.
  TDocCollection* WholeDocument() {
    auto doc = std::make_unique<TDocCollection>(Defaults.get());
    doc->OnLayout = Doc->OnLayout;
    TDocCollection* made = doc.get();
    Doc = std::move(doc);
    return made;
  }

  void AttachStacks() {
    Doc->UndoStack = std::make_unique<TUndoStack>();
    Doc->RedoStack = std::make_unique<TUndoStack>();
    Doc->UndoStack->OnPush = [this](TUndo& record) {
      if (record.Action != uaSelection && record.Action != uaFurther) Doc->RedoStack->FreeAll();
    };
  }
  void Undo() { Doc->UndoStep(*Doc->UndoStack, *Doc->RedoStack, Surface); }
  void Redo() { Doc->UndoStep(*Doc->RedoStack, *Doc->UndoStack, Surface); }

  std::unique_ptr<TDocumentRun> Run;
  std::unique_ptr<TDefaults> Defaults;
  std::unique_ptr<TDisplayCollection> Doc;
  TFixedMetricsContext Metrics;
  TDC Surface{nullptr};
  TDiagnostics Diagnostics;
};

}  // namespace tavlin::test
