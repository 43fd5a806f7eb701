/*
 * Checks the section break that carries its own page controls: how it is stored and loaded, how
 * controls are looked up, and how it is laid out, exported and painted. A setup owns a list with
 * at most one control of a class and points to a Parent, here the fixture's defaults, where a
 * lookup goes on when the list has no match. Most tests build a section over these defaults,
 * change its list and compare what FindControl, the stored bytes, the RTF or the drawing log then
 * show.
 */
#include "text/page_setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "text/break_obj.h"
#include "text/text_fixtures.h"

namespace tavlin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A stand-in for a text paragraph that notes what the controls set.
class TColumnBox : public TDisplayObj, public TColumnHolder {
public:
  void SetMargins(int16_t left, int16_t right) override { Calls.push_back("margins"); }
  // Keeps the pointer without owning it, so that a test can tell whose tab control was applied.
  void SetTabCtrl(const TTabCtrlObj* control) override {
    Calls.push_back("tabs");
    Tabs = control;
  }

  std::vector<std::string> Calls;
  const TTabCtrlObj* Tabs = nullptr;
};

class PageSetupTest : public TTextTest {
protected:
  void SetUp() override {
    TTextTest::SetUp();
    Defaults = TPageSetupObj::CreateDefaults(Control());
  }

  // The break record of a new page setup at y 600 in the control style.
  static TBytes SetupBreak() {
    return {0x1C, 0x07, 0, 0, 0, 0, 0x58, 0x02, 0, 0, 3, 1, 0, 0, 0, 0, 0x31, 0x75, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0};
  }
  // The same followed by the head of a control collection.
  static TBytes SetupHead(int16_t count) {
    TBytes bytes = SetupBreak();
    bytes.insert(bytes.end(), {0x4C, 0x04});
    Append(bytes, Int16(count));
    return bytes;
  }

  // Sections in the tests hold this object as a raw Parent pointer; as a fixture member it
  // outlives the setups local to a test body.
  std::unique_ptr<TPageSetupObj> Defaults;
};

TEST_F(PageSetupTest, TheDefaultsHoldFiveControlsThatFollowTheDefaults) {
  const TCollection& controls = Defaults->Controls();
  ASSERT_EQ(controls.GetCount(), 5);
  EXPECT_NE(dynamic_cast<TFontCtrlObj*>(controls.Get(0)), nullptr);
  EXPECT_NE(dynamic_cast<TMarginCtrlObj*>(controls.Get(1)), nullptr);
  EXPECT_NE(dynamic_cast<TTabCtrlObj*>(controls.Get(2)), nullptr);
  EXPECT_NE(dynamic_cast<TRuleIDCtrlObj*>(controls.Get(3)), nullptr);
  EXPECT_NE(dynamic_cast<TEquNumCtrlObj*>(controls.Get(4)), nullptr);
  for (TObject* item : controls) EXPECT_EQ(static_cast<TControlObj*>(item)->UseDefaults, 1);
  EXPECT_EQ(Defaults->FindControl<TFontCtrlObj>()->Style, Control());
  EXPECT_EQ(Defaults->FindControl<TMarginCtrlObj>()->LeftMargin, 127);
  EXPECT_EQ(Defaults->FindControl<TTabCtrlObj>()->TabSpacing, 127);
  EXPECT_EQ(Defaults->FindControl<TRuleIDCtrlObj>()->RuleIDPos, 1524);
  EXPECT_EQ(Defaults->FindControl<TEquNumCtrlObj>()->Prefix, " ");
  EXPECT_EQ(Defaults->BreakKind, TBreakKind::ContinuousSection);
  EXPECT_EQ(Defaults->Parent, nullptr);
}

TEST_F(PageSetupTest, RecordAtTheCurrentVersion) {
  TPageSetupObj setup(Control(), Defaults.get(), 600);
  // New, it stands as every new break does: anchored at the middle of its
  // left edge and laid out; only its height is 0.
  EXPECT_EQ(setup.Anchor, TAnchor::MiddleLeft);
  EXPECT_EQ(setup.LayoutValid, 1);
  EXPECT_EQ(setup.Height, 0);
  setup.SetControl(std::make_unique<TTabCtrlObj>(true, 250));
  TBytes expected = SetupHead(1);
  // 0xD0, 0x06 names the class, 1 is the tabs-on flag and 0xFA, 0 is the spacing 250, which the
  // current version stores unscaled.
  expected.insert(expected.end(), {0xD0, 0x06, 0, 1, 0xFA, 0});
  EXPECT_EQ(Stored(setup), expected);

  auto loaded = ReadAs<TPageSetupObj>(expected, CurrentVersion);
  EXPECT_EQ(loaded->Parent, nullptr);
  EXPECT_EQ(loaded->Anchor, TAnchor::TopLeft);
  EXPECT_EQ(loaded->LayoutValid, 0);
  EXPECT_EQ(loaded->Y, 600);
  EXPECT_EQ(loaded->BreakKind, TBreakKind::ContinuousSection);
  ASSERT_EQ(loaded->Controls().GetCount(), 1);
  EXPECT_EQ(loaded->FindControl<TTabCtrlObj>()->TabSpacing, 250);
}

TEST_F(PageSetupTest, AnOlderRecordConvertsTheMeasuresOfItsControls) {
  TBytes bytes = SetupHead(2);
  // Measures of this version count 192 to the inch: 0x60 is 96, and 96 * 254 / 192 = 127. The
  // bytes 0xAA, 0xBB are filler that the loader must step over; taken as data, they would put the
  // tab record that follows out of place.
  bytes.insert(bytes.end(), {0xCE, 0x06, 0, 0x60, 0, 0x60, 0, 0x60, 0, 0x60, 0, 0, 0xAA, 0xBB});  // 1052: padded
  bytes.insert(bytes.end(), {0xD0, 0x06, 0, 1, 0xC0, 0});
  auto loaded = ReadAs<TPageSetupObj>(bytes, 1052);
  EXPECT_EQ(loaded->FindControl<TMarginCtrlObj>()->LeftMargin, 127);
  EXPECT_EQ(loaded->FindControl<TMarginCtrlObj>()->BottomMargin, 127);
  EXPECT_EQ(loaded->FindControl<TTabCtrlObj>()->TabSpacing, 254);
}

TEST_F(PageSetupTest, AControlListFromAFileHoldsOnlyControls) {
  struct TRow {
    TBytes List;
    const char* Error;
  };
  TBytes hard = Stored(THardPageBrkObj(Control(), TBreakKind::HardPage, 0, 0));
  // A valid tab control comes first, so the check has to reach the second item to find the break.
  TBytes withBreak{0x4C, 0x04, 2, 0, 0xD0, 0x06, 0, 1, 0x7F, 0};
  withBreak.insert(withBreak.end(), hard.begin(), hard.end());
  // The first three rows get as far as a collection and fail in TPageSetupObj.Load. The last two
  // put a nil or a bare control where the collection belongs and already fail in the stream's Get.
  const TRow rows[] = {
      {withBreak, "TPageSetupObj.Load - A THardPageBrkObj in the control list"},
      {{0x4C, 0x04, 1, 0, 0, 0}, "TPageSetupObj.Load - A nil item in the control list"},
      {{0x4D, 0x04, 0, 0, 1}, "TPageSetupObj.Load - The controls are not a plain collection"},
      {{0, 0}, "TObjectStream.Get - Missing TCollection"},
      {{0xD0, 0x06, 0, 1, 0x7F, 0}, "TObjectStream.Get - Found TTabCtrlObj where TCollection was expected"},
  };
  for (const TRow& row : rows) {
    TBytes bytes = SetupBreak();
    bytes.insert(bytes.end(), row.List.begin(), row.List.end());
    try {
      ReadAs<TPageSetupObj>(bytes, CurrentVersion);
      // Unlike FAIL this does not leave the test, so a row that loads without an error still lets
      // the others run.
      ADD_FAILURE() << row.Error;
    } catch (const ObjStrError& e) {
      EXPECT_STREQ(e.what(), row.Error);
    }
  }
}

TEST_F(PageSetupTest, ASecondControlOfAClassIsDroppedOnLoading) {
  // Three items are announced and read: tabs at 127, a control of another class, and tabs at 16.
  // The first of a class wins, and the duplicate costs a diagnostic, not the load.
  TBytes bytes = SetupHead(3);
  bytes.insert(bytes.end(), {0xD0, 0x06, 0, 1, 0x7F, 0});
  bytes.insert(bytes.end(), {0xCF, 0x06, 0});
  bytes.insert(bytes.end(), {0xD0, 0x06, 0, 1, 0x10, 0});
  auto loaded = ReadAs<TPageSetupObj>(bytes, CurrentVersion);
  EXPECT_EQ(loaded->Controls().GetCount(), 2);
  EXPECT_EQ(loaded->FindControl<TTabCtrlObj>()->TabSpacing, 127);
  EXPECT_THAT(Diagnostics(), ElementsAre("TPageSetupObj.Load - A second TTabCtrlObj dropped"));
}

TEST_F(PageSetupTest, ControlsFallThroughToTheDefaults) {
  TPageSetupObj section(Control(), Defaults.get(), 1000);
  // The raw pointer serves to compare identity; ownership goes to the section with SetControl.
  auto* margins = new TMarginCtrlObj(300, 300, 127, 127, true);
  section.SetControl(std::unique_ptr<TControlObj>(margins));
  EXPECT_EQ(section.FindControl<TMarginCtrlObj>(), margins);
  EXPECT_EQ(section.FindControl<TTabCtrlObj>(), Defaults->FindControl<TTabCtrlObj>());
  EXPECT_EQ(TPageSetupObj(Control(), nullptr, 0).FindControl<TTabCtrlObj>(), nullptr);

  // SetControl replaces: the list never holds two margin controls.
  auto* replacement = new TMarginCtrlObj();
  section.SetControl(std::unique_ptr<TControlObj>(replacement));
  EXPECT_EQ(section.Controls().GetCount(), 1);
  EXPECT_EQ(section.FindControl<TMarginCtrlObj>(), replacement);

  // TakeControl takes only the section's own, and the defaults' shows again.
  EXPECT_EQ(section.TakeControl(typeid(TTabCtrlObj)), nullptr);
  std::unique_ptr<TControlObj> taken = section.TakeControl(typeid(TMarginCtrlObj));
  EXPECT_EQ(taken.get(), replacement);
  EXPECT_EQ(section.Controls().GetCount(), 0);
  EXPECT_EQ(section.FindControl<TMarginCtrlObj>(), Defaults->FindControl<TMarginCtrlObj>());
}

TEST_F(PageSetupTest, ApplyControlsUsesTheControlsInForce) {
  TPageSetupObj section(Control(), Defaults.get(), 1000);
  auto* tabs = new TTabCtrlObj(true, 300);
  section.SetControl(std::unique_ptr<TControlObj>(tabs));
  TColumnBox paragraph;
  // The section has tabs but no margins, so the margins come from Defaults (127) while the tabs
  // are its own (300). The margins are applied first.
  section.ApplyControls(paragraph);
  EXPECT_THAT(paragraph.Calls, ElementsAre("margins", "tabs"));
  EXPECT_EQ(paragraph.Tabs, tabs);
  EXPECT_EQ(paragraph.X, 127);  // the defaults' left margin
}

TEST_F(PageSetupTest, AssignControlsCopiesIntoTheControlsFoundHere) {
  TPageSetupObj section(Control(), Defaults.get(), 1000);
  section.SetControl(std::make_unique<TTabCtrlObj>(true, 300));
  TPageSetupObj other(Control(), nullptr, 0);
  other.SetControl(std::make_unique<TTabCtrlObj>(false, 400));
  other.SetControl(std::make_unique<TRuleIDCtrlObj>(1, 999, 0));
  // Each copy goes into whatever control FindControl gives here. The section owns tabs, so those
  // change in place. It has no rule control, so the copy lands in the one owned by Defaults, and
  // other setups that fall through to that Parent now see 999 instead of 1524. Nothing is added to
  // the section's own list.
  section.AssignControls(other);
  EXPECT_EQ(section.FindControl<TTabCtrlObj>()->TabSpacing, 400);
  EXPECT_EQ(section.FindControl<TTabCtrlObj>()->TabsOn, 0);
  EXPECT_EQ(Defaults->FindControl<TRuleIDCtrlObj>()->RuleIDPos, 999);  // found through Parent
  EXPECT_EQ(section.Controls().GetCount(), 1);
}

TEST_F(PageSetupTest, CloneAndAssignBreak) {
  TPageSetupObj section(Control(), Defaults.get(), 1000);
  section.BreakKind = TBreakKind::NewPageSection;
  section.Carry = 5;
  section.SetControl(std::make_unique<TMarginCtrlObj>(200, 200, 127, 127, false));
  std::unique_ptr<TDisplayObj> clone = section.CloneMe();
  auto* copy = dynamic_cast<TPageSetupObj*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Stored(*copy), Stored(section));
  // The clone shares the Parent link and does not copy the defaults behind it.
  EXPECT_EQ(copy->Parent, Defaults.get());
  EXPECT_NE(copy->FindControl<TMarginCtrlObj>(), section.FindControl<TMarginCtrlObj>());  // cloned

  // The copy gives its controls back; the target's old ones go.
  clone.release();
  copy->FindControl<TMarginCtrlObj>()->LeftMargin = 400;
  copy->PaperY = 77;
  TPageSetupObj target(Control(), nullptr, 2000);
  target.SetControl(std::make_unique<TTabCtrlObj>());
  TMarginCtrlObj* moved = copy->FindControl<TMarginCtrlObj>();
  // The clone was released from its unique_ptr above and gets an owner again only here.
  // AssignBreak uses up the source object but moves its controls, so the pointer in moved stays
  // valid. Y is not taken over, because the target keeps its own place at 2000.
  target.AssignBreak(std::unique_ptr<TBreakObj>(copy));
  EXPECT_EQ(target.FindControl<TMarginCtrlObj>(), moved);
  EXPECT_EQ(target.Controls().GetCount(), 1);
  EXPECT_EQ(target.Parent, Defaults.get());
  EXPECT_EQ(target.BreakKind, TBreakKind::NewPageSection);
  EXPECT_EQ(target.Carry, 5);
  EXPECT_EQ(target.PaperY, 77);
  EXPECT_EQ(target.Y, 2000);

  // From a plain break only the break fields.
  auto hard = std::make_unique<THardPageBrkObj>(Control(), TBreakKind::HardPage, 3, 0);
  target.AssignBreak(std::move(hard));
  EXPECT_EQ(target.BreakKind, TBreakKind::HardPage);
  EXPECT_EQ(target.FindControl<TMarginCtrlObj>(), moved);
}

TEST_F(PageSetupTest, CaptionsLayoutAndSelectionBand) {
  TPageSetupObj setup(Control(), Defaults.get(), 600);
  EXPECT_STREQ(setup.Caption(), "(Section break - continuous)");
  setup.BreakKind = TBreakKind::NewPageSection;
  EXPECT_STREQ(setup.Caption(), "(Section break - new page)");
  setup.BreakKind = TBreakKind::HardPage;
  EXPECT_STREQ(setup.Caption(), "(Section break - new page)");

  EXPECT_EQ(setup.Height, 0);
  TFixedSurface surface;
  // Layout returns the change in height: 51 when it grows from 0, and 0 later when the height
  // stays the same and just the width changes. The width is that of the page: 8.5 inches are 2159
  // upright, 11 inches are 2794 in landscape.
  EXPECT_EQ(setup.Layout(surface.DC), 51);
  EXPECT_EQ(setup.Width, 2159);
  setup.SetControl(std::make_unique<TMarginCtrlObj>(127, 127, 127, 127, true));
  EXPECT_EQ(setup.Layout(surface.DC), 0);
  EXPECT_EQ(setup.Width, 2794);
  EXPECT_EQ(TPageSetupObj(Control(), nullptr, 0).Layout(surface.DC), 51);

  // The vertical extent decides: x 5000 lies far beyond the width of 2794 and still hits, while a
  // band that starts at y 651 misses although its x fits.
  EXPECT_TRUE(setup.InSelectionBand({5000, 610, 6000, 620}, TSelKind{}));
  EXPECT_TRUE(setup.InSelectionBand({-100, 500, 0, 601}, TSelKind::Equations));
  EXPECT_FALSE(setup.InSelectionBand({0, 651, 10, 700}, TSelKind::Equations));
}

TEST_F(PageSetupTest, RTFOfSectionsAndOfTheDocumentDefaults) {
  TPageSetupObj section(Control(), Defaults.get(), 600);
  section.SetControl(std::make_unique<TTabCtrlObj>(true, 300));
  TRTFContext body;
  body.Mode = 1;
  // The section's own tab control leaves no trace here, and margins that merely come from Defaults
  // are not written either.
  EXPECT_EQ(ExportedText([&](TExportStream& s) { section.WriteRTF(s, body); }), "\\sect\\sectd\\sbknone");
  // Now the margins are the section's own, so page size and margins follow in twips, 1440 to the
  // inch: 254 gives 1440, 127 gives 720, and the page width 2159 gives 12240.
  section.SetControl(std::make_unique<TMarginCtrlObj>(254, 254, 127, 127, false));
  section.BreakKind = TBreakKind::NewPageSection;
  EXPECT_EQ(ExportedText([&](TExportStream& s) { section.WriteRTF(s, body); }),
            "\\sect\\sectd\\sbkpage\\pgwsxn12240\\pghsxn15840\\marglsxn1440\\margrsxn1440\\margtsxn720"
            "\\margbsxn720");
  TRTFContext header;
  // Mode 2 writes the measures under the document-wide keywords, with no section break in front.
  header.Mode = 2;
  EXPECT_EQ(ExportedText([&](TExportStream& s) { Defaults->WriteRTF(s, header); }),
            "\\paperw12240\\paperh15840\\margl720\\margr720\\margt720\\margb720");
  EXPECT_EQ(body.Origin.Y, 0);
}

TEST_F(PageSetupTest, PaintWithMarginMarksAndCaption) {
  TPageSetupObj setup(Control(), Defaults.get(), 600);
  TPaintInfo info;
  info.Options = poDocumentWindow;
  info.ClipRect = {0, 0, 2159, 1000};
  {
    TFixedSurface surface;
    // The left mark points to 103, 24 units outside the margin at 127; the right one starts at
    // 2056, 24 beyond 2159 - 127 = 2032. The caption spans 893 to 1266, centred in 2159, and the
    // rule stays 35 units clear of it on both sides, at 858 and 1301.
    setup.Paint(surface.DC, info);
    // The caption is 373 wide and 38 high at the 32-unit em of 9 points;
    // its middle is the break's, y 600, where a new break is anchored.
    EXPECT_THAT(surface.Log(),
                ElementsAre("Line 103,600 100,599 pen 0,1,#000080", "Line 100,599 100,601 pen 0,1,#000080",
                            "Line 100,601 103,600 pen 0,1,#000080", "Line 2056,600 2059,599 pen 0,1,#000080",
                            "Line 2059,599 2059,601 pen 0,1,#000080", "Line 2059,601 2056,600 pen 0,1,#000080",
                            "Text 893,581 \"(Section break - continuous)\" Times New Roman 32 #000080",
                            "Line 0,600 858,600 pen 2,1,#000080", "Line 1301,600 2159,600 pen 2,1,#000080"));
  }
  {
    // With neither a Parent nor controls of its own, the setup draws a single mark at x 0 and no
    // caption or rule.
    TPageSetupObj alone(Control(), nullptr, 600);
    TFixedSurface surface;
    alone.Paint(surface.DC, info);
    EXPECT_THAT(surface.Log(), ElementsAre("Line 0,600 -3,599 pen 0,1,#000080", "Line -3,599 -3,601 pen 0,1,#000080",
                                           "Line -3,601 0,600 pen 0,1,#000080"));
  }
  {
    // These two options do not bring the break into view while poDocumentWindow is missing.
    info.Options = poPageBreaks | poFormatMarks;
    TFixedSurface surface;
    setup.Paint(surface.DC, info);
    EXPECT_THAT(surface.Log(), IsEmpty());
  }
}

}  // namespace
}  // namespace tavlin::test
