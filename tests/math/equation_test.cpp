// An equation from the text notation through every form it takes: the
// display tree, its layout and painting, an RTF picture that another
// program places, the display-free tree again, and stored bytes.
#include <gtest/gtest.h>

#include <QByteArray>

#include "harness/gui_app.h"
#include "harness/office_tools.h"
#include "harness/stream_bytes.h"
#include "math/expr_text.h"
#include "math/math_run.h"
#include "styles/style_list.h"
#include "support/fixed_metrics.h"
#include "support/painter_context.h"

namespace tavlin {
namespace {

using namespace test;

class TextToEquationTest : public TGuiTest {
protected:
  TMathRun Run;
  TStyleList Sheet;
};

int DarkPixels(const QImage& image) {
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
  return dark;
}

TEST_F(TextToEquationTest, FromTextToPictureAndBack) {
  const char* text = "Add(Div(1, Power(x, 2)), [[1, 2], [3, 4]])";
  TNodePtr tree = ParseExpr(text);
  std::unique_ptr<TMathObj> equation = tree->ToMathObj(true);
  ASSERT_NE(equation, nullptr);
  equation->RebindStyle(Sheet);

  // Laid out and painted at 254 dots per inch: a pixel a logical unit.
  TImageContext image(QSize(1200, 400), 254);
  TDC dc(nullptr);
  dc.BeginDraw(&image);
  equation->Layout(dc);
  equation->SetPos(20, 20, TAnchor::TopLeft);
  equation->Place();
  EXPECT_GT(equation->Width, 100);
  EXPECT_GT(equation->Height, 40);
  TPaintInfo info;
  equation->Paint(dc, info);
  std::vector<uint8_t> metafile = equation->MakeMetafile(dc);
  std::string picture = ExportedText([&](TExportStream& s) { equation->WritePicture(s, dc); });
  dc.EndDraw();
  image.End();
  EXPECT_GT(DarkPixels(image.Image()), 200);
  EXPECT_FALSE(metafile.empty());
  EXPECT_NE(picture.find("\\emfblip"), std::string::npos);

  // Back to the same display-free tree.
  TNodePtr back = TMathOnlyObj::FromMathObj(*equation);
  EXPECT_TRUE(back->IsEqual(*tree));
  EXPECT_EQ(PrintExpr(*back), text);

  // Stored and loaded, then stored again: the same bytes.
  TBytes bytes = Written([&](TObjectStream& s) { s.Put(equation.get()); });
  auto loaded = Reader(bytes, 1067, &Sheet)->Get<TMathObj>();
  ASSERT_NE(loaded, nullptr);
  TDC measure(nullptr);
  TImageContext scratch(QSize(10, 10), 254);
  measure.BeginDraw(&scratch);
  loaded->Layout(measure);
  loaded->SetPos(20, 20, TAnchor::TopLeft);
  loaded->Place();
  measure.EndDraw();
  EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(loaded.get()); }), bytes);
  EXPECT_TRUE(TMathOnlyObj::FromMathObj(*loaded)->IsEqual(*tree));

  // LibreOffice places the RTF picture on its page.
  if (!HaveOfficeTools()) GTEST_SKIP() << "LibreOffice or poppler-utils are not installed";
  QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n";
  rtf += QByteArray::fromStdString(picture);
  rtf += "\\par}\n";
  QByteArray output;
  const QImage page = RtfFirstPage(rtf, &output);
  ASSERT_FALSE(page.isNull()) << output.toStdString();
  EXPECT_GT(DarkPixels(page), 100) << "the picture is not on the page";
}

// An equation moved again and again (as every keystroke that re-wraps a
// paragraph above it moves it) keeps the moves and passes their sum on to
// its parts when something reaches them: the parts end where moving them
// at each step puts them, also where a part does not stand at its own
// anchor point and the moves must be made one by one.
TEST_F(TextToEquationTest, MovesKeptForThePartsEndWhereMovesOneByOneEnd) {
  struct TCase {
    const char* Text;
    bool OffAnchor;
  };
  for (const TCase c : {TCase{"Add(Mult(2, x), Div(1, Power(x, 2)))", false}, TCase{"Add([[1, 2], [3, 4]], y)", false},
                        TCase{"Mult(Add(x, 1), Minus(z))", true}}) {
    TFixedMetricsContext metrics;
    TDC dc(nullptr);
    dc.BeginDraw(&metrics);
    std::unique_ptr<TMathObj> equations[2];
    for (auto& equation : equations) {
      equation = ParseExpr(c.Text)->ToMathObj(false);
      ASSERT_NE(equation, nullptr);
      equation->RebindStyle(Sheet);
      equation->Layout(dc);
      equation->SetPos(20, 20, TAnchor::TopLeft);
      equation->Place();
      if (c.OffAnchor) {
        // A baseline anchor off the part's own baseline: moving it twice
        // by 5 is not moving it once by 10.
        TMathObj* inner = nullptr;
        for (int i = 0; i < equation->PartCount() && !inner; ++i) {
          inner = dynamic_cast<TMathObj*>(equation->Part(i));
          if (inner && inner->PartCount() == 0) inner = nullptr;
        }
        ASSERT_NE(inner, nullptr) << c.Text;
        TMathDispObj* part = inner->Part(0);
        part->SetPos(part->GetX(part->Anchor), part->GetY(part->Anchor), TAnchor::BaselineLeft);
        part->BaselineOffset = static_cast<int16_t>(part->Height / 2 + 3);
      }
    }
    TMathObj& stepwise = *equations[0];
    TMathObj& kept = *equations[1];
    for (const TLPoint to : {TLPoint{20, 71}, TLPoint{20, 20}, TLPoint{33, 4000}, TLPoint{-7, 3949}, TLPoint{20, 20}}) {
      stepwise.SetPos(to.X, to.Y, TAnchor::TopLeft);
      stepwise.Part(0);  // reaches into the parts: the move is made now
      kept.SetPos(to.X, to.Y, TAnchor::TopLeft);
      EXPECT_EQ(kept.GetY(TAnchor::BaselineLeft), stepwise.GetY(TAnchor::BaselineLeft)) << c.Text;
      EXPECT_EQ(kept.GetBaseline(), stepwise.GetBaseline()) << c.Text;
    }
    EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(&kept); }), Written([&](TObjectStream& s) { s.Put(&stepwise); }))
        << c.Text;
    // A copy made while a move is kept starts from where it puts the parts.
    kept.SetPos(20, 71, TAnchor::TopLeft);
    stepwise.SetPos(20, 71, TAnchor::TopLeft);
    stepwise.Part(0);
    TMathObj keptCopy(kept, -1);
    TMathObj stepwiseCopy(stepwise, -1);
    EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(&keptCopy); }),
              Written([&](TObjectStream& s) { s.Put(&stepwiseCopy); }))
        << c.Text;
    dc.EndDraw();
  }
}

// Moving an equation to a point at an anchor puts that anchor point there
// and moves the parts by as much as the point moved: at its own anchor
// (as a shift down the document moves it) in every row, at a baseline
// anchor whose stored point is off the baseline, and at codes with bit 7
// set, which the edges read unmasked and the anchor points masked.
TEST_F(TextToEquationTest, AMoveAtTheOwnAnchorMovesThePartsAsFarAsTheAnchorPoint) {
  TFixedMetricsContext metrics;
  TDC dc(nullptr);
  dc.BeginDraw(&metrics);
  for (int c : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x80, 0x83, 0x88, 0x89, 0x8A})
    for (const TLPoint by : {TLPoint{0, 37}, TLPoint{0, -1000}, TLPoint{11, 5}}) {
      std::unique_ptr<TMathObj> equation = ParseExpr("Add(Div(1, x), Power(y, 2))")->ToMathObj(false);
      ASSERT_NE(equation, nullptr);
      equation->RebindStyle(Sheet);
      equation->Layout(dc);
      equation->SetPos(50, 60, TAnchor::TopLeft);
      equation->Place();
      ASSERT_GT(equation->PartCount(), 0);
      // As a file may hold it: another anchor under the point kept.
      const auto own = static_cast<TAnchor>(c);
      equation->Anchor = own;
      const TAnchor anchor = MaskedAnchor(own);
      const int32_t partLeft = equation->Part(0)->GetX(TAnchor::TopLeft);
      const int32_t partTop = equation->Part(0)->GetY(TAnchor::TopLeft);
      const int32_t x = equation->X + by.X, y = equation->Y + by.Y;
      const int32_t dx = x - equation->GetX(anchor), dy = y - equation->GetY(anchor);
      equation->SetPos(x, y, own);
      if (own <= MaxAnchor) {
        EXPECT_EQ(equation->GetX(anchor), x) << c;
        EXPECT_EQ(equation->GetY(anchor), y) << c;
      }
      EXPECT_EQ(equation->Part(0)->GetX(TAnchor::TopLeft) - partLeft, dx) << c << " by " << by.X << "," << by.Y;
      EXPECT_EQ(equation->Part(0)->GetY(TAnchor::TopLeft) - partTop, dy) << c << " by " << by.X << "," << by.Y;
    }
  dc.EndDraw();
}

}  // namespace
}  // namespace tavlin
