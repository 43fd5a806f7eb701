/*
 * Turns a run of neighbouring equations into one picture, as a metafile or as SVG. Either way the
 * equations are first laid out to find their joint bounds, then painted on the same surface.
 */
#include "interchange/equation_picture.h"

#include <algorithm>

#include "display/paint_info.h"
#include "document/display_collection.h"
#include "math/math_obj.h"
#include "persist/errors.h"
#include "support/emf_context.h"
#include "support/painter_context.h"

namespace tavlin {

namespace {

// An SVG pixel is a logical unit (0.1 mm).
constexpr int SvgDotsPerInch = 254;

}  // namespace

TEquationPicture::TEquationPicture(TMathObj& equation) : Run{&equation} {}

// Items before the first equation are skipped, and the next item of another kind ends the run:
// text, E1, E2, text, E3 gives E1 and E2.
std::optional<TEquationPicture> TEquationPicture::FirstRun(TDisplayCollection& collection) {
  TEquationPicture picture;
  for (TObject* item : collection) {
    auto* equation = dynamic_cast<TMathObj*>(item);
    if (equation)
      picture.Run.push_back(equation);
    else if (!picture.Run.empty())
      break;
  }
  if (picture.Run.empty()) return std::nullopt;
  return picture;
}

TLRect TEquationPicture::Area(TDC& dc) {
  if (!dc.HasDC() || dc.State != TDC::StateDrawing) throw Exception("TEquationPicture - The surface is not measuring");
  // The inverted limits let the first equation set all four sides, so the run must not be empty.
  TLRect area{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (TMathObj* equation : Run) {
    equation->Layout(dc);
    const int32_t left = equation->GetX(TAnchor::TopLeft), top = equation->GetY(TAnchor::TopLeft);
    area.Left = std::min(area.Left, left);
    area.Top = std::min(area.Top, top);
    area.Right = std::max(area.Right, left + equation->Width);
    area.Bottom = std::max(area.Bottom, top + equation->Height);
  }
  // Only the right and bottom sides get the margin; the left and top stay at the outermost
  // equation edges.
  area.Right += TMathObj::PictureMargin;
  area.Bottom += TMathObj::PictureMargin;
  return area;
}

void TEquationPicture::Paint(TDC& dc) {
  for (TMathObj* equation : Run) {
    TPaintInfo info;
    info.Options = poPictureExport;
    info.ShowRuleMarks = 0;
    equation->Paint(dc, info);
  }
}

std::vector<uint8_t> TEquationPicture::Metafile(TDC& dc) {
  const TLRect area = Area(dc);
  return RecordMetafile(dc, area, [&] { Paint(dc); });
}

QByteArray TEquationPicture::Svg(TDC& dc) {
  const TLRect area = Area(dc);
  TSvgContext svg(QSize(area.Right - area.Left, area.Bottom - area.Top), SvgDotsPerInch);
  {
    TOriginGuard origin(dc, area.Left, area.Top);
    dc.BeginDraw(&svg);
    TDrawEnd end(dc);
    Paint(dc);
  }
  // The inner block has closed by now, so the destructors of end and then origin run before the
  // output is taken.
  return svg.Finish();
}

std::vector<uint8_t> FirstRunMetafile(TDisplayCollection& collection, TDC& dc) {
  if (std::optional<TEquationPicture> picture = TEquationPicture::FirstRun(collection)) return picture->Metafile(dc);
  // Area, which makes this check for a real run, is not reached without equations.
  if (!dc.HasDC() || dc.State != TDC::StateDrawing) throw Exception("TEquationPicture - The surface is not measuring");
  return RecordMetafile(dc, {0, 0, TMathObj::PictureMargin, TMathObj::PictureMargin}, [] {});
}

}  // namespace tavlin
