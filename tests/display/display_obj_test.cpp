/*
 * Exercises display objects from outside, setting public fields, calling one operation and
 * comparing the fields, rectangles or bytes that result. Geometry and selection need nothing but
 * the object, while repainting runs on a window that records what was invalidated, and styled
 * parts take their styles from a sheet held by the fixture. That same sheet is handed to the
 * stream reader, so a loaded part can be compared by style pointer with the one that was stored.
 * LayoutValid, Placed and the cached Bounds run through the tests as shared state: operations
 * clear or refresh them, and later calls rely on them.
 */
#include "display/display_obj.h"

#include <gtest/gtest.h>

#include "display/attr_obj.h"
#include "display/display_run.h"
#include "display/format_cmd.h"
#include "display/math_disp_obj.h"
#include "display/mover.h"
#include "display/sym_obj.h"
#include "harness/gui_app.h"
#include "harness/stream_bytes.h"
#include "harness/surface_fixtures.h"
#include "persist/stream_ids.h"
#include "styles/style.h"
#include "styles/style_list.h"
#include "support/fixed_metrics.h"

namespace tavlin {
namespace {

using namespace test;

// The point (x, y) is where the anchor lies, not the top-left corner, unless the anchor is
// TopLeft. LayoutValid and State keep their defaults.
TDisplayObj Box(int32_t x, int32_t y, int16_t w, int16_t h, TAnchor anchor) {
  TDisplayObj box;
  box.X = x;
  box.Y = y;
  box.Width = w;
  box.Height = h;
  box.Anchor = anchor;
  return box;
}

TEST(DisplayObjTest, AnchorsNameTheirPointOfTheBox) {
  // A 50 × 20 box whose anchor point is (100, 100): its top-left for each code.
  const std::pair<uint8_t, TLPoint> tops[] = {
      {0, {100, 100}}, {1, {75, 100}}, {2, {50, 100}}, {3, {100, 90}}, {4, {75, 90}},  {5, {50, 90}},
      {6, {100, 80}},  {7, {75, 80}},  {8, {50, 80}},  {9, {100, 90}}, {10, {50, 90}},
  };
  // For code 4, the centre, the left edge is 100 - 50 / 2 = 75 and the top is 100 - 20 / 2 = 90.
  // The baseline codes 9 and 10 give the same tops as 3 and 5, because a plain box has no baseline
  // of its own and half its height is used.
  for (auto [code, top] : tops) {
    const TAnchor anchor{code};
    TDisplayObj box = Box(100, 100, 50, 20, anchor);
    EXPECT_EQ(box.GetX(TAnchor::TopLeft), top.X) << int(anchor);
    EXPECT_EQ(box.GetY(TAnchor::TopLeft), top.Y) << int(anchor);
    // Asking for the anchor the box already has must give back the stored X and Y, whatever the
    // code.
    EXPECT_EQ(box.GetX(anchor), 100) << int(anchor);
    EXPECT_EQ(box.GetY(anchor), 100) << int(anchor);
    EXPECT_EQ(box.GetX(TAnchor(code | 0x80)), 100) << "bit 7 is ignored";
  }
  TDisplayObj box = Box(100, 100, 50, 20, TAnchor::Centre);
  // GetBounds also stores its result in Bounds, which Invalidate later uses as the old place. The
  // right and bottom edges are exclusive: 75 + 50 = 125 and 90 + 20 = 110.
  EXPECT_EQ(box.GetBounds(), (TLRect{75, 90, 125, 110}));
  EXPECT_EQ(box.Bounds, (TLRect{75, 90, 125, 110}));
  // A code past the last anchor yields 0 for both coordinates instead of an error.
  EXPECT_EQ(box.GetX(TAnchor{11}), 0);
  EXPECT_EQ(box.GetY(TAnchor{11}), 0);
  // The left and top edges belong to the box and the right edge does not, so a point at x = 125 is
  // outside.
  EXPECT_TRUE(box.ContainsPoint(75, 90));
  EXPECT_FALSE(box.ContainsPoint(125, 100));
  // The first rectangle shares columns 120 to 124 with the box. The second starts on the exclusive
  // right edge and merely touches it.
  EXPECT_TRUE(box.IntersectsRect({120, 105, 200, 200}));
  EXPECT_FALSE(box.IntersectsRect({125, 105, 200, 200}));
  // Odd extents truncate towards zero.
  TDisplayObj odd = Box(0, 0, 5, 5, TAnchor::Centre);
  // Half of 5 is taken as 2, so the left edge is -2 and the right edge is -2 + 5 = 3. Rounding
  // down instead would shift the whole box by one unit.
  EXPECT_EQ(odd.GetX(TAnchor::TopLeft), -2);
  EXPECT_EQ(odd.GetX(TAnchor::BottomRight), 3);
}

// The path runs from Normal to Selected to Marked and back the same way. A request that does not
// fit the current state is ignored without an error.
TEST(DisplayObjTest, SelectionStatesMoveOnlyAlongTheirEdges) {
  TDisplayObj obj;
  obj.SetMarked(true);  // not selected: nothing
  EXPECT_EQ(obj.State, TDisplayState::Normal);
  obj.Select();
  obj.SetMarked(true);
  EXPECT_TRUE(obj.IsMarked());
  obj.SetSelected(true);  // a marked object stays marked
  obj.SetSelected(false);
  EXPECT_TRUE(obj.IsMarked());
  // Unmarking falls back to Selected, not to Normal, so a separate Deselect is needed to leave the
  // selection.
  obj.SetMarked(false);
  EXPECT_TRUE(obj.IsSelected());
  obj.Deselect();
  EXPECT_EQ(obj.State, TDisplayState::Normal);
  obj.MarkInvalid();
  EXPECT_FALSE(obj.IsUsable());
  // Invalid is not an edge of the selection path, so selecting such an object must not bring it
  // back into use.
  obj.Select();
  EXPECT_EQ(obj.State, TDisplayState::Invalid);
}

// A box that counts its layouts; each one makes it 10 units wider.
class TGrowingBox : public TDisplayObj {
public:
  // Starts out as already laid out, so that a layout happens in a test after the flag has been
  // cleared there.
  TGrowingBox() {
    Y = 100;
    X = 100;
    Width = 50;
    Height = 20;
    LayoutValid = 1;
  }
  // The growth makes a layout visible in the repainted rectangle as well as in the counter.
  // Setting LayoutValid marks the new width as current.
  int32_t Layout(TDC& dc) override {
    ++Layouts;
    Width = static_cast<int16_t>(Width + 10);
    LayoutValid = 1;
    return 0;
  }
  int Layouts = 0;
};

// A window at 254 dots per inch: one pixel a logical unit, so what is
// invalidated reads back as the logical rectangle.
class RepaintTest : public test::TGuiTest {
protected:
  // QRect's right() and bottom() name the last pixel inside, so one is added to get the exclusive
  // edges of TLRect. Entries that hold no rectangle are skipped.
  std::vector<TLRect> Invalidated() const {
    std::vector<TLRect> rects;
    for (const auto& r : Window.Invalidated)
      if (r) rects.push_back({r->left(), r->top(), r->right() + 1, r->bottom() + 1});
    return rects;
  }
  // Must be declared before Surface, which is constructed from its address.
  TScriptedWindow Window{QSize(1000, 1000), 254};
  TDC Surface{&Window};
};

TEST_F(RepaintTest, InvalidateRepaintsTheOldBoxAndLaysOutOnlyWhenStale) {
  TGrowingBox box;
  // Fills the cached Bounds, which stand for the place where the box was last shown.
  box.GetBounds();
  // The margin of 5 widens 100..150 by 100..120 to 95..155 by 95..125. The old and the new place
  // are the same here, so one rectangle is enough.
  box.Invalidate(Surface, 5);
  EXPECT_EQ(box.Layouts, 0);
  EXPECT_EQ(Invalidated(), (std::vector<TLRect>{{95, 95, 155, 125}}));

  Window.Invalidated.clear();
  box.LayoutValid = 0;
  box.X = 300;  // moved since its bounds were cached
  // The old rectangle comes from the cached Bounds, not from X, which has already changed. The
  // layout has to run before the new one is computed: the width goes from 50 to 60, so the right
  // edge is 300 + 60 + 5 = 365.
  box.Invalidate(Surface, 5);
  EXPECT_EQ(box.Layouts, 1);
  EXPECT_EQ(Invalidated(), (std::vector<TLRect>{{95, 95, 155, 125}, {295, 95, 365, 125}}))
      << "the old place, then the new box after its layout";
  // Invalidate leaves the new box, without the margin, in Bounds, ready to serve as the old place
  // next time.
  EXPECT_EQ(box.Bounds, (TLRect{300, 100, 360, 120}));
}

TEST_F(RepaintTest, ABandSelectsAndDeselectsAndRepaintsOnlyOnAChange) {
  // The box spans 100..150 by 100..120. Mode 0 selects by rows, modes 3 and
  // 5 by overlap.
  const struct {
    // P and Q are two opposite corners in either order. In mode 0 the columns do not matter: a
    // band over rows 90 to 100 reaches the top row 100 of the box, while one starting at row 120
    // misses it, since the bottom edge is exclusive.
    TLPoint P, Q;
    TSelKind Mode;
    bool In;
  } bands[] = {
      {{0, 90}, {10, 100}, TSelKind{}, true},            // touching its top row, far to the left
      {{10, 100}, {0, 90}, TSelKind{}, true},            // the same band from its other corner
      {{0, 90}, {10, 100}, TSelKind::Equations, false},  // no overlap
      {{0, 120}, {10, 130}, TSelKind{}, false},          // from its bottom edge down
      {{0, 0}, {500, 99}, TSelKind{}, false},            // above it
      {{120, 110}, {130, 115}, TSelKind::Equations, true},
      {{120, 110}, {130, 115}, TSelKind::Equation, true},
      {{150, 110}, {160, 115}, TSelKind::Equation, false},  // right of it
  };
  for (const auto& band : bands) {
    // A fresh, unselected box for each band, so that being picked up is a change and being missed
    // is none.
    TGrowingBox box;
    // InSelectionBand is given an ordered rectangle, whereas TrackSelection below gets the raw
    // corners and has to order them itself.
    TLRect r{std::min(band.P.X, band.Q.X), std::min(band.P.Y, band.Q.Y), std::max(band.P.X, band.Q.X),
             std::max(band.P.Y, band.Q.Y)};
    EXPECT_EQ(box.InSelectionBand(r, band.Mode), band.In) << band.P.X << "," << band.P.Y << " mode " << int(band.Mode);
    Window.Invalidated.clear();
    EXPECT_EQ(box.TrackSelection(Surface, band.P, band.Q, band.Mode), band.In);
    EXPECT_EQ(box.IsSelected(), band.In);
    EXPECT_EQ(Window.Invalidated.size(), band.In ? 1u : 0u);
  }

  TGrowingBox box;
  const TLPoint inside{110, 110}, corner{120, 115}, away{0, 500};
  // Selects the box. The repaint this causes is cleared, so that the next call shows whether
  // staying in the band repaints again.
  box.TrackSelection(Surface, inside, corner, TSelKind::Equations);
  Window.Invalidated.clear();
  EXPECT_TRUE(box.TrackSelection(Surface, inside, corner, TSelKind::Equations)) << "still in the band";
  EXPECT_TRUE(Window.Invalidated.empty());
  EXPECT_FALSE(box.TrackSelection(Surface, away, away, TSelKind::Equations)) << "left behind by the band";
  EXPECT_EQ(Window.Invalidated.size(), 1u);

  // The band has just deselected the box, and marking works from the selected state, so it is
  // selected again first.
  box.Select();
  box.SetMarked(true);
  Window.Invalidated.clear();
  EXPECT_FALSE(box.TrackSelection(Surface, away, away, TSelKind::Equations));
  EXPECT_TRUE(box.IsMarked()) << "a marked object keeps its state";
  EXPECT_TRUE(Window.Invalidated.empty());

  // Notation parts are never picked up by a band.
  TSymStrObj part(nullptr, "x");
  part.X = 110;
  part.Y = 110;
  part.Width = part.Height = 10;
  // The part's box lies well inside this band, so its position is not what keeps it from being
  // selected.
  EXPECT_FALSE(part.TrackSelection(Surface, {0, 0}, {1000, 1000}, TSelKind::Equations));
  EXPECT_FALSE(part.IsSelected());
}

TEST(DisplayObjTest, ScalingRoundsHalvesToEven) {
  TDisplayObj box = Box(5, -5, 3, 7, TAnchor::TopLeft);
  // The products are 2.5, -2.5, 1.5 and 3.5, which become 2, -2, 2 and 4. Rounding halves away
  // from zero would give 3 and -3 for the position.
  box.ScaleBy(0.5);
  EXPECT_EQ(box.X, 2);
  EXPECT_EQ(box.Y, -2);
  EXPECT_EQ(box.Width, 2);
  EXPECT_EQ(box.Height, 4);
  TDisplayObj far = Box(INT32_MAX, INT32_MIN, INT16_MAX, 1, TAnchor::TopLeft);
  // Each field is limited to the range of its own type: four times INT16_MAX stays at INT16_MAX
  // instead of wrapping to a negative width.
  far.ScaleBy(4);
  EXPECT_EQ(far.X, INT32_MAX) << "saturates";
  EXPECT_EQ(far.Y, INT32_MIN);
  EXPECT_EQ(far.Width, INT16_MAX);

  TMathDispObj part;
  part.X = 5;
  part.OffsetX = 5;
  part.OffsetY = -7;
  part.BaselineOffset = 9;
  // A math part scales its offsets and baseline along with its position: -7 gives -3.5 and so -4,
  // and 9 gives 4.5 and so 4.
  part.ScaleBy(0.5);
  EXPECT_EQ(part.X, 2);
  EXPECT_EQ(part.OffsetX, 2);
  EXPECT_EQ(part.OffsetY, -4);
  EXPECT_EQ(part.BaselineOffset, 4);
}

// A class that is to be copied has to override CloneMe. The base throws, so a missing override
// shows up at once instead of yielding a plain TDisplayObj.
TEST(DisplayObjTest, CloneMeOfTheBaseIsAnError) {
  TDisplayObj obj;
  try {
    obj.CloneMe();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Call to TDisplayObj.CloneMe");
  }
}

TEST(DisplayObjTest, RecordsOfPointAndDisplayObjects) {
  RegisterPersistClasses();
  TDisplayRun run;
  TDisplayObj box = Box(-2, 300, 50, 20, TAnchor::Centre);
  box.LayoutValid = 1;
  box.State = TDisplayState::Selected;
  TBytes bytes = Written([&](TObjectStream& s) { s.Put(&box); });
  // Little-endian throughout: the stream ID, X = -2 and Y = 300 in four bytes each, anchor 4, the
  // layout flag, then width 50 and height 20 in two bytes each. State has no place in the record,
  // which is why the selected box comes back as Normal.
  EXPECT_EQ(bytes, (TBytes{0xA8, 0x06, 0xFE, 0xFF, 0xFF, 0xFF, 0x2C, 0x01, 0, 0, 0x04, 0x01, 0x32, 0, 0x14, 0}));
  auto back = Reader(bytes)->Get();
  auto* loaded = dynamic_cast<TDisplayObj*>(back.get());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->X, -2);
  EXPECT_EQ(loaded->Width, 50);
  EXPECT_EQ(loaded->LayoutValid, 0);  // laid out anew after loading
  EXPECT_EQ(loaded->State, TDisplayState::Normal);
}

class MathDispObjTest : public test::TGuiTest {
protected:
  TDisplayRun Run;
  TStyleList Sheet;
  // Passing Sheet lets style references in the bytes resolve to this fixture's own style objects,
  // so tests can compare Style pointers after loading.
  std::unique_ptr<TObjectStream> Reader(test::TBytes bytes, int16_t version = test::CurrentVersion) {
    return test::Reader(std::move(bytes), version, &Sheet);
  }
};

// Positions beyond what any document reaches, and line parts longer than
// that, would overflow the layout's sums (a bottom is Y plus Height); they
// are damaged data. Negative positions within reach load, for the
// document's repair to move.
TEST_F(MathDispObjTest, StoredPositionsAndExtentsBeyondTheDocumentAreFileErrors) {
  RegisterPersistClasses();
  TSymLineObj line(&Sheet.LinesStyle(), 0, 0);
  struct TShape {
    // Head and Tail are the record's bytes before and after the two 32-bit values under test,
    // which are X and Y for the box and DX and DY for the line. Keeping them apart lets one table
    // of cases serve both classes.
    const char* Name;
    const char* What;
    TBytes Head, Tail;
  };
  const TShape shapes[] = {
      {"TDisplayObj", "position", Written([](TObjectStream& s) { s.WriteWord(StreamID::DisplayObj); }),
       Written([](TObjectStream& s) {
         s.WriteByte(0);    // Anchor
         s.WriteByte(0);    // LayoutValid
         s.WriteInt16(50);  // Width
         s.WriteInt16(20);  // Height
       })},
      {"TSymLineObj", "extent", Written([&](TObjectStream& s) {
         s.WriteWord(StreamID::SymLineObj);
         // The qualified call writes just the TSymObj part of the record. The virtual Store would
         // add the line's own extents and pen width, which the test supplies itself.
         line.TSymObj::Store(s);
       }),
       Written([](TObjectStream& s) { s.WriteByte(1); })},  // PenWidth
  };
  // Files in 1/192 inch reach as far once scaled to logical units.
  const int32_t oldLimit = int32_t(MaxCoordinate / OldUnitsFactor);
  struct TCase {
    int32_t A, B;
    bool Refused;
    int16_t Version = 1067;
  };
  // INT32_MAX - 10 fits in the field, but adding the height of 20 would overflow. MaxCoordinate
  // itself is allowed with either sign; one unit further is refused.
  const TCase cases[] = {
      {0, INT32_MAX - 10, true},
      {INT32_MIN, 0, true},
      {0, MaxCoordinate + 1, true},
      {-MaxCoordinate - 1, 0, true},
      {MaxCoordinate, -MaxCoordinate, false},
      {-5, 300, false},
      {0, oldLimit + 1, true, 1054},
      {-oldLimit, oldLimit, false, 1054},
  };
  for (const TShape& shape : shapes) {
    for (const TCase& c : cases) {
      const std::string values = std::to_string(c.A) + ", " + std::to_string(c.B);
      SCOPED_TRACE(std::string(shape.Name) + " " + values + " in " + std::to_string(c.Version));
      const TBytes bytes = Concat({shape.Head, Written([&](TObjectStream& s) {
                                     s.WriteInt32(c.A);
                                     s.WriteInt32(c.B);
                                   }),
                                   shape.Tail});
      if (!c.Refused) {
        EXPECT_NO_THROW(Reader(bytes, c.Version)->GetRequired<TDisplayObj>());
        continue;
      }
      try {
        Reader(bytes, c.Version)->Get();
        // Records the failure without leaving the test, so the remaining cases still run.
        ADD_FAILURE() << "loaded";
      } catch (const ObjStrError& e) {
        // The message quotes the two values as they stand in the file, before any scaling from old
        // units.
        EXPECT_EQ(e.what(), std::string(shape.Name) + ".Load - Bad " + shape.What + " " + values);
      }
    }
  }
}

TEST_F(MathDispObjTest, EachFormatCommandConstructorGivesItsCommand) {
  TAttrObj* added = nullptr;
  TStyleObj& style = Sheet.TextStyle();
  // The codes are pinned as numbers, so reordering the enumeration fails here. Alignment does not
  // map in order: 0 and the unlisted 7 both give 11, while 2 gives 12 and 1 gives 13.
  const struct {
    TFormatCmdObj Command;
    uint8_t Code;
  } rows[] = {
      {TFormatCmdObj::Move(TFormatCommand::MoveRight, 30), 0},
      {TFormatCmdObj::Move(TFormatCommand::MoveLeft, 30), 1},
      {TFormatCmdObj::SetStyle(&style), 2},
      {TFormatCmdObj::SetFontFace("Arial"), 3},
      {TFormatCmdObj::SetFontSize(12), 4},
      {TFormatCmdObj::FontAttribute(fkItalic, true), 5},
      {TFormatCmdObj::FontAttribute(fkBold, false), 6},
      {TFormatCmdObj::AddAttr([&] {
         auto attr = std::make_unique<TAttrObj>(2, 3, 4);
         // The raw pointer is kept before ownership passes to the command, so that the check below
         // can tell the same object from a copy.
         added = attr.get();
         return attr;
       }()),
       7},
      {TFormatCmdObj::RemoveAttr(std::make_unique<TAttrObj>(1, 1, 4)), 8},
      {TFormatCmdObj::Bullet(true), 9},
      {TFormatCmdObj::Bullet(false), 10},
      {TFormatCmdObj::Alignment(0), 11},
      {TFormatCmdObj::Alignment(7), 11},
      {TFormatCmdObj::Alignment(2), 12},
      {TFormatCmdObj::Alignment(1), 13},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(static_cast<uint8_t>(row.Command.Command), row.Code);
    EXPECT_EQ(row.Command.Guard, 0) << int(row.Code);
  }
  EXPECT_EQ(rows[0].Command.Amount, 30);
  EXPECT_EQ(rows[1].Command.Amount, 30);
  EXPECT_EQ(rows[2].Command.Style, &style);
  EXPECT_EQ(rows[3].Command.FontName, "Arial");
  // A point is 1/72 inch and a unit 1/254 inch: 12 × 254 / 72 = 42.33, which rounds to 42.
  EXPECT_EQ(rows[4].Command.Size, 42) << "12 points in logical units";
  EXPECT_EQ(rows[5].Command.Attr->Kind, fkItalic);
  EXPECT_EQ(rows[6].Command.Attr->Kind, fkBold);
  EXPECT_EQ(rows[7].Command.Attr.get(), added);
  EXPECT_EQ(rows[8].Command.Attr->Start, 1);
  // 54 points are 190.5 units: the half goes to the even 190.
  EXPECT_EQ(TFormatCmdObj::SetFontSize(54).Size, 190);
}

TEST_F(MathDispObjTest, StylesRebindByNameAndReplaceOnlyTheirOwn) {
  // Declared before the objects that will point to its styles, so it outlives them.
  TStyleList other;
  TCharDispObj obj(&Sheet.ParamStyle());
  obj.LayoutValid = 1;
  obj.RebindStyle(Sheet);
  EXPECT_EQ(obj.Style, &Sheet.ParamStyle()) << "already of that sheet";
  EXPECT_EQ(obj.LayoutValid, 1);
  // The pointer now leads to another sheet's style, whose measurements may differ, so the old
  // layout no longer counts.
  obj.RebindStyle(other);
  EXPECT_EQ(obj.Style, &other.ParamStyle()) << "the style of the same name";
  EXPECT_EQ(obj.LayoutValid, 0);

  // A style that the other sheet lacks is copied into it, with its
  // paragraph data based on that sheet's styles.
  TStyleObj* mine = Sheet.AddCopy("Mine", Sheet.TextStyle());
  // Gives the style a link into its own sheet. Copying that link unchanged would leave the other
  // sheet pointing back into this one.
  mine->ParaData.SetBasedOn(&Sheet.TextStyle());
  TCharDispObj custom(mine);
  custom.RebindStyle(other);
  ASSERT_NE(custom.Style, mine);
  EXPECT_EQ(custom.Style, other.FindByName("Mine"));
  EXPECT_EQ(custom.Style->GetHeight(), mine->GetHeight());
  EXPECT_EQ(custom.Style->ParaData.GetBasedOn(), &other.TextStyle());
  TCharDispObj none;
  // An object without a style stays without one; rebinding does not assign a default.
  none.RebindStyle(other);
  EXPECT_EQ(none.Style, nullptr);

  TCharDispObj text(&Sheet.TextStyle());
  text.LayoutValid = 1;
  // The result tells whether the object used the style to be replaced. When it did not, both its
  // style and its layout stay untouched.
  EXPECT_FALSE(text.ReplaceStyle(&Sheet.ParamStyle(), &Sheet.SymbolsStyle()));
  EXPECT_EQ(text.Style, &Sheet.TextStyle());
  EXPECT_EQ(text.LayoutValid, 1);
  EXPECT_TRUE(text.ReplaceStyle(&Sheet.TextStyle(), &Sheet.SymbolsStyle()));
  EXPECT_EQ(text.Style, &Sheet.SymbolsStyle());
  EXPECT_EQ(text.LayoutValid, 0);
  EXPECT_TRUE(text.UsesStyle(&Sheet.SymbolsStyle()));
  EXPECT_FALSE(text.UsesStyle(&Sheet.TextStyle()));
  text.LayoutValid = 1;
  // The pointer stays the same when a style is edited in place, so the object has to be told, and
  // then drops its layout.
  text.StyleChanged(&Sheet.SymbolsStyle());
  EXPECT_EQ(text.LayoutValid, 0);

  // The same format: styles of the same name, wherever they are, and the
  // same font flags.
  TCharDispObj a(&Sheet.ParamStyle()), b(&other.ParamStyle());
  // The two styles are different objects in different sheets, so comparing pointers would wrongly
  // report a difference.
  EXPECT_TRUE(a.SameFormat(b));
  b.SetFontFlag(fkBold, true);
  EXPECT_FALSE(a.SameFormat(b));
  EXPECT_FALSE(a.SameFormat(text));
}

TEST_F(MathDispObjTest, FontFlagsByKindAndFontsAtAFactor) {
  TCharDispObj obj(&Sheet.ParamStyle());
  // Pairs each kind number with the bit it sets in FontFlags. Kind 4 has no bit, so setting it
  // must leave the flags at 0.
  const std::pair<int, uint8_t> kinds[] = {{fkBold, ffBold}, {fkUnderline, ffUnderline}, {fkItalic, ffItalic}, {4, 0}};
  for (auto [kind, bit] : kinds) {
    obj.SetFontFlag(kind, true);
    EXPECT_EQ(obj.FontFlags, bit) << kind;
    bool bold, italic, strike, underline;
    EXPECT_TRUE(obj.GetFontFlags(bold, italic, strike, underline));
    EXPECT_EQ(bold, bit == ffBold);
    EXPECT_EQ(italic, bit == ffItalic);
    EXPECT_EQ(underline, bit == ffUnderline);
    EXPECT_FALSE(strike);
    obj.SetFontFlag(kind, false);
    EXPECT_EQ(obj.FontFlags, 0) << kind;
  }
  // The style's 42 units at 1.25 are 52.5: the half goes to the even 52.
  ASSERT_EQ(obj.StyleFontHeight(), 42);
  // In a LOGFONT a negative height asks for the character height, without the internal leading
  // that a positive one includes.
  EXPECT_EQ(obj.MakeFont(1.25)->LogFont().Height, -52);
  TMathDispObj part(&Sheet.ParamStyle());
  part.Scale = 0.5;
  // The part's own scale multiplies the factor asked for: 0.5 × 2.5 = 1.25, the same font as
  // above.
  EXPECT_EQ(part.MakeFont(2.5)->LogFont().Height, -52);
}

TEST_F(MathDispObjTest, BaselineAnchorsUseTheBaselineOffset) {
  TMathDispObj part;
  part.Y = 200;
  part.Height = 30;
  part.BaselineOffset = 15;
  part.Anchor = TAnchor::BaselineRight;
  // With a baseline anchor Y is the baseline itself, so the top lies BaselineOffset above it: 200
  // - 15 = 185.
  EXPECT_EQ(part.GetY(TAnchor::TopLeft), 185);
  EXPECT_EQ(part.GetY(TAnchor::BaselineRight), part.GetBaseline());
  EXPECT_EQ(part.GetBaseline(), 200);
}

TEST_F(MathDispObjTest, PlacingAtHalfScaleRoundsOffsetsHalvesToEven) {
  TMathDispObj parent;
  parent.X = 100;
  parent.Y = 100;
  // With the parent already laid out and placed, its position is a fixed starting point for the
  // child.
  parent.LayoutValid = 1;
  parent.Placed = 1;
  TMathDispObj child;
  child.Parent = &parent;
  child.Scale = 0.5;
  child.OffsetX = 5;
  child.OffsetY = -5;
  child.Place();
  // The offsets come to 2.5 and -2.5, which round to 2 and -2. Neither object has a size, so the
  // choice of anchors adds nothing.
  EXPECT_EQ(child.X, 102);
  EXPECT_EQ(child.Y, 98);
}

TEST_F(MathDispObjTest, MoveToThenPlaceReproducesThePosition) {
  for (double scale : {1.0, 0.5, 0.7}) {
    TMathDispObj parent;
    parent.X = 1000;
    parent.Y = 500;
    parent.Width = 80;
    parent.Height = 40;
    parent.LayoutValid = 1;
    parent.Placed = 1;
    TMathDispObj child;
    child.Parent = &parent;
    child.Width = 30;
    child.Height = 10;
    child.LayoutValid = 1;
    child.Scale = scale;
    child.OwnAnchor = TAnchor::TopLeft;
    child.ParentAnchor = TAnchor::TopRight;
    // MoveTo turns the position into offsets from the parent's anchor point, here (1080, 500),
    // divided by the scale. The distance is 120 and -80; at 0.7 that gives offsets 171 and -114,
    // and Place multiplies them back to 119.7 and -79.8, which round to 120 and -80.
    child.MoveTo(1200, 420, TAnchor::TopLeft);
    EXPECT_EQ(child.Placed, 0);
    // Wipes the position, so that what Place produces can come from nothing but the stored
    // offsets.
    child.X = child.Y = 0;
    child.Place();
    EXPECT_EQ(child.GetX(TAnchor::TopLeft), 1200) << scale;
    EXPECT_EQ(child.GetY(TAnchor::TopLeft), 420) << scale;
    EXPECT_TRUE(child.IsPlaced());
  }
}

TEST_F(MathDispObjTest, PlaceUnderAPlainParentAndACycleOfParents) {
  TDisplayObj plain = Box(100, 100, 50, 20, TAnchor::TopLeft);
  TMathDispObj child;
  child.Parent = &plain;
  // Untouched anchors and offsets put the child's bottom left on the parent's bottom right: 100 +
  // 50 and 100 + 20.
  child.Place();
  EXPECT_EQ(child.X, 150);
  EXPECT_EQ(child.Y, 120);
  EXPECT_EQ(child.Anchor, TAnchor::BottomLeft);

  TMathDispObj a, b;
  a.Parent = &b;
  b.Parent = &a;
  // Placing a part involves its parent, so parents that form a ring must not send Place round
  // without end.
  a.Place();  // ends
  EXPECT_EQ(a.Placed, 1);
  EXPECT_FALSE(a.NotAncestorOf(&b));
  TMathDispObj self;
  self.Parent = &self;
  self.Place();
  EXPECT_FALSE(self.NotAncestorOf(&self));
  // The walk up from a goes round the ring and never meets child, so it too has to stop by itself.
  EXPECT_TRUE(child.NotAncestorOf(&a));
}

TEST_F(MathDispObjTest, ScaleIsStoredAsThousandthsAndZeroNeverDivides) {
  // The record holds the scale times 1000 as a whole number: 0.7 is stored as 700, while 0.0004
  // comes to 0.4 and is stored as 0. A scale of zero can therefore arrive from a file.
  const std::pair<double, double> cases[] = {{0.7, 0.7}, {0.0004, 0.0}, {1.0, 1.0}, {2.5, 2.5}};
  for (auto [scale, expected] : cases) {
    TMathDispObj part(&Sheet.ParamStyle());
    part.Scale = scale;
    part.OffsetX = 12;
    TBytes bytes = Written([&](TObjectStream& s) { s.Put(&part); });
    auto back = Reader(bytes)->Get();
    auto* loaded = dynamic_cast<TMathDispObj*>(back.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_DOUBLE_EQ(loaded->Scale, expected) << scale;
    EXPECT_EQ(loaded->Style, &Sheet.ParamStyle());
    EXPECT_EQ(loaded->OffsetX, 12);
  }
  TMathDispObj parent;
  TMathDispObj zero;
  zero.Scale = 0;
  zero.Width = zero.Height = 10;
  zero.Parent = &parent;
  // Offsets are normally divided by the scale. With a scale of 0 the distance of 50 from the
  // parent at the origin is kept as it is.
  zero.MoveTo(50, 60, TAnchor::TopLeft);
  EXPECT_EQ(zero.OffsetX, 50);  // taken as unscaled
  EXPECT_FALSE(zero.IsValid());
}

TEST_F(MathDispObjTest, ConnectionsAreHitNearEitherEnd) {
  TMathDispObj part;
  part.X = 100;
  part.Y = 100;
  part.Width = part.Height = 20;
  part.OffsetX = 40;
  part.OffsetY = 0;
  int which = -1;
  // End 0 is the part's own point (100, 100), and end 1 lies one offset back at (100 - 40, 100). A
  // click 8 units off still hits, but the midpoint, 20 units from both, does not.
  EXPECT_TRUE(part.HitConnection(108, 95, which));
  EXPECT_EQ(which, 0);
  EXPECT_TRUE(part.HitConnection(62, 100, which));
  EXPECT_EQ(which, 1);
  EXPECT_FALSE(part.HitConnection(80, 100, which));
}

TEST(AttrObjTest, RangesFollowInsertionsAndDeletions) {
  const struct {
    // For a deletion d is negative and p is the position just after the removed text. With p = 5
    // and d = -3, characters 2 to 4 go; the range 4 to 7 loses one character and now starts at 2
    // with length 3. Text inserted at the start of a range joins it, text inserted at its end does
    // not.
    int32_t p, d;
    int16_t start, length;
  } cases[] = {
      {5, -3, 2, 3},    // characters 2 to 4 deleted, the end inside
      {9, -3, 4, 2},    // 6 to 8: the start inside
      {12, -10, 4, 0},  // all of it
      {3, -2, 2, 4},    // before it: moves left
      {7, -2, 4, 2},    // inside
      {20, -2, 4, 4},   // after it
      {5, 3, 4, 7},     // insertion inside
      {4, 3, 4, 7},     // at its start
      {2, 3, 7, 4},     // before it
      {8, 3, 4, 4},     // at its end
      {6, 0, 4, 4},
  };
  for (const auto& c : cases) {
    TAttrObj range(4, 4, 1);
    range.Adjust(c.p, c.d);
    EXPECT_EQ(range.Start, c.start) << c.p << " " << c.d;
    EXPECT_EQ(range.Length, c.length) << c.p << " " << c.d;
  }
  TAttrObj a(4, 4, 1);
  // The range covers 4 to 7, so one starting at 8 follows directly and counts as overlapping,
  // which lets neighbours be merged. Starting at 9 leaves a gap.
  EXPECT_TRUE(a.Overlaps(TAttrObj(8, 2, 1)));  // touching
  EXPECT_TRUE(a.Overlaps(TAttrObj(0, 4, 1)));
  EXPECT_FALSE(a.Overlaps(TAttrObj(9, 2, 1)));
  // The copy keeps the kind and takes the new start and length.
  auto copy = a.CopyRange(1, 2);
  EXPECT_EQ(copy->Kind, 1);
  EXPECT_EQ(copy->Start, 1);
}

TEST_F(MathDispObjTest, AMoverDroppedWithoutMovingLeavesTheObjectInPlace) {
  TFixedMetricsContext context;
  TDC dc(nullptr);
  dc.BeginDraw(&context);
  TDisplayObj box = Box(101, 203, 50, 20, TAnchor::TopLeft);
  {
    // The mover takes the point where the drag begins, and the object moves by the distance from
    // there, so a drop at the starting point changes nothing.
    TMover mover(dc, 120, 210, box);
    mover.Drop();
  }
  EXPECT_EQ(box.X, 101);
  EXPECT_EQ(box.Y, 203);
  {
    TMover mover(dc, 120, 210, box);
    // From (120, 210) to (150, 200) is 30 right and 10 up, so the corner goes from (101, 203) to
    // (131, 193). The corner does not jump to the pointer.
    mover.MoveTo(150, 200);
    mover.DrawFrame(dc);
    mover.Drop();
  }
  EXPECT_EQ(box.X, 131);
  EXPECT_EQ(box.Y, 193);
  {
    TMover mover(dc, 0, 0, box);
    mover.MoveTo(500, 500);
  }  // ended without a drop: cancelled
  EXPECT_EQ(box.X, 131);
  dc.EndDraw();
}

}  // namespace
}  // namespace tavlin
