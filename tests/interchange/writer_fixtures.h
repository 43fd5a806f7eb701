// Shared pieces of the writer tests: a document on the fixed-metrics
// surface (document/document_fixtures.h) with equations, the three writers
// into memory, a private folder for export files, and golden files.
//
// Golden files (harness/golden_files.h) live in tests/interchange/data/.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "document/document_fixtures.h"
#include "harness/golden_files.h"
#include "interchange/html_writer.h"
#include "interchange/rtf_writer.h"
#include "interchange/txt_writer.h"
#include "math/expr_text.h"
#include "math/math_obj.h"
#include "persist/byte_stream.h"

namespace tavlin::test {

class TWriterTest : public TDocumentTest {
protected:
  void SetUp() override {
    TDocumentTest::SetUp();
    ASSERT_TRUE(Folder.isValid());
  }

  // A fresh empty document on new defaults.
  void NewDocument() {
    Doc.reset();
    Defaults = std::make_unique<TDefaults>();
    Doc = std::make_unique<TDisplayCollection>(Defaults.get());
    Doc->OnLayout = [this](TDisplayObj& obj, TLayoutKind kind) { return Measure(obj, kind); };
  }

  // An equation in the text notation at (x, y), laid out.
  TMathObj* AddEquation(int32_t y, const std::string& text, int32_t x = 300) {
    std::unique_ptr<TMathObj> equation = ParseExpr(text)->ToMathObj(false);
    equation->RebindStyle(*Defaults->Styles);
    equation->SetPos(x, y, TAnchor::TopLeft);
    auto* placed = static_cast<TMathObj*>(Doc->InsertNew(std::move(equation), 0, uaNone, TInsertMode::Plain));
    placed->Layout(Surface);
    Doc->RecomputeBottom();
    return placed;
  }

  std::string RTFExport() { return RTFDocument(1, *Defaults, *Doc, Surface); }

  std::string HTMLExport(const std::string& title, const THTMLEquData& data = {}) {
    auto memory = std::make_unique<TMemoryStream>();
    TMemoryStream* bytes = memory.get();
    THTMLWriter writer(std::move(memory), data, title, *Doc, Surface);
    return std::string(bytes->Bytes().begin(), bytes->Bytes().end());
  }

  std::string TextExport() {
    auto memory = std::make_unique<TMemoryStream>();
    TMemoryStream* bytes = memory.get();
    TTXTWriter writer(std::move(memory), *Doc);
    return std::string(bytes->Bytes().begin(), bytes->Bytes().end());
  }

  std::string Path(const std::string& name) const {
    return Folder.filePath(QString::fromStdString(name)).toStdString();
  }

  QTemporaryDir Folder;
};

}  // namespace tavlin::test
