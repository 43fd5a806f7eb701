#include "document/defaults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "display/sym_obj.h"
#include "document/document_fixtures.h"
#include "math/math_obj.h"
#include "persist/stream_ids.h"

namespace tavlin::test {
namespace {

class DefaultsTest : public TDocumentTest {};

TEST_F(DefaultsTest, NewDefaultsHoldTheTemplatesAndAFullPageSetup) {
  const TMathObj& box = *Defaults->DefBox;
  EXPECT_TRUE(box.HasName("DefBox"));
  EXPECT_EQ(box.Style, &Defaults->Styles->MathStyle());
  ASSERT_EQ(box.PartCount(), 1);
  ASSERT_NE(dynamic_cast<const TSymStrObj*>(box.Part(0)), nullptr);
  EXPECT_EQ(static_cast<const TSymStrObj*>(box.Part(0))->Text, "`");

  const TMathObj& space = *Defaults->Space;
  EXPECT_TRUE(space.HasName("Space"));
  EXPECT_EQ(space.ParamSlotCount(), 2);
  EXPECT_EQ(space.GetParamSlot(2)->OffsetX, SpaceBoxOffset);
  EXPECT_TRUE(space.GetParamSlot(1)->IsEqualExpr(box));
  EXPECT_EQ(space.IsVariable, 0);

  const TPageSetupObj& setup = *Defaults->PageSetup;
  EXPECT_EQ(setup.Parent, nullptr);
  EXPECT_EQ(setup.Controls().GetCount(), 5);
  EXPECT_EQ(setup.FindControl<TFontCtrlObj>()->Style, Text());
  EXPECT_EQ(Defaults->DefaultStyle().GetName(), "Text");
}

TEST_F(DefaultsTest, TheRecordRoundTripsAndLeavesItsSheetCurrent) {
  Text()->ParaData.SetLineSpacing(300);
  Defaults->PageSetup->FindControl<TMarginCtrlObj>()->TopMargin = 200;
  auto loaded = Reader(Written([&](TObjectStream& s) { s.Put(Defaults.get()); }))->GetRequired<TDefaults>();
  EXPECT_EQ(CurrentStyleSheet(), loaded->Styles.get());
  EXPECT_EQ(loaded->Styles->GetCount(), Defaults->Styles->GetCount());
  EXPECT_EQ(loaded->DefaultStyle().ParaData.GetLineSpacing(), 300);
  EXPECT_TRUE(loaded->DefBox->IsEqualExpr(*Defaults->DefBox));
  EXPECT_TRUE(loaded->Space->IsEqualExpr(*Defaults->Space));
  EXPECT_EQ(loaded->PageSetup->FindControl<TMarginCtrlObj>()->TopMargin, 200);
  EXPECT_EQ(loaded->PageSetup->Controls().GetCount(), 5);
  SetCurrentStyleSheet(Defaults->Styles.get());
}

TEST_F(DefaultsTest, ATemplateOfAnotherClassIsAFileError) {
  for (bool nil : {true, false}) {
    TBytes bytes = Written([&](TObjectStream& s) {
      s.WriteWord(StreamID::Defaults);
      Defaults->Styles->Store(s);
      THardPageBrkObj stray(Text(), TBreakKind::HardPage, 0, 0);
      s.Put(nil ? nullptr : &stray);
    });
    EXPECT_THROW(Reader(bytes)->Get(), ObjStrError) << nil;
  }
  SetCurrentStyleSheet(Defaults->Styles.get());
}

TEST_F(DefaultsTest, ACopyDrawsInItsOwnSheet) {
  std::unique_ptr<TDefaults> copy = Defaults->Copy();
  ASSERT_NE(copy->Styles.get(), Defaults->Styles.get());
  EXPECT_EQ(copy->DefBox->Style, copy->Styles->FindByName(Defaults->DefBox->Style->GetName()));
  EXPECT_EQ(copy->PageSetup->FindControl<TFontCtrlObj>()->Style, &copy->DefaultStyle());
  EXPECT_EQ(copy->PageSetup->Style, copy->Styles->FindByName("Text"));
  copy->DefaultStyle().ParaData.SetLineSpacing(100);
  EXPECT_EQ(Defaults->DefaultStyle().ParaData.GetLineSpacing(), 288);
  EXPECT_TRUE(copy->Space->IsEqualExpr(*Defaults->Space));
}

}  // namespace
}  // namespace tavlin::test
