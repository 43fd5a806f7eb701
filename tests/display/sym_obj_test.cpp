/*
 * Checks how text and line parts are measured, stretched, placed, painted and stored. A part can
 * link to targets; its Layout compares their present extent with the reference extent in MinWidth
 * and MinHeight and grows by the ratio. Place positions a part against its Parent, so the parent
 * needs its own position first. A surface with fixed character advances makes the expected sizes
 * computable. Stored links lose their targets, which have to be set again after loading.
 */
#include "display/sym_obj.h"

#include <gtest/gtest.h>

#include <cmath>

#include "display/attr_obj.h"
#include "display/display_run.h"
#include "display/math_name_list.h"
#include "display/member.h"
#include "harness/gui_app.h"
#include "harness/stream_bytes.h"
#include "styles/style_list.h"
#include "support/fixed_metrics.h"
#include "support/painter_context.h"

namespace tavlin {
namespace {

using namespace test;

// The width of a text on the fixed-metrics surface at an em.
int32_t FixedWidth(std::string_view text, int32_t em) {
  // Sums thousandths of an em and rounds once at the end, so rounding errors do not add up over
  // the characters. The cast keeps bytes above 0x7F from turning negative where char is signed.
  int64_t thousandths = 0;
  for (char c : text) thousandths += FixedAdvance(static_cast<uint8_t>(c));
  return static_cast<int32_t>(std::lround(static_cast<double>(thousandths) * em / 1000));
}

// An em of 42 gives 50.4 and so 50; an em of 84 gives 100.8 and so 101.
int32_t FixedHeight(int32_t em) {
  return static_cast<int32_t>(std::lround(em * 1.2));
}

class SymObjTest : public test::TGuiTest {
protected:
  void SetUp() override { Surface.BeginDraw(&Context); }
  void TearDown() override { Surface.EndDraw(); }

  // Hides test::Reader, so that the streams of these tests resolve styles in this fixture's Sheet.
  std::unique_ptr<TObjectStream> Reader(test::TBytes bytes) { return test::Reader(std::move(bytes), 1067, &Sheet); }
  TStyleObj* Symbols() { return &Sheet.SymbolsStyle(); }

  // Members are destroyed in reverse order: Surface goes before the Context it draws through, and
  // Run outlives the other three.
  TDisplayRun Run;
  TStyleList Sheet;
  TFixedMetricsContext Context;
  TDC Surface{nullptr};
};

TEST_F(SymObjTest, AStringWithoutLinksIsMeasuredAtItsScale) {
  // The em is 42 at scale 1, so the passes expect 21, 42 and 84.
  for (double scale : {0.5, 1.0, 2.0}) {
    TSymStrObj part(Symbols(), "x+y");
    part.Scale = scale;
    part.Layout(Surface);
    int32_t em = static_cast<int32_t>(std::lround(42 * scale));
    EXPECT_EQ(part.CurFontHeight, em) << scale;
    EXPECT_EQ(part.CurWidthPercent, 0) << scale;
    EXPECT_EQ(part.Width, FixedWidth("x+y", em)) << scale;
    EXPECT_EQ(part.Height, FixedHeight(em)) << scale;
    EXPECT_EQ(part.BaselineOffset, part.Height / 2);
    EXPECT_TRUE(part.IsLayoutValid());
    EXPECT_TRUE(part.IsUsable());
  }
  TSymStrObj empty(Symbols(), "");
  empty.Layout(Surface);
  EXPECT_FALSE(empty.IsUsable());  // nothing to draw: invalid
  // Being unusable is not final: a new text and another Layout bring the part back.
  empty.SetText("a");
  empty.Layout(Surface);
  EXPECT_TRUE(empty.IsUsable());
}

TEST_F(SymObjTest, ALinkedBarGrowsByTheExtraWidthItsTargetNeeds) {
  TSymStrObj numerator(Symbols(), "ab");
  // Comes before linking, because ToggleLink takes the numerator's width at that moment as the
  // bar's reference.
  numerator.Layout(Surface);
  TSymLineObj bar(&Sheet.LinesStyle(), 0, 0);
  bar.SetEnds(0, 0, numerator.Width, 0);
  bar.ToggleLink(&numerator);
  EXPECT_EQ(bar.MinWidth, numerator.Width);
  numerator.SetText("abcdabcd");  // now twice as wide
  // The test does not lay out the numerator again itself; the width it has after this call is the
  // one the bar must match.
  bar.Layout(Surface);
  EXPECT_EQ(bar.Width, numerator.Width);
  EXPECT_NEAR(bar.ScaleX, static_cast<double>(numerator.Width) / bar.DX, 1e-9);
  EXPECT_EQ(bar.Height, 5);  // never thinner than 5 scaled units
}

TEST_F(SymObjTest, FractionBarFromTheEdgeCase) {
  // Extent and LayoutValid are set by hand, so the bar finds a target of 160 by 20 whatever the
  // text would measure. Against the reference width of 100 that makes 160 / 100 = 1.6.
  TSymStrObj numerator(Symbols(), "n");
  numerator.Width = 160;
  numerator.Height = 20;
  numerator.LayoutValid = 1;
  TSymLineObj bar(&Sheet.LinesStyle(), 0, 0);
  bar.SetEnds(0, 0, 100, 0);
  // Added directly, since ToggleLink would record 160 as the reference width and leave nothing to
  // stretch.
  bar.Links.Add(std::make_unique<TSymScaleObj>(&numerator, TSymScaleObj::Horizontal));
  bar.MinWidth = 100;
  bar.MinHeight = 20;
  bar.Layout(Surface);
  EXPECT_NEAR(bar.ScaleX, 1.6, 1e-12);
  EXPECT_EQ(bar.Width, 160);

  TSymLineObj upright(&Sheet.LinesStyle(), 0, 0);
  upright.SetEnds(0, 0, 0, 50);
  upright.Layout(Surface);
  // With DX at 0 there is no width to scale, yet the extent is still held at the minimum of 5.
  EXPECT_EQ(upright.ScaleX, 0);
  EXPECT_EQ(upright.Width, 5);
  EXPECT_EQ(upright.Height, 50);

  TSymLineObj proportional(&Sheet.LinesStyle(), 0, 0);  // no links: keeps its scale, no 0/0
  proportional.StretchMode = TSymObj::StretchProportional;
  proportional.SetEnds(0, 0, 30, 40);
  proportional.Layout(Surface);
  EXPECT_EQ(proportional.ScaleX, 1.0);
  EXPECT_EQ(proportional.Width, 30);
  EXPECT_EQ(proportional.Height, 40);
}

TEST_F(SymObjTest, LinesAtHalfAndDoubleScale) {
  // A bar 100 long and an upright 40 high with pen 5: the thinnest extent
  // is Scale x 5 and the pen Scale x 5, halves rounded to even.
  const struct {
    double Scale;
    int16_t Length, Thickness, Rise;
    int Pen;
  } rows[] = {
      {0.5, 50, 2, 20, 2},
      {1.0, 100, 5, 40, 5},
      {2.0, 200, 10, 80, 10},
      {2.5, 250, 12, 100, 12},
  };
  // At scale 0.5 the thickness is 2.5 and becomes 2; at 2.5 it is 12.5 and becomes 12. Rounding
  // halves up would give 3 and 13.
  for (const auto& row : rows) {
    TSymLineObj bar(&Sheet.LinesStyle(), 0, 0);
    bar.SetEnds(0, 0, 100, 0);
    bar.PenWidth = 5;
    bar.SetScale(row.Scale);
    bar.Layout(Surface);
    EXPECT_EQ(bar.Width, row.Length) << row.Scale;
    EXPECT_EQ(bar.Height, row.Thickness) << row.Scale;
    EXPECT_EQ(bar.BaselineOffset, row.Thickness / 2) << row.Scale;
    TSymLineObj upright(&Sheet.LinesStyle(), 0, 0);
    upright.SetEnds(0, 0, 0, 40);
    upright.SetScale(row.Scale);
    upright.Layout(Surface);
    EXPECT_EQ(upright.Width, row.Thickness) << row.Scale;
    EXPECT_EQ(upright.Height, row.Rise) << row.Scale;

    // Leaves only the output of this Paint in the log, so one entry is expected.
    Context.Log.clear();
    TPaintInfo info;
    bar.Paint(Surface, info);
    ASSERT_EQ(Context.Log.size(), 1u) << row.Scale;
    EXPECT_EQ(Context.Log[0],
              "Line 0,0 " + std::to_string(row.Length) + ",0 pen 0," + std::to_string(row.Pen) + ",#000000")
        << row.Scale;
  }
  // Scaling a line in place rounds the same way.
  TSymLineObj line(&Sheet.LinesStyle(), 0, 0);
  line.SetEnds(0, 0, 5, -5);
  line.PenWidth = 5;
  // Halves go to the even neighbour on both sides of zero: 2.5 becomes 2 and -2.5 becomes -2,
  // where rounding away from zero would give 3 and -3.
  line.ScaleBy(0.5);
  EXPECT_EQ(line.DX, 2);
  EXPECT_EQ(line.DY, -2);
  EXPECT_EQ(line.PenWidth, 2);
}

// The root-sign case: a sign linked vertically to its parameter, with the
// natural aspect of its font.
TEST_F(SymObjTest, ARootSignGrowsWithItsParameterAndKeepsItsWidth) {
  // A bare part with an extent set by hand stands in for the content under the root, so its height
  // can be changed at will.
  TMathDispObj radicand;
  radicand.Width = 30;
  radicand.Height = 50;
  radicand.LayoutValid = 1;
  TSymStrObj root(Symbols(), "\xD6");
  // The first call adds a horizontal link and the second turns that same link vertical. The extent
  // of 30 by 50 becomes the reference.
  root.ToggleLink(&radicand);
  root.ToggleLink(&radicand);  // vertical
  ASSERT_EQ(root.Link(0)->Direction, TSymScaleObj::Vertical);
  EXPECT_EQ(root.MinWidth, 30);
  EXPECT_EQ(root.MinHeight, 50);
  // The target still has its reference height, so the ratio is 1 and the em stays at 42.
  root.Layout(Surface);
  // The font's natural aspect on the fixed metrics: an average character
  // half the em wide, 21 / 42.
  const int natural = 50;
  EXPECT_EQ(root.CurWidthPercent, natural);
  EXPECT_EQ(root.CurFontHeight, 42);
  const int16_t width = root.Width;
  EXPECT_EQ(root.Height, FixedHeight(42));

  radicand.Height = 100;  // its content grew: laid out anew
  // The root's own fields are untouched; its IsLayoutValid has to look at the target to notice.
  // Setting the flag back to 1 below makes Layout take the height of 100 as it stands.
  radicand.LayoutValid = 0;
  EXPECT_FALSE(root.IsLayoutValid()) << "a target that changed forces a new layout";
  radicand.LayoutValid = 1;
  root.Layout(Surface);
  // The ratio is 100 / 50 = 2, so the em goes from 42 to 84 while the percentage halves from 50 to
  // 25. The average character stays 21 wide, since 42 x 50% and 84 x 25% are the same.
  EXPECT_EQ(root.CurFontHeight, 84) << "twice as tall";
  EXPECT_EQ(root.Height, FixedHeight(84));
  EXPECT_EQ(root.CurWidthPercent, natural / 2) << "its characters narrowed";
  EXPECT_EQ(root.Width, width) << "to keep the reference width";
  EXPECT_EQ(root.MinHeight, 50) << "the reference extent stays";
}

TEST_F(SymObjTest, ToggleLinkCyclesHorizontalVerticalNone) {
  TSymStrObj target(Symbols(), "t");
  target.Layout(Surface);
  TSymStrObj part(Symbols(), "(");
  part.ToggleLink(&target);
  ASSERT_EQ(part.LinkCount(), 1);
  EXPECT_EQ(part.Link(0)->Direction, TSymScaleObj::Horizontal);
  part.ToggleLink(&target);
  EXPECT_EQ(part.Link(0)->Direction, TSymScaleObj::Vertical);
  part.ToggleLink(&target);
  EXPECT_EQ(part.LinkCount(), 0);
  // Dropping the last link also clears the reference width, so no old extent stays behind.
  EXPECT_EQ(part.MinWidth, 0);
}

TEST_F(SymObjTest, LinesAreAnchoredAtTheirCentre) {
  TSymLineObj line(&Sheet.LinesStyle(), 0, 0);
  line.SetEnds(10, 10, 110, 50);
  line.Layout(Surface);
  // The call gives the top left corner, but the line keeps Centre as its Anchor, so SetPos has to
  // convert. With a width of 100 and the left edge at 200, the centre falls at 250.
  line.SetPos(200, 300, TAnchor::TopLeft);
  EXPECT_EQ(line.GetX(TAnchor::TopLeft), 200);
  EXPECT_EQ(line.GetY(TAnchor::TopLeft), 300);
  EXPECT_EQ(line.Anchor, TAnchor::Centre);
  EXPECT_EQ(line.GetX(TAnchor::BottomRight) - line.GetX(TAnchor::TopLeft), 100);
  EXPECT_EQ(line.GetX(TAnchor{11}), 0);
}

TEST_F(SymObjTest, LinesOfOtherDirectionsAreOtherPlacements) {
  auto line = [&](int32_t dx, int32_t dy) {
    TSymLineObj l(&Sheet.LinesStyle(), 0, 0);
    l.SetEnds(0, 0, dx, dy);
    return l;
  };
  EXPECT_TRUE(line(10, 10).SamePlacement(line(30, 30)));  // lengths are not compared
  EXPECT_FALSE(line(10, 10).SamePlacement(line(10, -10)));
  // Equal length is not enough: these two lines point opposite ways.
  EXPECT_FALSE(line(10, 0).SamePlacement(line(-10, 0)));
  EXPECT_TRUE(line(0, 0).SamePlacement(line(0, 0)));
  TSymStrObj a(Symbols(), "a"), b(Symbols(), "b");
  EXPECT_FALSE(a.SamePlacement(b));
  EXPECT_FALSE(a.SameNotation(line(1, 1)));
}

TEST_F(SymObjTest, APartLinkedToItselfLaysOutWithoutHanging) {
  TSymStrObj part(Symbols(), "x");
  // Builds a cycle: part links to itself and to other, and other links back to part. Layout must
  // break the recursion and still give both a width.
  part.Links.Add(std::make_unique<TSymScaleObj>(&part, TSymScaleObj::Vertical));
  TSymStrObj other(Symbols(), "y");
  other.Links.Add(std::make_unique<TSymScaleObj>(&part, TSymScaleObj::Horizontal));
  part.Links.Add(std::make_unique<TSymScaleObj>(&other, TSymScaleObj::Horizontal));
  part.Layout(Surface);
  other.Layout(Surface);
  EXPECT_GT(part.Width, 0);
  EXPECT_GT(other.Width, 0);
}

TEST_F(SymObjTest, CloneMeCopiesTheKindsAndRefusesTheBase) {
  TSymStrObj part(Symbols(), "x");
  part.ToggleLink(&part);
  auto copy = part.CloneMe();
  // CloneMe returns a base pointer, so the cast proves that the copy kept its concrete class.
  auto* string = dynamic_cast<TSymStrObj*>(copy.get());
  ASSERT_NE(string, nullptr);
  EXPECT_EQ(string->Text, "x");
  EXPECT_EQ(string->LinkCount(), 1);
  EXPECT_EQ(string->Link(0)->Target, &part);  // the copier redirects links
  // A bare TSymObj has no concrete kind to copy, so CloneMe throws instead of returning a partial
  // object.
  TSymObj bare;
  EXPECT_THROW(bare.CloneMe(), Exception);
}

// A fraction: a numerator over a bar over a denominator, the bar as wide as
// the wider of the two.
struct TFraction {
  TFraction(TStyleList& sheet, std::string top, std::string bottom)
      : Numerator(&sheet.SymbolsStyle(), std::move(top)),
        Denominator(&sheet.SymbolsStyle(), std::move(bottom)),
        Bar(&sheet.LinesStyle(), 0, 0) {
    Bar.SetEnds(0, 0, 10, 0);
    Bar.PenWidth = 2;
    for (TSymStrObj* part : {&Numerator, &Denominator}) {
      part->Parent = &Bar;
      part->ParentAnchor = TAnchor::TopCentre;  // the bar's top centre
      part->OwnAnchor = TAnchor::BottomCentre;  // the part's bottom centre
    }
    // The loop gave both parts the anchors of a numerator. Swapping them here hangs the
    // denominator below the bar.
    Denominator.ParentAnchor = TAnchor::BottomCentre;
    Denominator.OwnAnchor = TAnchor::TopCentre;
  }
  // The order matters: the parts are measured first, the bar then stretches to them and gets its
  // position, and only then can Place put the parts against the bar.
  void Layout(TDC& dc) {
    Numerator.Layout(dc);
    Denominator.Layout(dc);
    // Starts without links, because toggling a target that is already linked would turn its link
    // vertical or remove it.
    Bar.Links.FreeAll();
    Bar.ToggleLink(&Numerator);
    Bar.ToggleLink(&Denominator);
    // ToggleLink took the reference width from the targets. Putting back 10, the bar's own length,
    // makes the ratio the target width over 10, and the bar comes out as wide as the wider part.
    Bar.MinWidth = 10;
    Bar.Layout(dc);
    Bar.SetPos(500, 300, TAnchor::Centre);
    Numerator.Place();
    Denominator.Place();
  }
  // Numerator and Denominator hold the address of Bar as their Parent, so a fraction must stay
  // where it was built: a copy would still point to the old bar.
  TSymStrObj Numerator;
  TSymStrObj Denominator;
  TSymLineObj Bar;
};

TEST_F(SymObjTest, AFractionLaysOutPaintsAndRoundTrips) {
  TFraction fraction(Sheet, "a+b", "c");
  fraction.Layout(Surface);
  int32_t wide = FixedWidth("a+b", 42);
  EXPECT_EQ(fraction.Numerator.Width, wide);
  EXPECT_EQ(fraction.Denominator.Width, FixedWidth("c", 42));
  EXPECT_EQ(fraction.Bar.Width, wide);
  EXPECT_EQ(fraction.Numerator.GetY(TAnchor::BottomRight), fraction.Bar.GetY(TAnchor::TopLeft));
  EXPECT_EQ(fraction.Denominator.GetY(TAnchor::TopLeft), fraction.Bar.GetY(TAnchor::BottomRight));
  EXPECT_EQ(fraction.Numerator.GetX(TAnchor::BottomCentre), 500);
  EXPECT_EQ(fraction.Denominator.GetX(TAnchor::TopCentre), 500);

  // Painted into an image at 254 dots per inch, one pixel a logical unit.
  TImageContext image(QSize(1000, 600), 254);
  TDC canvas(nullptr);
  // The layout made on Surface is kept; this canvas only paints it.
  canvas.BeginDraw(&image);
  TPaintInfo info;
  fraction.Numerator.Paint(canvas, info);
  fraction.Denominator.Paint(canvas, info);
  fraction.Bar.Paint(canvas, info);
  canvas.EndDraw();
  // Counts pixels darker than mid grey, leaving out the right and bottom edges of the box.
  auto inked = [&](const TLRect& r) {
    int dark = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) dark += qGray(image.Image().pixel(x, y)) < 128;
    return dark;
  };
  // Low bounds, enough to show that glyphs were drawn, since the exact count depends on the font.
  EXPECT_GT(inked(fraction.Numerator.GetBounds()), 20);
  EXPECT_GT(inked(fraction.Denominator.GetBounds()), 5);
  TLRect barBox = fraction.Bar.GetBounds();
  EXPECT_GE(inked(barBox), wide);  // the bar's line across its whole width
  // The fraction is centred at x = 500, so ink left of 300 would mean a misplaced part.
  EXPECT_EQ(inked({0, 0, 300, 600}), 0);

  // Stored and loaded: the same bytes again.
  TBytes bytes = Written([&](TObjectStream& s) {
    s.Put(&fraction.Numerator);
    s.Put(&fraction.Denominator);
    s.Put(&fraction.Bar);
  });
  auto in = Reader(bytes);
  auto numerator = in->Get<TSymStrObj>();
  auto denominator = in->Get<TSymStrObj>();
  auto bar = in->Get<TSymLineObj>();
  ASSERT_TRUE(numerator && denominator && bar);
  EXPECT_EQ(bar->LinkCount(), 2);
  EXPECT_EQ(bar->Link(0)->Target, nullptr);  // the owner re-links targets
  EXPECT_EQ(numerator->Text, "a+b");
  // Re-linked and laid out as their owner does after loading, they store
  // the same bytes again.
  bar->Link(0)->Target = numerator.get();
  bar->Link(1)->Target = denominator.get();
  numerator->Parent = denominator->Parent = bar.get();
  numerator->Layout(Surface);
  denominator->Layout(Surface);
  bar->Layout(Surface);
  numerator->Place();
  denominator->Place();
  TBytes again = Written([&](TObjectStream& s) {
    s.Put(numerator.get());
    s.Put(denominator.get());
    s.Put(bar.get());
  });
  EXPECT_EQ(again, bytes);
}

TEST_F(SymObjTest, RecordsOfTheParts) {
  TSymStrObj part(Symbols(), "ab");
  part.FollowsObject = 1;
  TBytes bytes = Written([&](TObjectStream& s) { s.Put(&part); });
  // 1725, then the math part record (31 bytes), MinWidth, MinHeight,
  // StretchMode, an empty link collection, the text and FollowsObject.
  ASSERT_EQ(bytes.size(), 2u + 31u + 2 + 2 + 1 + 4 + 5 + 1);
  EXPECT_EQ(bytes[0], 0xBD);
  EXPECT_EQ(bytes[1], 0x06);
  // The last ten bytes are the link collection with its class number and a count of 0, then the
  // text as length, letters and closing zero, and at the end FollowsObject.
  TBytes tail(bytes.end() - 10, bytes.end());
  EXPECT_EQ(tail, (TBytes{0x4C, 0x04, 0x00, 0x00, 0x02, 0x00, 'a', 'b', 0x00, 0x01}));

  TSymScaleObj link(nullptr, TSymScaleObj::Vertical);
  // A link's record is its class number 1708 and one byte for the direction.
  EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(&link); }), (TBytes{0xAC, 0x06, 0x01}));

  // A link collection holding something else is a file error.
  TBytes bad = bytes;
  // The collection begins ten bytes before the end, so its count lies two bytes further on. The
  // member goes in right behind the count, six bytes before the end, where the text starts.
  bad[bytes.size() - 10 + 2] = 0x01;                               // one item ...
  bad.insert(bad.end() - 6, {0xAE, 0x06, 0x01, 0x00, 'x', 0x00});  // ... a member
  EXPECT_THROW(Reader(bad)->Get(), ObjStrError);
}

}  // namespace
}  // namespace tavlin

namespace tavlin {
namespace {

using namespace test;

// Every class of this layer stores a record that reads back into an object
// storing the same bytes.
TEST_F(SymObjTest, EveryRecordOfTheLayerRoundTrips) {
  TPointObj point(-1, 2);
  EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(&point); }),
            Bytes({0xA7, 0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00}));
  TAttrObj attr(3, 4, 7);
  EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(&attr); }), Bytes({0xBF, 0x06, 0x03, 0x00, 0x04, 0x00, 0x07}));

  TCharDispObj text(Symbols());
  // A field lost in loading shows up only if its value differs from what the constructor sets, so
  // several fields are changed before storing.
  text.FontFlags = ffBold | ffItalic;
  TMathDispObj math(&Sheet.ParamStyle());
  math.Scale = 0.75;
  math.OwnAnchor = TAnchor::BaselineLeft;
  TMember member(NameList->GetID("Sum"));
  TSymStrObj string(Symbols(), "\xe5");  // a Windows-1252 letter
  TSymLineObj line(&Sheet.LinesStyle(), 3, 4);
  line.SetEnds(3, 4, -20, 9);
  line.PenWidth = 3;
  TSymScaleObj link(nullptr, TSymScaleObj::Vertical);
  // Pairs an object with the class number expected in the first two bytes, low byte first: 1725 is
  // 0x06BD and is stored as 0xBD, 0x06.
  const std::pair<const TStreamObject*, uint16_t> objects[] = {
      {&point, 1703},  {&text, 1705},   {&math, 1706}, {&link, 1708},
      {&member, 1710}, {&string, 1725}, {&line, 1726}, {&attr, 1727},
  };
  for (auto [object, id] : objects) {
    TBytes bytes = Written([&](TObjectStream& s) { s.Put(object); });
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, id);
    // Get is called without a type, so the class must be found from the stored number alone.
    auto back = Reader(bytes)->Get();
    ASSERT_NE(back, nullptr) << id;
    EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(back.get()); }), bytes) << id;
  }
}

}  // namespace
}  // namespace tavlin
