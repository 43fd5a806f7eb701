// Shared pieces of the paragraph tests: paragraphs of the base style in a
// column from 0 to 600, measured on the fixed-metrics surface.
//
// The base style is Times New Roman 12 points with a leading of 288
// twips: a font height (em) of 42 and a line height of 51. On the fixed
// surface "m" is 33.6 wide, "a" 21, a space 10.5, and a text measures its
// fractions' sum once, rounded half to even.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/format_cmd.h"
#include "text/paragraph.h"
#include "text/text_fixtures.h"

namespace tavlin::test {

inline constexpr int32_t BaseLineHeight = 51;
inline constexpr int16_t TestColumnRight = 600;

struct TLineSpan {
  int32_t Start;
  int32_t Length;

  bool operator==(const TLineSpan&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TLineSpan& span) {
  return out << "[" << span.Start << "+" << span.Length << "]";
}

inline std::vector<TLineSpan> LineSpans(const TParagraphObj& paragraph) {
  std::vector<TLineSpan> spans;
  for (const TAttrLineObj* line : paragraph.Lines()) spans.push_back({line->Start, line->Length});
  return spans;
}

// The ranges of one kind, in order of their start.
inline std::vector<TLineSpan> Ranges(const TAttrListObj& list, uint8_t kind) {
  std::vector<TLineSpan> spans;
  for (TObject* item : list) {
    const auto* attr = static_cast<const TAttrObj*>(item);
    if (attr->Kind == kind) spans.push_back({attr->Start, attr->Length});
  }
  std::sort(spans.begin(), spans.end(), [](auto& a, auto& b) { return a.Start < b.Start; });
  return spans;
}

class TParagraphTest : public TTextTest {
protected:
  TStyleObj* Base() const { return &Sheet->BaseStyle(); }

  std::unique_ptr<TParagraphObj> Make(std::string text, int16_t right = TestColumnRight) const {
    auto paragraph = std::make_unique<TParagraphObj>(0, Base(), std::move(text), 0);
    paragraph->SetMargins(0, right);
    return paragraph;
  }

  // A stored-kind range put in place with a format command.
  static void Mark(TParagraphObj& paragraph, uint8_t kind, int16_t start, int16_t length) {
    paragraph.ApplyFormat(TFormatCmdObj::AddAttr(std::make_unique<TAttrObj>(start, length, kind)));
  }
  static void Jump(TParagraphObj& paragraph, int16_t start, int16_t length, const std::string& target) {
    paragraph.ApplyFormat(TFormatCmdObj::AddAttr(
        std::make_unique<TAttrJumpObj>(start, length, std::make_unique<TFileNameObj>("", target))));
  }

  TFixedSurface Fixed;
};

}  // namespace tavlin::test
