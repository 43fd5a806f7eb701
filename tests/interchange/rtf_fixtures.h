// Shared pieces of the RTF reader's tests: a fresh run with new document
// defaults (the fixture of the document layer, whose display collection
// and fixed-metrics surface the writer's tests use), a reader, and short
// descriptions of what a read built.
//
// A paragraph is described as "P:text" followed by its attribute runs in
// the order bold, italic, underline, each as kind letter, start and length
// ("b1+1"); a hard page break as "B"; a section as "S" and its break kind.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "document/display_collection.h"
#include "document/document_fixtures.h"
#include "interchange/rtf_reader.h"
#include "styles/style_list.h"
#include "text/attr_list.h"
#include "text/page_setup.h"
#include "text/paragraph.h"

namespace tavlin::test {

inline std::string RunsOf(const TParagraphObj& paragraph) {
  std::vector<std::tuple<int, int, int>> runs;
  for (TObject* item : paragraph.GetAttrs()) {
    const auto* attr = static_cast<const TAttrObj*>(item);
    const int order = attr->Kind == akBold ? 0 : attr->Kind == akItalic ? 1 : attr->Kind == akUnderline ? 2 : -1;
    if (order >= 0) runs.emplace_back(order, attr->Start, attr->Length);
  }
  std::sort(runs.begin(), runs.end());
  std::string text;
  for (const auto& [order, start, length] : runs)
    text += std::string(" ") + "biu"[order] + std::to_string(start) + "+" + std::to_string(length);
  return text;
}

inline std::string Describe(const TDisplayObj& obj) {
  if (const auto* paragraph = dynamic_cast<const TParagraphObj*>(&obj))
    return "P:" + paragraph->GetText() + RunsOf(*paragraph);
  if (const auto* setup = dynamic_cast<const TPageSetupObj*>(&obj)) return "S" + std::to_string(int(setup->BreakKind));
  return obj.IsBreak() ? "B" : "O";
}

inline std::vector<std::string> Describe(const TDisplayCollection& collection) {
  std::vector<std::string> rows;
  for (TObject* item : collection) rows.push_back(Describe(*static_cast<const TDisplayObj*>(item)));
  return rows;
}

inline std::vector<TParagraphObj*> ParagraphsOf(const TDisplayCollection& collection) {
  std::vector<TParagraphObj*> paragraphs;
  for (TObject* item : collection)
    if (auto* paragraph = dynamic_cast<TParagraphObj*>(item)) paragraphs.push_back(paragraph);
  return paragraphs;
}

class TRTFTest : public TDocumentTest {
protected:
  void TearDown() override {
    Read.reset();
    Reader.reset();
    TDocumentTest::TearDown();
  }

  // The text read against the fixture's defaults.
  TDisplayCollection& ReadText(std::string_view rtf) {
    Read = Reader->Read(rtf, Defaults.get());
    return *Read;
  }
  std::vector<std::string> ReadShape(std::string_view rtf) { return Describe(ReadText(rtf)); }
  TParagraphObj& ParagraphAt(int index) const { return *ParagraphsOf(*Read).at(static_cast<std::size_t>(index)); }
  TStyleList& ReadStyles() const { return Read->GetStyles(); }

  std::unique_ptr<TRTFReader> Reader = std::make_unique<TRTFReader>();
  std::unique_ptr<TDisplayCollection> Read;
};

}  // namespace tavlin::test
