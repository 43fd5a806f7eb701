// TMathObj: the metafile, the bitmap, and the RTF and HTML exports.
#include "math/math_obj.h"

#include <string>

#include <QByteArray>
#include <QUrl>

#include "display/paint_info.h"
#include "math/expr_text.h"
#include "math/math_only_obj.h"
#include "persist/byte_stream.h"
#include "support/emf_context.h"
#include "support/painter_context.h"
#include "support/save_device.h"
#include "support/units.h"

namespace tavlin {

namespace {

// Called before Layout, which measures text on the surface, so an unsuitable surface ends in an
// exception and not in wrong sizes.
void RequireMeasuring(const TDC& dc, const char* operation) {
  if (!dc.HasDC() || dc.State != TDC::StateDrawing)
    throw Exception(std::string("TMathObj.") + operation + " - The surface is not measuring");
}

std::string Twips(int32_t logical) {
  return std::to_string(LogicalToTwips(logical));
}

}  // namespace

// Lays the object out first, because the frame is computed from its position and size. The bytes
// are returned whether or not a file name is given; with one, they are also written to that file.
std::vector<uint8_t> TMathObj::MakeMetafile(TDC& dc, const std::string* fileName) {
  RequireMeasuring(dc, "MakeMetafile");
  Layout(dc);
  // The frame has a margin beyond the object's right and bottom edges.
  const int32_t left = GetX(TAnchor::TopLeft), top = GetY(TAnchor::TopLeft);
  // The frame is in the object's own logical coordinates, so the object need not stand at the
  // origin to be recorded.
  const TLRect area{left, top, left + Width + PictureMargin, top + Height + PictureMargin};
  std::vector<uint8_t> bytes = RecordMetafile(dc, area, [&] {
    TPaintInfo info;
    info.Options = poPictureExport;
    // Rule marks are an aid on screen and are kept out of the exported picture.
    info.ShowRuleMarks = 0;
    Paint(dc, info);
  });
  if (fileName) {
    TFileStream file(*fileName, TFileStream::TMode::Create);
    file.Write(bytes.data(), bytes.size());
    file.Finish();
  }
  return bytes;
}

// Returns the image and reports its pixel size through w and h, which WriteHTML writes into the
// page.
QImage TMathObj::MakeBitmap(TDC& dc, int32_t& w, int32_t& h) {
  RequireMeasuring(dc, "MakeBitmap");
  Layout(dc);
  dc.LogicalToPixels(Width, Height, w, h);
  // An object of no extent, or one that rounds down to zero pixels, still gets an image of at
  // least one pixel each way.
  w = std::max(w, 1);
  h = std::max(h, 1);
  TImageContext image(QSize(w, h), dc.PixelsX);
  {
    // The inner block ends the drawing and gives the surface its origin back before image.End()
    // runs. The guards are destroyed in reverse order, so drawing ends first and the origin is
    // restored after it.
    TOriginGuard origin(dc, GetX(TAnchor::TopLeft), GetY(TAnchor::TopLeft));
    dc.BeginDraw(&image);
    TDrawEnd end(dc);
    TPaintInfo info;
    info.Options = poDocumentWindow;
    Paint(dc, info);
  }
  image.End();
  return image.Image();
}

// Width and Height must come from the same layout as the metafile, so callers run MakeMetafile
// first. The sizes include PictureMargin, as the recorded frame does; otherwise the picture would
// be scaled to a different extent.
void TMathObj::WritePictureBytes(TExportStream& stream, const std::vector<uint8_t>& metafile) const {
  stream.WriteText("{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw");
  stream.WriteText(std::to_string((Width + PictureMargin) * 10));
  stream.WriteText("\\pich");
  stream.WriteText(std::to_string((Height + PictureMargin) * 10));
  stream.WriteText("\\picwgoal");
  stream.WriteText(Twips(Width + PictureMargin));
  stream.WriteText("\\pichgoal");
  stream.WriteText(Twips(Height + PictureMargin));
  stream.WriteText("\\emfblip ");
  static constexpr char Digits[] = "0123456789abcdef";
  // RTF carries the picture as hexadecimal text, two characters to a byte with the high half
  // first: 0x4F becomes "4f".
  std::string hex(metafile.size() * 2, '0');
  for (std::size_t i = 0; i < metafile.size(); ++i) {
    hex[2 * i] = Digits[metafile[i] >> 4];
    hex[2 * i + 1] = Digits[metafile[i] & 0x0F];
  }
  stream.WriteText(hex);
  stream.WriteText("}");
}

void TMathObj::WritePicture(TExportStream& stream, TDC& dc) {
  WritePictureBytes(stream, MakeMetafile(dc));
}

void TMathObj::WriteRTF(TExportStream& stream, TRTFContext& context) {
  if (!context.Surface) throw Exception("TMathObj.WriteRTF - No surface to measure with");
  TDC& dc = *context.Surface;
  // Making the metafile also lays the object out, so it comes before any position or size is read.
  // The same bytes serve both copies of the picture below.
  const std::vector<uint8_t> metafile = MakeMetafile(dc);
  const int32_t x0 = context.Origin.X, y0 = context.Origin.Y;
  const int32_t left = GetX(TAnchor::TopLeft), top = GetY(TAnchor::TopLeft);
  // The shape's edges are relative to context.Origin. With left 300, x0 100 and Width 500, the
  // shape runs from 200 to 700 plus the margin, before conversion to twips.
  stream.WriteText("{\\shp{\\*\\shpinst\\shpleft");
  stream.WriteText(Twips(left - x0));
  stream.WriteText("\\shptop");
  stream.WriteText(Twips(top - y0));
  stream.WriteText("\\shpright");
  stream.WriteText(Twips(left + Width - x0 + PictureMargin));
  stream.WriteText("\\shpbottom");
  stream.WriteText(Twips(top + Height - y0 + PictureMargin));
  stream.WriteText("\\shpfhdr0\\shpbxmargin\\shpbypara\\shpwr3\\shpfblwtxt0");
  stream.WriteText("{\\sp{\\sn shapeType}{\\sv 75}}");
  stream.WriteText("{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}");
  stream.WriteText("{\\sp{\\sn pib}{\\sv ");
  WritePictureBytes(stream, metafile);
  stream.WriteText("}}");
  stream.WriteText("{\\sp{\\sn fLine}{\\sv 0}}");
  stream.WriteText("}");
  // The shape result repeats the picture for RTF readers that do not understand shapes.
  stream.WriteText("{\\shprslt\\par\\absw");
  stream.WriteText(Twips(Width));
  stream.WriteText("\\absh");
  stream.WriteText(Twips(Height));
  WritePictureBytes(stream, metafile);
  stream.WriteText("\\par}");
  stream.WriteText("}");
  // Moves the reference height to this object's bottom edge, so a later object written with the
  // same context is offset from there. Origin.X stays.
  context.Origin.Y = GetY(TAnchor::BottomRight);
}

void TMathObj::WriteHTML(TExportStream& stream, TDC& dc, const THTMLEquData& data) {
  if (data.ImageFile.empty()) throw Exception("TMathObj.WriteHTML - No file name for the picture");
  int32_t w = 0, h = 0;
  // The picture is made and saved before any markup is written, so an exception on the way leaves
  // no tag in the page that points to a missing image.
  const QImage bitmap = MakeBitmap(dc, w, h);
  TSaveDevice file(data.ImageFile);
  file.Finish(bitmap.save(&file.Device(), "PNG"));
  file.Commit();
  // The image stands beside the page: its file name, as a relative URL.
  const std::size_t slash = data.ImageFile.rfind('/');
  // Keeps what follows the last slash: "out/pics/eq1.png" has it at index 8 and gives "eq1.png".
  // The page must therefore lie in the same directory as the image.
  const std::string name = slash == std::string::npos ? data.ImageFile : data.ImageFile.substr(slash + 1);
  // The text notation stands in for the picture where images are not shown.
  const std::string alt = PrintExpr(*TMathOnlyObj::FromMathObj(*this));
  stream.WriteText("<p align=\"center\"><img src=\"");
  // Percent encoding keeps spaces, quotes and the like from breaking the URL or the attribute; a
  // space becomes %20.
  stream.WriteText(QUrl::toPercentEncoding(QByteArray::fromStdString(name)).toStdString());
  stream.WriteText("\" alt=\"");
  // An expression can contain characters such as < that have a meaning in HTML, so the text is
  // escaped for the attribute.
  stream.WriteText(HTMLEscaped(alt));
  stream.WriteText("\" width=\"");
  stream.WriteText(std::to_string(w));
  stream.WriteText("\" height=\"");
  stream.WriteText(std::to_string(h));
  stream.WriteText("\"></p>");
}

}  // namespace tavlin
