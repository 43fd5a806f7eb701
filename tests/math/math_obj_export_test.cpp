/*
 * Exports one equation, x over 12 in brackets, as a bitmap, an EMF metafile, RTF and HTML, and
 * compares the results with the object's size and with one another. The metafile is the common
 * measure: its bytes in hexadecimal make up the RTF picture, and the RTF shape group holds that
 * picture twice. Device has to be drawing on a context before an export, because the exporters
 * measure through it and throw on an idle one. Picture and Hex build the expected text without the
 * exporters' help.
 */
#include "math/math_obj.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QTemporaryDir>

#include "math_fixtures.h"
#include "support/painter_context.h"
#include "support/units.h"

namespace tavlin {
namespace {

using namespace test;

constexpr uint32_t EmrHeader = 1;
constexpr uint32_t EmrExtTextOutW = 84;

void Keep(const QImage& image, const char* name) {
  // For a look by eye when TAVLIN_KEEP_PICTURES names a folder.
  const QString folder = qEnvironmentVariable("TAVLIN_KEEP_PICTURES");
  if (!folder.isEmpty()) image.save(folder + "/" + name);
}

bool IsDark(QRgb c) {
  return qGray(c) < 128;
}

// Two lower-case digits a byte, the high half first: 0x1f becomes "1f". The exported text is
// compared with this as a string, so the case of the digits counts.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : bytes) {
    hex.push_back(Digits[b >> 4]);
    hex.push_back(Digits[b & 15]);
  }
  return hex;
}

// Exports measure with the fonts of a real device.
class MathExportTest : public TFakeContentTest {
protected:
  void SetUp() override {
    TFakeContentTest::SetUp();
    // The base SetUp opens only the fixed-metrics Surface; Device needs an open context of its own
    // or the exporters throw.
    Device.BeginDraw(&Reference);
  }
  void TearDown() override {
    Device.EndDraw();
    TFakeContentTest::TearDown();
  }

  // (x / 12) with x a variable, at (300, 400).
  std::unique_ptr<TMathObj> Equation() const {
    auto x = Var("x");
    x->IsVariable = 1;
    auto frac = Fraction(std::move(x), Number("12"));
    // A place away from the origin shows whether an export works from the object's own corner, and
    // whether it leaves the object where it was.
    frac->SetPos(300, 400, TAnchor::TopLeft);
    return frac;
  }

  std::string Picture(TMathObj& obj, const std::vector<uint8_t>& metafile) const {
    // The picture is 10 logical units larger than the object each way. The picw and pich figures
    // are that size times ten, and the goal figures are the same size in twips: a width of 90
    // gives picw 1000 and picwgoal LogicalToTwips(100).
    return "{\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw" +
           std::to_string((obj.Width + 10) * 10) + "\\pich" + std::to_string((obj.Height + 10) * 10) + "\\picwgoal" +
           std::to_string(LogicalToTwips(obj.Width + 10)) + "\\pichgoal" +
           std::to_string(LogicalToTwips(obj.Height + 10)) + "\\emfblip " + Hex(metafile) + "}";
  }

  TImageContext Reference{QSize(4, 4), 96};
  TDC Device{nullptr};
};

TEST_F(MathExportTest, TheBitmapShowsTheEquation) {
  auto equation = Equation();
  // Dense enough for every glyph to show.
  TImageContext dense(QSize(4, 4), 300);
  Device.BeginDraw(&dense);
  // Locals go in reverse order, so this guard on Device is destroyed before the dense context that
  // Device draws with, also when an ASSERT leaves the test early.
  TDrawEnd end(Device);
  int32_t w = 0, h = 0;
  const QImage image = equation->MakeBitmap(Device, w, h);
  Keep(image, "equation.png");
  int32_t pw, ph;
  Device.LogicalToPixels(equation->Width, equation->Height, pw, ph);
  EXPECT_EQ(w, pw);
  EXPECT_EQ(h, ph);
  ASSERT_EQ(image.size(), QSize(w, h));

  // Pixels of a part's box, relative to the object's top-left.
  auto box = [&](const TMathDispObj& part) {
    int32_t l, t, r, b;
    Device.LogicalToPixels(part.GetX(TAnchor::TopLeft) - equation->GetX(TAnchor::TopLeft),
                           part.GetY(TAnchor::TopLeft) - equation->GetY(TAnchor::TopLeft), l, t);
    Device.LogicalToPixels(part.GetX(TAnchor::BottomRight) - equation->GetX(TAnchor::TopLeft),
                           part.GetY(TAnchor::BottomRight) - equation->GetY(TAnchor::TopLeft), r, b);
    // A QRect made from two points includes both, so the right and bottom edges are lowered by
    // one: l = 10 and r = 30 give columns 10 to 29. Clipping keeps image.pixel from being asked
    // for a point outside the image.
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1)).intersected(image.rect());
  };
  auto count = [&](const QRect& area, auto test) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
  };
  const QRect bar = box(*equation->Part(0));
  const int barRow = bar.center().y();
  // Two columns at either end are left out and three rows are searched, which allows for rounding.
  // A bar 50 pixels wide must show at least 46 dark pixels, one a column on average.
  EXPECT_GE(count(QRect(bar.left() + 2, barRow - 1, bar.width() - 4, 3), IsDark), bar.width() - 4)
      << "the bar is drawn across";
  for (int part : {2, 3, 4}) EXPECT_GT(count(box(*equation->Part(part)), IsDark), 3) << "part " << part << " is drawn";
  // Navy is (0, 0, 128). A pixel that is a quarter white already has a red of 64 and is left out,
  // so neither soft edges nor the white ground are counted.
  const int navy =
      count(box(*equation->Part(1)), [](QRgb c) { return qBlue(c) > 80 && qRed(c) < 60 && qGreen(c) < 60; });
  EXPECT_GT(navy, 3) << "the variable in the replace colour";
  EXPECT_EQ(count(box(*equation->Part(2)), [](QRgb c) { return qBlue(c) > qRed(c) + 40; }), 0)
      << "the number in the text colour";
  EXPECT_EQ(image.pixel(0, image.height() - 1), qRgb(255, 255, 255)) << "white where nothing is drawn";
  EXPECT_EQ(equation->GetX(TAnchor::TopLeft), 300) << "the object stays where it was";
}

TEST_F(MathExportTest, TheMetafileFramesTheObjectAndHoldsItsTexts) {
  auto equation = Equation();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string path = folder.filePath("equation.emf").toStdString();
  const std::vector<uint8_t> metafile = equation->MakeMetafile(Device, &path);
  const std::vector<TEmfRecordView> records = EmfRecords(metafile);
  ASSERT_FALSE(records.empty());
  ASSERT_EQ(records[0].Type, EmrHeader);
  // Bytes 24 to 39 of an EMF header hold the frame: left, top, right, bottom, in hundredths of a
  // millimetre. It starts at 0, 0 although the object stands at (300, 400).
  EXPECT_EQ(records[0].I32(24), 0);
  EXPECT_EQ(records[0].I32(28), 0);
  EXPECT_EQ(records[0].I32(32), (equation->Width + 10) * 10);
  EXPECT_EQ(records[0].I32(36), (equation->Height + 10) * 10);
  int texts = 0;
  for (const TEmfRecordView& r : records) texts += r.Type == EmrExtTextOutW ? 1 : 0;
  EXPECT_EQ(texts, 4) << "x, 12 and the brackets";

  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), metafile);
  EXPECT_EQ(Device.OriginX, 0) << "the origin is given back";
}

TEST_F(MathExportTest, ThePictureIsTheMetafileInHexadecimal) {
  auto equation = Equation();
  const std::vector<uint8_t> metafile = equation->MakeMetafile(Device);
  // WritePicture makes a metafile of its own, so the comparison holds only while the same object
  // gives the same bytes on every call.
  const std::string text = ExportedText([&](TExportStream& s) { equation->WritePicture(s, Device); });
  EXPECT_EQ(text, Picture(*equation, metafile));
}

TEST_F(MathExportTest, PicturesOfMetafilesBeyond32767BytesAreWhole) {
  TMathObj row("Row", Param());
  for (int i = 0; i < 600; ++i) row.AddPart(std::make_unique<TSymStrObj>(Symbols(), "x"));
  const std::vector<uint8_t> metafile = row.MakeMetafile(Device);
  ASSERT_GT(metafile.size(), 32767u);
  const std::string text = ExportedText([&](TExportStream& s) { row.WritePicture(s, Device); });
  const std::size_t start = text.find("\\emfblip ") + 9;
  // A search that finds nothing gives npos, and adding 9 wraps that round to 8, so the failure
  // value is npos + 9 and not npos.
  ASSERT_NE(start, std::string::npos + 9);
  EXPECT_EQ(text.size() - start - 1, 2 * metafile.size());
  EXPECT_EQ(text.substr(start, text.size() - start - 1), Hex(metafile));
}

TEST_F(MathExportTest, TheRtfShapeGroupPlacesThePictureInItsParagraph) {
  auto equation = Equation();
  equation->Layout(Device);
  const std::vector<uint8_t> metafile = equation->MakeMetafile(Device);
  TRTFContext context;
  context.Surface = &Device;
  // The object stands at (300, 400), so the shape begins 50 to the right of this origin and 20
  // below it.
  context.Origin = {250, 380};
  const std::string text = ExportedText([&](TExportStream& s) { equation->WriteRTF(s, context); });
  const int32_t w = equation->Width, h = equation->Height;
  const std::string picture = Picture(*equation, metafile);
  const std::string expected =
      "{\\shp{\\*\\shpinst\\shpleft" + std::to_string(LogicalToTwips(50)) + "\\shptop" +
      std::to_string(LogicalToTwips(20)) + "\\shpright" + std::to_string(LogicalToTwips(50 + w + 10)) + "\\shpbottom" +
      std::to_string(LogicalToTwips(20 + h + 10)) +
      "\\shpfhdr0\\shpbxmargin\\shpbypara\\shpwr3\\shpfblwtxt0{\\sp{\\sn shapeType}{\\sv 75}}"
      "{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}{\\sp{\\sn pib}{\\sv " +
      picture + "}}{\\sp{\\sn fLine}{\\sv 0}}}{\\shprslt\\par\\absw" + std::to_string(LogicalToTwips(w)) + "\\absh" +
      std::to_string(LogicalToTwips(h)) + picture + "\\par}}";
  EXPECT_EQ(text, expected);
  EXPECT_EQ(context.Origin.Y, 400 + h) << "the bottom edge of the object";
}

// The image stands beside the page: the page names it by its file name, as
// a relative address, and says what it shows in the text notation.
TEST_F(MathExportTest, TheHtmlParagraphNamesTheImageAndItsSize) {
  // Without a number: this suite's numbers are stand-ins.
  auto equation = Fraction(Var("x"), Var("n"));
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  THTMLEquData data;
  // The blank and the # are legal in a file name but not in an address, so the page must write
  // them as %20 and %23 while the file on disk keeps them.
  data.ImageFile = folder.filePath("eq 1#.png").toStdString();
  const std::string text = ExportedText([&](TExportStream& s) { equation->WriteHTML(s, Device, data); });
  const QImage bitmap(QString::fromStdString(data.ImageFile), "PNG");
  ASSERT_FALSE(bitmap.isNull());
  EXPECT_EQ(text, "<p align=\"center\"><img src=\"eq%201%23.png\" alt=\"Frac(x, n)\" width=\"" +
                      std::to_string(bitmap.width()) + "\" height=\"" + std::to_string(bitmap.height()) + "\"></p>");
  EXPECT_GT(bitmap.width(), 10);
  data.ImageFile.clear();
  EXPECT_THROW(ExportedText([&](TExportStream& s) { equation->WriteHTML(s, Device, data); }), Exception);
}

TEST_F(MathExportTest, ExportsNeedAMeasuringSurface) {
  auto equation = Equation();
  TDC idle(nullptr);
  int32_t w, h;
  EXPECT_THROW(equation->MakeMetafile(idle), Exception);
  EXPECT_THROW(equation->MakeBitmap(idle, w, h), Exception);
}

}  // namespace
}  // namespace tavlin
