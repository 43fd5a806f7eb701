// The body of a document as RTF, plain text and HTML.
#include <algorithm>

#include "document/defaults.h"
#include "document/display_collection.h"
#include "math/math_obj.h"
#include "persist/object_stream.h"
#include "styles/style_list.h"
#include "text/page_setup.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

// Whole lines of height h from y that stand before top, and how many of
// them a writer puts (at most MaxEmptyLines).
struct TGap {
  int64_t Lines;
  int32_t Written;
};

TGap GapLines(int64_t room, int32_t h) {
  const int64_t lines = room > 0 ? room / h : 0;
  return {lines, static_cast<int32_t>(std::min<int64_t>(lines, MaxEmptyLines))};
}

int32_t Advanced(int32_t y, int64_t lines, int32_t h) {
  return static_cast<int32_t>(std::clamp<int64_t>(y + lines * h, INT32_MIN, INT32_MAX));
}

}  // namespace

void TDisplayCollection::WriteRTF(TExportStream& stream, TDC& dc, int32_t mode) {
  TDefaults& defaults = GetDefaults();
  TRTFContext header{&dc, 2, 0, {}};
  defaults.PageSetup->WriteRTF(stream, header);
  stream.WriteText("\\pard\\plain ");
  int32_t y = TopY();
  int32_t h = LineHeightAt(0, y);
  for (int i = 0; i < GetCount(); ++i) {
    TDisplayObj& obj = *Object(i);
    const int32_t top = obj.GetY(TAnchor::TopLeft);
    // The lines between objects become empty paragraphs (while top >= y + h).
    const TGap gap = GapLines(int64_t(top) - y, h);
    if (gap.Lines > 0) {
      defaults.DefaultStyle().WriteStyleRef(stream);
      stream.WriteText("\\pard");
      for (int32_t n = 0; n < gap.Written; ++n) stream.WriteText("\r\n\\par");
      y = Advanced(y, gap.Lines, h);
    }
    TRTFContext context{&dc, mode, 0, {LeftMarginAt(obj.GetX(TAnchor::TopLeft), top), y}};
    obj.WriteRTF(stream, context);
    if (dynamic_cast<TParagraphObj*>(&obj)) y = context.Origin.Y;
    h = LineHeightAt(obj.GetX(TAnchor::TopLeft), y);
  }
}

std::optional<std::string> TDisplayCollection::PlainText() {
  std::string text;
  bool anyParagraph = false;
  int32_t y = TopY();
  int32_t h = LineHeightAt(0, y);
  for (int i = 0; i < GetCount(); ++i) {
    TDisplayObj& obj = *Object(i);
    const int32_t top = obj.GetY(TAnchor::TopLeft);
    if (top >= y) text += "\r\n";
    auto* paragraph = dynamic_cast<TParagraphObj*>(&obj);
    if (!paragraph) continue;
    anyParagraph = true;
    // A line end for each line whose middle stands above the top (while
    // y + h / 2 < top).
    const TGap gap = GapLines(int64_t(top) - y - h / 2 + h - 1, h);
    for (int32_t n = 0; n < gap.Written; ++n) text += "\r\n";
    y = Advanced(y, gap.Lines, h);
    text += paragraph->GetText();
    if (paragraph->Height > 0) y = paragraph->GetY(TAnchor::BottomLeft);
    h = LineHeightAt(paragraph->GetX(TAnchor::BottomRight), paragraph->GetY(TAnchor::BottomRight));
  }
  if (!anyParagraph) return std::nullopt;
  return text;
}

void TDisplayCollection::WriteTextAll(TExportStream& stream) {
  for (TObject* item : *this) static_cast<TDisplayObj*>(item)->WriteText(stream);
}

void TDisplayCollection::WriteHTMLAll(TExportStream& stream, TDC& dc, const THTMLEquData& data) {
  stream.WriteText("<body>");
  // Each equation writes its image under a name of its own.
  THTMLEquData equation = data;
  int32_t equations = 0;
  for (TObject* item : *this) {
    auto* obj = static_cast<TDisplayObj*>(item);
    if (dynamic_cast<TMathObj*>(obj)) {
      equation.ImageFile = EquationImageFile(data.ImageFile, ++equations);
      obj->WriteHTML(stream, dc, equation);
    } else {
      obj->WriteHTML(stream, dc, data);
    }
  }
  stream.WriteText("</body>");
}

}  // namespace tavlin
