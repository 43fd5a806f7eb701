/*
 * Checks the control objects that set margins, tabs, rule labels, equation numbers and fonts for
 * what follows them in a text. Three paths are covered: to and from stored records, including
 * older versions in other units; applying a control to a display object; and writing it as RTF.
 * Two small boxes take the place of real paragraphs and rules, since a control acts through the
 * interfaces an object offers. Problems found while loading are kept as diagnostics, which the
 * tests read afterwards.
 */
#include "text/control_obj.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "text/text_fixtures.h"

namespace tavlin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A stand-in for a text paragraph: a box that records its column.
class TColumnBox : public TDisplayObj, public TColumnHolder {
public:
  // Keeps both values as given, so a test can tell that the right one is a position on the page
  // and not the margin's width.
  void SetMargins(int16_t left, int16_t right) override {
    Left = left;
    Right = right;
  }
  // Keeps the address and not a copy, so the control has to outlive this box.
  void SetTabCtrl(const TTabCtrlObj* control) override { Tabs = control; }

  int16_t Left = 0;
  int16_t Right = 0;
  const TTabCtrlObj* Tabs = nullptr;
};

// A stand-in for a math object with a rule label.
class TRuleBox : public TDisplayObj, public TRuleDisplayHolder {
public:
  // Lends the label without giving it away; the result is null until a label has been set.
  TDisplayObj* RuleDisplay() override { return Label.get(); }

  std::unique_ptr<TDisplayObj> Label;
};

using ControlObjTest = TTextTest;

TEST_F(ControlObjTest, RecordsAtTheCurrentVersion) {
  TMarginCtrlObj margins(100, 200, 300, 400, true);
  TTabCtrlObj tabs(false, 250);
  tabs.UseDefaults = 1;
  TRuleIDCtrlObj ruleID(3, 1000, 4);
  TEquNumCtrlObj equNum;
  equNum.Prefix = "(";
  equNum.Suffix = ")";
  equNum.Option = 5;
  TFontCtrlObj font(Control());
  font.UseDefaults = 1;

  // The literal bytes pin the file format: a change of field order or width fails here even if
  // writing and reading still agree with each other.
  EXPECT_EQ(Stored(margins), (TBytes{0xCE, 0x06, 0, 100, 0, 200, 0, 0x2C, 0x01, 0x90, 0x01, 1}));
  EXPECT_EQ(Stored(tabs), (TBytes{0xD0, 0x06, 1, 0, 0xFA, 0}));
  EXPECT_EQ(Stored(ruleID), (TBytes{0xD2, 0x06, 0, 3, 0xE8, 0x03, 4}));
  EXPECT_EQ(Stored(equNum), (TBytes{0xD3, 0x06, 0, 1, 0, '(', 0, 1, 0, ')', 0, 0xF4, 0x05, 2, 0, 5, 1, 0}));
  EXPECT_EQ(Stored(font), (TBytes{0xCF, 0x06, 1}));

  auto m = ReadAs<TMarginCtrlObj>(Stored(margins), CurrentVersion);
  EXPECT_EQ(m->LeftMargin, 100);
  EXPECT_EQ(m->RightMargin, 200);
  EXPECT_EQ(m->TopMargin, 300);
  EXPECT_EQ(m->BottomMargin, 400);
  EXPECT_EQ(m->Landscape, 1);
  auto t = ReadAs<TTabCtrlObj>(Stored(tabs), CurrentVersion);
  EXPECT_EQ(t->UseDefaults, 1);
  EXPECT_EQ(t->TabsOn, 0);
  EXPECT_EQ(t->TabSpacing, 250);
  auto r = ReadAs<TRuleIDCtrlObj>(Stored(ruleID), CurrentVersion);
  EXPECT_EQ(r->Option1, 3);
  EXPECT_EQ(r->RuleIDPos, 1000);
  EXPECT_EQ(r->Option2, 4);
  auto e = ReadAs<TEquNumCtrlObj>(Stored(equNum), CurrentVersion);
  EXPECT_EQ(e->Prefix, "(");
  EXPECT_EQ(e->Suffix, ")");
  // Position, format and start number were never set above, so these are the defaults a new
  // control has.
  EXPECT_EQ(e->Position, 1524);
  EXPECT_EQ(e->Format, 2);
  EXPECT_EQ(e->Option, 5);
  EXPECT_EQ(e->StartNumber, 1);
  // The font control's style is not stored: a loaded one has the sheet's
  // base style.
  EXPECT_EQ(ReadAs<TFontCtrlObj>(Stored(font), CurrentVersion)->Style, &Sheet->BaseStyle());
  // Well-formed records must load without a single report.
  EXPECT_TRUE(Diagnostics().empty());
}

// Margin records of each layout, followed by a marker byte that must be the
// next thing read.
struct TMarginFixture {
  int16_t Version;
  // Whether two further bytes follow the landscape byte, which the reader must skip.
  bool Padded;
  int16_t Stored[4];
  int16_t Loaded[4];
};

TEST_F(ControlObjTest, MarginRecordsOfOlderVersions) {
  const TMarginFixture fixtures[] = {
      {1047, false, {96, 192, 144, 48}, {127, 254, 190, 64}},  // 1/192 inch, halves to even
      {1048, true, {96, 192, 144, 48}, {127, 254, 190, 64}},   // two more bytes from 1048
      {1052, true, {96, 0, -96, 1}, {127, 0, -127, 1}},
      {1053, true, {96, 192, 144, 48}, {96, 192, 144, 48}},   // logical units, still padded
      {1054, false, {96, 192, 144, 48}, {96, 192, 144, 48}},  // the current layout
  };
  for (const TMarginFixture& f : fixtures) {
    TBytes bytes{0xCE, 0x06, 1};
    for (int16_t v : f.Stored) Append(bytes, Int16(v));
    bytes.push_back(1);  // landscape
    // The padding differs from the marker, so a reader that skips too little or too much ends on
    // the wrong byte.
    if (f.Padded) bytes.insert(bytes.end(), {0xAA, 0xBB});
    bytes.push_back(0x5A);
    uint8_t marker = 0;
    // The callback reads from the same stream just after the object, and so shows where the load
    // stopped.
    auto m = ReadAs<TMarginCtrlObj>(bytes, f.Version, [&](TObjectStream& s) { marker = s.ReadByte(); });
    EXPECT_EQ(marker, 0x5A) << f.Version;
    EXPECT_EQ(m->UseDefaults, 1);
    // Before version 1053 the measures are in 1/192 inch and are scaled by 254 / 192: 96 becomes
    // 127, 144 becomes 190.5 and then 190, and 48 becomes 63.5 and then 64. From 1053 on they are
    // taken as stored.
    EXPECT_EQ(m->LeftMargin, f.Loaded[0]) << f.Version;
    EXPECT_EQ(m->RightMargin, f.Loaded[1]) << f.Version;
    EXPECT_EQ(m->TopMargin, f.Loaded[2]) << f.Version;
    EXPECT_EQ(m->BottomMargin, f.Loaded[3]) << f.Version;
    EXPECT_EQ(m->Landscape, 1);
  }
}

TEST_F(ControlObjTest, TabAndRuleIDMeasuresOfOlderVersions) {
  // The units change between the same two versions as for the margins: 96 is scaled to 127 in 1052
  // and kept in 1053.
  for (auto [version, loaded] : {std::pair<int16_t, int16_t>{1052, 127}, {1053, 96}}) {
    TBytes tab{0xD0, 0x06, 0, 1};
    Append(tab, Int16(96));
    EXPECT_EQ(ReadAs<TTabCtrlObj>(tab, version)->TabSpacing, loaded) << version;
    TBytes rule{0xD2, 0x06, 0, 1};
    Append(rule, Int16(96));
    rule.push_back(0);
    EXPECT_EQ(ReadAs<TRuleIDCtrlObj>(rule, version)->RuleIDPos, loaded) << version;
  }
}

TEST_F(ControlObjTest, OldUnitsThatDoNotFitAreClampedAndReported) {
  const std::pair<int16_t, int16_t> rows[] = {
      {0, 0},         {1, 1},         {96, 127},      {144, 190},       {240, 318},  // 317.5 rounds to even
      {24769, 32767}, {24770, 32767}, {32767, 32767}, {-24770, -32768}, {-32768, -32768},
  };
  // 24769 is the largest value that fits: 24769 * 254 / 192 is about 32767.3, while 24770 gives
  // about 32768.6. The first is rounded without a report, the second clamped and reported.
  for (auto [stored, logical] : rows) EXPECT_EQ(OldUnitsToLogical(stored, "Test"), logical) << stored;
  // Four reports for four clamped rows, in row order. They name the stored value, not the scaled
  // one, and the caller's text comes first.
  EXPECT_THAT(Diagnostics(), ElementsAre("Test - Value 24770 out of range, clamped to 32767",
                                         "Test - Value 32767 out of range, clamped to 32767",
                                         "Test - Value -24770 out of range, clamped to -32768",
                                         "Test - Value -32768 out of range, clamped to -32768"));
}

TEST_F(ControlObjTest, PageSizesAndUsableMargins) {
  TMarginCtrlObj portrait;
  EXPECT_EQ(portrait.PageWidth(), 2159);
  EXPECT_EQ(portrait.PageHeight(), 2794);
  // The right edge of the column is the page width less the right margin: 2159 - 127 = 2032.
  // Landscape swaps the page sides, which gives 2794 - 200 = 2594 below.
  EXPECT_EQ(portrait.ColumnRight(), 2032);
  EXPECT_TRUE(portrait.UsableMargins());
  TMarginCtrlObj landscape(127, 200, 127, 127, true);
  EXPECT_EQ(landscape.PageWidth(), 2794);
  EXPECT_EQ(landscape.PageHeight(), 2159);
  EXPECT_EQ(landscape.ColumnRight(), 2594);

  // 1100 + 1059 takes the whole width of 2159; one unit less leaves a column of 1, which is
  // enough.
  EXPECT_FALSE(TMarginCtrlObj(1100, 1059, 127, 127, false).UsableMargins());  // no width left
  EXPECT_TRUE(TMarginCtrlObj(1100, 1058, 127, 127, false).UsableMargins());
  EXPECT_FALSE(TMarginCtrlObj(127, 127, 1500, 1294, false).UsableMargins());  // no height left
  // Landscape pages are 2159 high, so 1000 + 1159 leaves nothing, though the same margins would
  // fit a portrait page.
  EXPECT_FALSE(TMarginCtrlObj(127, 127, 1000, 1159, true).UsableMargins());
  // The sum is 65534, which in 16 bits would turn into -2 and seem to fit; it has to be added in a
  // wider type.
  EXPECT_FALSE(TMarginCtrlObj(32767, 32767, 127, 127, false).UsableMargins());  // no wrap-around

  // Kept as stored when loaded, and reported.
  TMarginCtrlObj bad(2000, 2000, 127, 127, false);
  auto loaded = ReadAs<TMarginCtrlObj>(Stored(bad), CurrentVersion);
  EXPECT_EQ(loaded->LeftMargin, 2000);
  EXPECT_FALSE(loaded->UsableMargins());
  EXPECT_THAT(Diagnostics(), ElementsAre("TMarginCtrlObj.Load - The margins leave no printable area"));
}

TEST_F(ControlObjTest, TabStops) {
  TTabCtrlObj tabs(true, 127);
  TTabCtrlObj off(false, 127);
  TTabCtrlObj broken(true, 0);
  struct TRow {
    const TTabCtrlObj* Control;
    int32_t Origin, X, Count, Stop;
  };
  // Stops lie at the origin plus whole multiples of the spacing: with 127 for both, the first is
  // 254 and the third 127 + 3 * 127 = 508.
  const TRow rows[] = {
      {&tabs, 127, 128, 1, 254},   {&tabs, 127, 254 + 1, 1, 381},  // a position on a stop moves to the next
      {&tabs, 127, 128, 3, 508},                                   // the count-th stop
      {&tabs, 127, 127, 1, 127},                                   // origin at or after x
      {&tabs, 500, 128, 1, 500},   {&off, 127, 128, 1, 228},       // tabs off: x + 100
      {&broken, 127, 128, 1, 228},                                 // no spacing: as off, never a division by zero
      {nullptr, 127, 128, 1, 228},                                 // no control in force
  };
  for (const TRow& r : rows)
    EXPECT_EQ(TTabCtrlObj::TabStop(r.Control, r.Origin, r.X, r.Count), r.Stop) << r.Origin << " " << r.X;
}

TEST_F(ControlObjTest, CloneAndAssignCopyTheWholeControl) {
  TEquNumCtrlObj equNum;
  // The fields get values other than their defaults, so one left out by the copy would show up in
  // the stored bytes.
  equNum.UseDefaults = 1;
  equNum.Prefix = "Eq. ";
  equNum.Suffix = ":";
  equNum.Position = 999;
  equNum.Format = 7;
  equNum.Option = 8;
  equNum.StartNumber = 9;
  std::unique_ptr<TControlObj> clone = equNum.Clone();
  auto* copy = dynamic_cast<TEquNumCtrlObj*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Stored(*copy), Stored(equNum));
  equNum.Prefix = "changed";
  EXPECT_EQ(copy->Prefix, "Eq. ");  // a copy of its own

  TEquNumCtrlObj target;
  target.Assign(*copy);
  EXPECT_EQ(Stored(target), Stored(*copy));

  TMarginCtrlObj margins(1, 2, 3, 4, true);
  TMarginCtrlObj other;
  // Assign copies only from a control of the same class; from another it returns with the target
  // as it was.
  other.Assign(TTabCtrlObj(false, 50));  // another class: nothing changes
  EXPECT_EQ(Stored(other), Stored(TMarginCtrlObj()));
  other.Assign(margins);
  EXPECT_EQ(Stored(other), Stored(margins));
  EXPECT_EQ(Stored(*margins.Clone()), Stored(margins));
  EXPECT_EQ(Stored(*TRuleIDCtrlObj(5, 6, 7).Clone()), Stored(TRuleIDCtrlObj(5, 6, 7)));
  EXPECT_EQ(Stored(*TTabCtrlObj(false, 9).Clone()), Stored(TTabCtrlObj(false, 9)));
  auto font = TFontCtrlObj(Control()).Clone();
  // Compared through the object itself, because the stored record does not hold the style and
  // would look equal without it. The cast to a reference throws if the clone has the wrong class.
  EXPECT_EQ(dynamic_cast<TFontCtrlObj&>(*font).Style, Control());
}

TEST_F(ControlObjTest, MarginsAndTabsApplyToParagraphsOnly) {
  TMarginCtrlObj margins(200, 300, 127, 127, false);
  TTabCtrlObj tabs(true, 127);
  TColumnBox paragraph;
  paragraph.X = 50;
  paragraph.Y = 400;
  paragraph.LayoutValid = 1;
  // X moves to the left margin and Y stays. The right edge handed over is 2159 - 300 = 1859, a
  // position on the page.
  margins.ApplyTo(paragraph);
  EXPECT_EQ(paragraph.X, 200);
  EXPECT_EQ(paragraph.Y, 400);
  EXPECT_EQ(paragraph.Anchor, TAnchor::TopLeft);
  EXPECT_EQ(paragraph.Left, 200);
  EXPECT_EQ(paragraph.Right, 1859);
  tabs.ApplyTo(paragraph);
  EXPECT_EQ(paragraph.Tabs, &tabs);
  // The old layout no longer fits the new column and tabs, so it has to be made again.
  EXPECT_EQ(paragraph.LayoutValid, 0);

  // A plain display object offers no column interface, so neither its position nor its valid
  // layout may change, whichever of these controls is applied.
  TDisplayObj other;
  other.X = 50;
  other.LayoutValid = 1;
  margins.ApplyTo(other);
  tabs.ApplyTo(other);
  TFontCtrlObj(Control()).ApplyTo(other);
  TEquNumCtrlObj().ApplyTo(other);
  EXPECT_EQ(other.X, 50);
  EXPECT_EQ(other.LayoutValid, 1);
}

TEST_F(ControlObjTest, RuleIDControlMovesTheRuleLabel) {
  TRuleIDCtrlObj ruleID(1, 1524, 0);
  TRuleBox rule;
  // The label is still null at this point; the call must cope with that.
  ruleID.ApplyTo(rule);  // without a label: nothing
  rule.Label = std::make_unique<TDisplayObj>();
  rule.Label->SetPos(10, 300, TAnchor::MiddleRight);
  rule.Label->LayoutValid = 1;
  ruleID.ApplyTo(rule);
  // Only X is replaced, by the control's position. Y and the anchor stay, and the label's layout
  // is marked invalid.
  EXPECT_EQ(rule.Label->X, 1524);
  EXPECT_EQ(rule.Label->Y, 300);
  EXPECT_EQ(rule.Label->Anchor, TAnchor::MiddleRight);
  EXPECT_EQ(rule.Label->LayoutValid, 0);
}

TEST_F(ControlObjTest, MarginRTFInDocumentAndSectionForms) {
  // RTF measures are twips, 1440 to the inch, against 254 units here: a margin of 127 becomes 720
  // and 381 becomes 2160. Landscape puts the longer side, 15840, first as the width.
  TMarginCtrlObj margins(127, 254, 381, 508, true);
  TRTFContext document;
  document.Mode = 2;
  TRTFContext section;
  // Mode 1 selects the section forms of the same control words, with equal numbers; mode 2 selects
  // the document forms.
  section.Mode = 1;
  EXPECT_EQ(ExportedText([&](TExportStream& s) { margins.WriteRTF(s, document); }),
            "\\paperw15840\\paperh12240\\margl720\\margr1440\\margt2160\\margb2880");
  EXPECT_EQ(ExportedText([&](TExportStream& s) { margins.WriteRTF(s, section); }),
            "\\pgwsxn15840\\pghsxn12240\\marglsxn720\\margrsxn1440\\margtsxn2160\\margbsxn2880");
  // The other four controls write nothing in section mode, so they can be passed through the same
  // export as the margins.
  EXPECT_EQ(ExportedText([&](TExportStream& s) {
              TTabCtrlObj().WriteRTF(s, section);
              TRuleIDCtrlObj().WriteRTF(s, section);
              TEquNumCtrlObj().WriteRTF(s, section);
              TFontCtrlObj().WriteRTF(s, section);
            }),
            "");
}

}  // namespace
}  // namespace tavlin::test
