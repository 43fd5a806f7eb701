// Pictures of equations: which equations the first run takes, the frame of
// its metafile, the metafile of one equation, the SVG drawing of the same,
// the metafile export that writes both, and the clipboard's picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include "harness/surface_fixtures.h"
#include "interchange/equation_picture.h"
#include "interchange/export_files.h"
#include "interchange/writer_fixtures.h"

namespace tavlin::test {
namespace {

// The tests lay out a small document through the fixture, take a TEquationPicture from one
// equation or from FirstRun, and hold its output against something they can work out apart from
// it: the records parsed from the metafile, the bytes of the equation's own MakeMetafile, or the
// XML of the SVG. Positions and sizes are in tenths of a millimetre, while metafile frames are in
// hundredths, hence the factor 10 in the expected frames. Drawing goes through the fixture's
// shared Surface, so its origin must be back at zero afterwards.
constexpr uint32_t EmrHeader = 1;
// Records of this type stand for drawn text: two equations must give at least two, the blank
// picture none.
constexpr uint32_t EmrExtTextOutW = 84;

class EquationPictureTest : public TWriterTest {};

TEST_F(EquationPictureTest, TheFirstRunIsTheFirstEquationAndThoseRightAfterIt) {
  const struct {
    const char* Name;
    const char* Objects;   // t a paragraph, e an equation, b a page break, in order one line apart
    std::vector<int> Run;  // the indexes of the equations taken
  } cases[] = {
      {"between paragraphs", "teetet", {1, 2}},
      {"at the start", "eetee", {0, 1}},
      {"cut by a break", "tebe", {1}},
      {"a lone equation", "e", {0}},
      {"no equation", "ttb", {}},
  };
  for (const auto& c : cases) {
    NewDocument();
    std::vector<TDisplayObj*> objects;
    int32_t y = 0;
    // Every letter places its object 100 units lower, so an index in objects is also an index in
    // the string. In "teetet" the equations are 1, 2 and 4; the paragraph at 3 ends the run, which
    // leaves {1, 2}.
    for (const char* kind = c.Objects; *kind; ++kind, y += 100) {
      if (*kind == 't') objects.push_back(AddText(y, "text"));
      if (*kind == 'e') objects.push_back(AddEquation(y, "x"));
      if (*kind == 'b') objects.push_back(AddHardBreak(y));
    }
    const std::optional<TEquationPicture> picture = TEquationPicture::FirstRun(*Doc);
    std::vector<int> taken;
    // Without a picture taken stays empty and equals the empty Run of "ttb". An equation that is
    // not among objects would give objects.size(), an index no case expects.
    if (picture)
      for (TMathObj* equation : picture->Equations())
        taken.push_back(static_cast<int>(std::find(objects.begin(), objects.end(), equation) - objects.begin()));
    EXPECT_EQ(taken, c.Run) << c.Name;
    // A document without equations must give no picture at all, not a picture of zero equations.
    EXPECT_EQ(picture.has_value(), !c.Run.empty()) << c.Name;
  }
}

TEST_F(EquationPictureTest, TheMetafileFramesTheUnionOfTheEquations) {
  AddText(0, "text");
  TMathObj* left = AddEquation(100, "Add(x, 1)", 200);
  TMathObj* right = AddEquation(160, "y", 900);
  const std::vector<uint8_t> metafile = TEquationPicture::FirstRun(*Doc)->Metafile(Surface);
  const std::vector<TEmfRecordView> records = EmfRecords(metafile);
  ASSERT_FALSE(records.empty());
  ASSERT_EQ(records[0].Type, EmrHeader);
  // The frame in hundredths of a millimetre, from the top-left of the
  // union, a margin of 10 units beyond its right and bottom edges.
  EXPECT_EQ(records[0].I32(24), 0);
  EXPECT_EQ(records[0].I32(28), 0);
  // The union starts at x 200 and ends at the right edge of the second equation. With a width of
  // 50 that is (900 + 50 - 200 + 10) * 10 = 7600.
  EXPECT_EQ(records[0].I32(32), (900 + right->Width - 200 + 10) * 10);
  // Either equation may reach lower, hence the maximum. With both heights 40 the bottom is
  // max(140, 200) = 200, and the frame (200 - 100 + 10) * 10 = 1100.
  EXPECT_EQ(records[0].I32(36), (std::max(100 + left->Height, 160 + right->Height) - 100 + 10) * 10);
  int texts = 0;
  for (const TEmfRecordView& r : records) texts += r.Type == EmrExtTextOutW ? 1 : 0;
  EXPECT_GE(texts, 2) << "both equations are drawn";
  // An origin left shifted would displace whatever is drawn on the same surface next.
  EXPECT_EQ(Surface.OriginX, 0);
  EXPECT_EQ(Surface.OriginY, 0);
}

// The clipboard's picture: the first run of equations, or a blank one.
TEST_F(EquationPictureTest, TheClipboardPictureIsTheFirstRunOrBlank) {
  AddText(0, "text");
  TMathObj* equation = AddEquation(100, "Div(Add(x, 1), 12)", 250);
  AddText(200, "text");
  AddEquation(300, "y");
  // The paragraph at 200 ends the run, so the bytes must be those of the first equation alone,
  // without "y".
  EXPECT_EQ(FirstRunMetafile(*Doc, Surface), equation->MakeMetafile(Surface));

  NewDocument();
  AddText(0, "only text");
  const std::vector<uint8_t> blank = FirstRunMetafile(*Doc, Surface);
  const std::vector<TEmfRecordView> records = EmfRecords(blank);
  ASSERT_FALSE(records.empty());
  ASSERT_EQ(records[0].Type, EmrHeader);
  // The blank frame is one millimetre square, the same as an empty union with its margin: (0 + 10)
  // * 10 = 100.
  EXPECT_EQ(records[0].I32(32), 100);
  EXPECT_EQ(records[0].I32(36), 100);
  for (const TEmfRecordView& r : records) EXPECT_NE(r.Type, EmrExtTextOutW);
  TDC idle(nullptr);
  // The document holds only text here, so the surface is required even when there is no equation
  // to draw.
  EXPECT_THROW(FirstRunMetafile(*Doc, idle), Exception);
}

TEST_F(EquationPictureTest, ThePictureOfOneEquationIsItsOwnMetafile) {
  TMathObj* equation = AddEquation(120, "Div(Add(x, 1), 12)", 250);
  EXPECT_EQ(TEquationPicture(*equation).Metafile(Surface), equation->MakeMetafile(Surface));
  EXPECT_EQ(TEquationPicture::FirstRun(*Doc)->Metafile(Surface), equation->MakeMetafile(Surface));
}

TEST_F(EquationPictureTest, TheSvgDrawingHasTheSizeAndTextsOfTheEquations) {
  TMathObj* equation = AddEquation(120, "Add(x, 1)", 250);
  const QByteArray svg = TEquationPicture(*equation).Svg(Surface);
  QXmlStreamReader xml(svg);
  QString width, height;
  QStringList texts;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"svg") {
      width = xml.attributes().value("width").toString();
      height = xml.attributes().value("height").toString();
    }
    // Text in nested elements is gathered too; without IncludeChildElements a child element would
    // put the reader into an error.
    if (xml.name() == u"text") texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
  }
  // The loop also ends on malformed XML, since atEnd() turns true after an error; only this check
  // tells the two endings apart.
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  // A logical unit is a tenth of a millimetre.
  EXPECT_EQ(width.chopped(2).toDouble(), (equation->Width + 10) / 10.0) << width.toStdString();
  EXPECT_EQ(height.chopped(2).toDouble(), (equation->Height + 10) / 10.0) << height.toStdString();
  EXPECT_TRUE(width.endsWith("mm"));
  EXPECT_TRUE(texts.join("").contains("x")) << texts.join("|").toStdString();
  EXPECT_EQ(Surface.OriginX, 0);
}

TEST_F(EquationPictureTest, TheMetafileExportWritesAMetafileAndAnSvgBesideIt) {
  TMathObj* equation = AddEquation(120, "Add(x, 1)", 250);
  const std::vector<std::string> files = WriteEquationPictures(Path("formula.wmf"), *equation, Surface);
  // The extension of the given name is replaced, and the order counts: the metafile is files[0]
  // and the drawing files[1] below.
  ASSERT_EQ(files, (std::vector<std::string>{Path("formula.emf"), Path("formula.svg")}));
  const std::string emf = ReadWholeFile(files[0]);
  const std::vector<uint8_t> metafile = equation->MakeMetafile(Surface);
  EXPECT_EQ(std::vector<uint8_t>(emf.begin(), emf.end()), metafile);
  const std::string svg = ReadWholeFile(files[1]);
  // The equation is drawn a second time here, so equal bytes also require that the SVG holds
  // nothing that changes between drawings.
  EXPECT_EQ(QByteArray::fromStdString(svg), TEquationPicture(*equation).Svg(Surface));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("formula.wmf"))));
}

TEST_F(EquationPictureTest, PicturesNeedAMeasuringSurface) {
  TMathObj* equation = AddEquation(120, "x");
  TDC idle(nullptr);
  EXPECT_THROW(TEquationPicture(*equation).Metafile(idle), Exception);
  EXPECT_THROW(TEquationPicture(*equation).Svg(idle), Exception);
}

}  // namespace
}  // namespace tavlin::test
