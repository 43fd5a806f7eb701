// One small picture (a text run, a line, a framed and filled rectangle)
// drawn through every backend and read back: the pixels of an image, of the
// window's device, of the rendered PDF and SVG, and of the metafile as
// LibreOffice places it in a document.
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "harness/gui_app.h"
#include "harness/office_tools.h"
#include "harness/surface_fixtures.h"
#include "support/dc.h"
#include "support/emf_context.h"
#include "support/painter_context.h"

namespace tavlin {
namespace {

// The picture, in logical units: 1000 by 700 (100 by 70 mm).
constexpr int32_t PictureWidth = 1000;
constexpr int32_t PictureHeight = 700;
constexpr char Caption[] = "Tavlin 12";
constexpr int32_t CaptionX = 100;
constexpr int32_t CaptionY = 80;
constexpr TLRect Box{100, 300, 900, 600};
constexpr int32_t LineY = 250;

TLogFont CaptionFont() {
  TLogFont font;
  font.Height = -42;
  font.FaceName = "Arial";
  return font;
}

void DrawPicture(TDC& dc) {
  const TFontSpec font(CaptionFont());
  dc.SetFont(&font, ColorBlack);
  dc.TextOutL(CaptionX, CaptionY, int32_t(sizeof Caption - 1), Caption);
  dc.ClearFont();
  dc.SetPen(TPenStyle::Solid, 5, ColorBlue);
  dc.MoveToL(100, LineY);
  dc.LineToL(900, LineY);
  dc.ClearPen();
  dc.FillLRect(Box, QBrush(ToQColor(ColorRed)));
  dc.FrameLRect(Box, &BlackPen);
}

bool IsWhite(QColor c) {
  return c.red() > 235 && c.green() > 235 && c.blue() > 235;
}
bool IsDark(QColor c) {
  return c.red() < 160 && c.green() < 160 && c.blue() < 160;
}
bool IsRed(QColor c) {
  return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}
bool IsBlue(QColor c) {
  return c.blue() > 150 && c.red() < 150 && c.green() < 150;
}

// The bounding box of the pixels in an area that pass.
std::optional<QRect> Bounds(const QImage& image, const QRect& area, bool (*passes)(QColor)) {
  std::optional<QRect> box;
  const QRect inside = area & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (passes(image.pixelColor(x, y))) box = box ? box->united({x, y, 1, 1}) : QRect(x, y, 1, 1);
  return box;
}

// Where the picture lies in an image: pixels per logical unit and the pixel
// of the logical origin.
struct TPlacement {
  double Scale;
  QPointF Origin;
};

class TPictureReader {
public:
  TPictureReader(const QImage& image, TPlacement at) : Image(image), At(at) {}

  QPoint Pixel(double lx, double ly) const {
    return {int(std::lround(At.Origin.x() + lx * At.Scale)), int(std::lround(At.Origin.y() + ly * At.Scale))};
  }
  QColor Color(double lx, double ly) const { return Image.pixelColor(Pixel(lx, ly)); }
  // Whether a pixel within radius pixels of the point passes.
  bool AnyNear(double lx, double ly, bool (*passes)(QColor), int radius) const {
    const QPoint p = Pixel(lx, ly);
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if (Image.valid(p.x() + dx, p.y() + dy) && passes(Image.pixelColor(p.x() + dx, p.y() + dy))) return true;
    return false;
  }
  // The bounding box of the dark pixels in a logical rectangle.
  std::optional<QRect> Ink(const TLRect& r) const {
    return Bounds(Image, QRect(Pixel(r.Left, r.Top), Pixel(r.Right, r.Bottom) - QPoint(1, 1)), IsDark);
  }

  const QImage& Image;
  TPlacement At;
};

std::string Where(const TPictureReader& picture, QPoint logical) {
  const QPoint pixel = picture.Pixel(logical.x(), logical.y());
  return std::to_string(logical.x()) + "," + std::to_string(logical.y()) + " (pixel " + std::to_string(pixel.x()) +
         "," + std::to_string(pixel.y()) + ") " + picture.Color(logical.x(), logical.y()).name().toStdString();
}

// The measured caption: the text's extent by Qt's metrics.
TLSize CaptionExtent() {
  TImageContext image({4, 4}, 96);
  TDC dc(nullptr);
  dc.BeginDraw(&image);
  const TFontSpec font(CaptionFont());
  dc.SetFont(&font, ColorBlack);
  TLSize size;
  dc.GetTextExtentL(Caption, int32_t(sizeof Caption - 1), size);
  dc.EndDraw();
  return size;
}

void ExpectPicture(const QImage& image, TPlacement at) {
  ASSERT_FALSE(image.isNull());
  const TPictureReader picture(image, at);
  // The fill, inside the frame.
  for (const QPoint p : {QPoint(500, 450), QPoint(200, 350), QPoint(850, 560)})
    EXPECT_TRUE(IsRed(picture.Color(p.x(), p.y()))) << "fill at " << Where(picture, p);
  // The frame on all four sides.
  for (const QPoint p : {QPoint(500, 300), QPoint(500, 600), QPoint(100, 450), QPoint(900, 450)})
    EXPECT_TRUE(picture.AnyNear(p.x(), p.y(), IsDark, 2)) << "frame at " << Where(picture, p);
  // The line, and the white around it.
  for (const QPoint p : {QPoint(150, LineY), QPoint(500, LineY), QPoint(850, LineY)})
    EXPECT_TRUE(picture.AnyNear(p.x(), p.y(), IsBlue, 1)) << "line at " << Where(picture, p);
  for (const QPoint p : {QPoint(50, 50), QPoint(950, 450), QPoint(500, 680), QPoint(500, 200), QPoint(500, 230),
                         QPoint(500, 270), QPoint(60, LineY)})
    EXPECT_TRUE(IsWhite(picture.Color(p.x(), p.y()))) << "white at " << Where(picture, p);

  // The caption's ink fills its measured run and nothing beyond it.
  const TLSize extent = CaptionExtent();
  const std::optional<QRect> ink =
      picture.Ink({CaptionX - 20, CaptionY - 20, CaptionX + extent.Width + 60, CaptionY + extent.Height + 20});
  ASSERT_TRUE(ink.has_value()) << "no caption";
  const QPoint start = picture.Pixel(CaptionX, CaptionY);
  const QPoint end = picture.Pixel(CaptionX + extent.Width, CaptionY + extent.Height);
  const int slack = std::max(2, int(std::lround(4 * at.Scale)));
  EXPECT_GE(ink->left(), start.x() - slack);
  EXPECT_LE(ink->right(), end.x() + slack);
  EXPECT_GE(ink->right(), start.x() + int(0.9 * (end.x() - start.x())));
  EXPECT_GE(ink->top(), start.y() - slack);
  EXPECT_LE(ink->bottom(), end.y() + slack);
  EXPECT_GE(ink->height(), int(0.5 * (end.y() - start.y())));
}

void Save(const QImage& image, const char* name) {
  // Kept for a look by eye when TAVLIN_KEEP_PICTURES names a folder.
  const QString folder = qEnvironmentVariable("TAVLIN_KEEP_PICTURES");
  if (!folder.isEmpty()) image.save(folder + "/" + name);
}

class BackendTest : public test::TGuiTest {};

TEST_F(BackendTest, AnImageAtScreenAndPrinterDensities) {
  for (int dpi : {96, 600}) {
    const double scale = dpi / 254.0;
    TImageContext image({int(std::ceil(PictureWidth * scale)), int(std::ceil(PictureHeight * scale))}, dpi);
    TDC dc(nullptr);
    dc.BeginDraw(&image);
    EXPECT_EQ(dc.PixelsX, dpi);
    DrawPicture(dc);
    dc.EndDraw();
    image.End();
    SCOPED_TRACE(dpi);
    ExpectPicture(image.Image(), {scale, {0, 0}});
    Save(image.Image(), dpi == 96 ? "image-96.png" : "image-600.png");
  }
}

TEST_F(BackendTest, OpaqueTextPaintsItsCellWithTheBackground) {
  TImageContext image({200, 100}, 96);
  TDC dc(nullptr);
  dc.BeginDraw(&image);
  dc.FillLRect({0, 0, 500, 250}, QBrush(Qt::red));
  const TFontSpec font(CaptionFont());
  dc.SetFont(&font, ColorBlack);
  dc.TextOutL(20, 20, 1, "_");
  dc.SetBkModeL(TBkMode::Opaque);
  dc.TextOutL(200, 20, 1, "_");
  dc.EndDraw();
  image.End();
  const TPictureReader picture(image.Image(), {96 / 254.0, {0, 0}});
  // The top of the cell holds no ink of an underscore.
  EXPECT_TRUE(IsRed(picture.Color(24, 24)));
  EXPECT_TRUE(IsWhite(picture.Color(204, 24)));
  EXPECT_TRUE(IsRed(picture.Color(204, 90)));
}

TEST_F(BackendTest, TheWindowsOwnContextScrolledByTheOrigin) {
  test::TScriptedWindow window({400, 300});
  TDC dc(&window);
  dc.SetOrigin(-50, -20);
  dc.BeginDraw();
  DrawPicture(dc);
  dc.EndDraw();
  ExpectPicture(window.Canvas, {96 / 254.0, {std::lround(50 * 96 / 254.0), std::lround(20 * 96 / 254.0)}});
  Save(window.Canvas, "window.png");
}

TEST_F(BackendTest, APdfFileOfTwoPages) {
  if (QStandardPaths::findExecutable("pdfinfo").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
    GTEST_SKIP() << "poppler-utils are not installed";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = folder.filePath("picture.pdf");
  {
    TPdfContext pdf(file, QPageSize(QSizeF(100, 70), QPageSize::Millimeter));
    ASSERT_TRUE(pdf.IsValid());
    TDC dc(nullptr);
    dc.BeginDraw(&pdf);
    EXPECT_EQ(dc.PixelsX, 1200);
    DrawPicture(dc);
    EXPECT_TRUE(pdf.NewPage());
    dc.SetOrigin(0, -100);
    DrawPicture(dc);
    dc.EndDraw();
  }
  QByteArray info;
  ASSERT_TRUE(test::RunTool("pdfinfo", {file}, 60000, &info)) << info.toStdString();
  EXPECT_THAT(info.toStdString(), ::testing::ContainsRegex("Pages: +2\n"));
  const QImage page = test::RenderPdfPage(file, 1, folder.path());
  ExpectPicture(page, {96 / 254.0, {0, 0}});
  Save(page, "pdf-page-1.png");
  TImageContext image({4, 4}, 96);
  EXPECT_FALSE(image.NewPage());
}

TEST_F(BackendTest, AnSvgDrawing) {
  const double scale = 96 / 254.0;
  const QSize pixels(int(std::ceil(PictureWidth * scale)), int(std::ceil(PictureHeight * scale)));
  TSvgContext svg(pixels, 96);
  TDC dc(nullptr);
  dc.BeginDraw(&svg);
  DrawPicture(dc);
  dc.EndDraw();
  const QByteArray document = svg.Finish();

  QXmlStreamReader xml(document);
  std::map<QString, int> elements;
  QStringList texts;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    ++elements[xml.name().toString()];
    if (xml.name() == u"text") texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_THAT(texts, ::testing::ElementsAre(QString(Caption)));
  EXPECT_GE(elements["rect"], 1);
  EXPECT_GE(elements["polyline"], 5);  // the line and the frame's four sides

  QSvgRenderer renderer(document);
  ASSERT_TRUE(renderer.isValid());
  QImage image(pixels, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.end();
  ExpectPicture(image, {scale, {0, 0}});
  Save(image, "svg.png");
}

std::vector<uint8_t> RecordPicture() {
  // As the metafile export does it: measure on a reference device, then
  // record with the metafile's context.
  TImageContext reference({4, 4}, 96);
  TDC dc(nullptr);
  dc.BeginDraw(&reference);
  TEmfContext metafile({0, 0, PictureWidth * 10, PictureHeight * 10}, {dc.PixelsX, dc.PixelsY});
  dc.EndDraw();
  dc.ResumeDraw(&metafile);
  DrawPicture(dc);
  dc.EndDraw();
  return metafile.Finish();
}

TEST_F(BackendTest, AMetafileThatLibreOfficePlaces) {
  if (!test::HaveOfficeTools()) GTEST_SKIP() << "LibreOffice or poppler-utils are not installed";
  const std::vector<uint8_t> emf = RecordPicture();
  ASSERT_FALSE(test::EmfRecords(emf).empty());

  // 100 by 70 mm: 5669 by 3969 twips.
  QByteArray rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\paperw11906\\paperh16838"
      "\\margl1134\\margr1134\\margt1134\\margb1134\n"
      "{\\pict\\emfblip\\picw10000\\pich7000\\picwgoal5669\\pichgoal3969\n";
  const QByteArray hex = QByteArray(reinterpret_cast<const char*>(emf.data()), qsizetype(emf.size())).toHex();
  for (qsizetype i = 0; i < hex.size(); i += 128) rtf += hex.mid(i, 128) + "\n";
  rtf += "}\\par}\n";
  QByteArray output;
  const QImage page = test::RtfFirstPage(rtf, &output);
  ASSERT_FALSE(page.isNull()) << output.toStdString();
  Save(page, "libreoffice.png");

  // Find the fill to learn where and how large the picture was placed.
  const std::optional<QRect> red = Bounds(page, page.rect(), IsRed);
  ASSERT_TRUE(red.has_value()) << "the picture is not on the page";
  const double scale = (red->width() + 1) / double(Box.Right - Box.Left);
  EXPECT_NEAR(scale, 96 / 254.0, 0.03 * 96 / 254.0);
  // The margins are 20 mm: the picture starts there.
  const QPointF origin(red->left() - Box.Left * scale, red->top() - Box.Top * scale);
  EXPECT_NEAR(origin.x(), 20 / 25.4 * 96, 3);
  EXPECT_NEAR(origin.y(), 20 / 25.4 * 96, 3);
  ExpectPicture(page, {scale, origin});
}

}  // namespace
}  // namespace tavlin
