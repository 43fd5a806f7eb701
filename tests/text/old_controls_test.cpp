/*
 * Builds stored records of two obsolete objects byte by byte, loads them as version 1047 and hands
 * them to ConvertOldForm. An old page break must come back as a soft break, and a format control
 * as a page setup that takes over its control list. The remaining cases pin the refusals: null for
 * an object of another class, and an exception while loading a list that holds something other
 * than controls.
 */
#include "text/old_controls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "text/break_obj.h"
#include "text/page_setup.h"
#include "text/text_fixtures.h"

namespace tavlin::test {
namespace {

using OldControlsTest = TTextTest;

TEST_F(OldControlsTest, AnOldPageBreakBecomesASoftBreak) {
  TBytes bytes = DisplayRecord(1790, 10, 1500);
  bytes.push_back(0x77);       // ignored
  Append(bytes, Int16(25));    // Carry
  Append(bytes, Int32(2842));  // PaperY
  Append(bytes, Int16(6));     // ObjIndex
  auto old = ReadAs<TOldPageBrkObj>(bytes, 1047);
  EXPECT_EQ(Stored(*old), bytes);

  std::unique_ptr<TDisplayObj> converted = ConvertOldForm(*old, Control());
  auto* soft = dynamic_cast<TSoftPageBrkObj*>(converted.get());
  ASSERT_NE(soft, nullptr);
  EXPECT_EQ(soft->Y, 1500);
  // The record was built with 10 and 1500; the 1500 arrives as Y, but the 10 does not become X.
  EXPECT_EQ(soft->X, 0);
  EXPECT_EQ(soft->Carry, 25);
  EXPECT_EQ(soft->PaperY, 2842);
  EXPECT_EQ(soft->ObjIndex, 6);
  EXPECT_EQ(soft->Style, Control());
}

TEST_F(OldControlsTest, AFormatControlBecomesAContinuousSectionWithItsControls) {
  TBytes bytes = DisplayRecord(1810, 0, 900);
  // 0x4C, 0x04 opens the collection and 2, 0 is its count, low byte first. In the margin record
  // below, 0xC0 is 192 in units of 1/192 inch, so the left margin loads as 192 * 254 / 192 = 254
  // tenths of a millimetre.
  bytes.insert(bytes.end(), {0x4C, 0x04, 2, 0});
  bytes.insert(bytes.end(), {0xCE, 0x06, 0, 0xC0, 0, 0x60, 0, 0x60, 0, 0x60, 0, 1});  // 1047: not padded
  bytes.insert(bytes.end(), {0xD2, 0x06, 0, 1, 0x80, 0x04, 0});                       // 1152 / 192 inch
  auto old = ReadAs<TFormatCtrlObj>(bytes, 1047);
  ASSERT_EQ(old->Controls->GetCount(), 2);

  std::unique_ptr<TDisplayObj> converted = ConvertOldForm(*old, Control());
  auto* setup = dynamic_cast<TPageSetupObj*>(converted.get());
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->BreakKind, TBreakKind::ContinuousSection);
  EXPECT_EQ(setup->Y, 900);
  EXPECT_EQ(setup->Anchor, TAnchor::TopLeft) << "its top at the old object's y, as a loaded page setup";
  EXPECT_EQ(setup->LayoutValid, 0);
  EXPECT_EQ(setup->Carry, 0);
  EXPECT_EQ(setup->PaperY, 0);
  EXPECT_EQ(setup->ObjIndex, 0);
  EXPECT_EQ(setup->Style, Control());
  EXPECT_EQ(setup->Controls().GetCount(), 2);
  EXPECT_EQ(setup->FindControl<TMarginCtrlObj>()->LeftMargin, 254);
  EXPECT_EQ(setup->FindControl<TMarginCtrlObj>()->Landscape, 1);
  EXPECT_EQ(setup->FindControl<TRuleIDCtrlObj>()->RuleIDPos, 1524);
  EXPECT_EQ(old->Controls->GetCount(), 0);  // taken over

  TDisplayObj other;
  EXPECT_EQ(ConvertOldForm(other, Control()), nullptr);
}

TEST_F(OldControlsTest, AFormatControlListHoldsOnlyControls) {
  TBytes bytes = DisplayRecord(1810, 0, 900);
  bytes.insert(bytes.end(), {0x4C, 0x04, 1, 0});
  TBytes point = DisplayRecord(1704, 0, 0);
  bytes.insert(bytes.end(), point.begin(), point.end());
  try {
    ReadAs<TFormatCtrlObj>(bytes, 1047);
    FAIL();
  } catch (const ObjStrError& e) {
    EXPECT_STREQ(e.what(), "TFormatCtrlObj.Load - A TDisplayObj in the control list");
  }
}

}  // namespace
}  // namespace tavlin::test
