/*
 * Checks a document's defaults, that is its style sheet, the DefBox and Space templates and the
 * page setup, when they are new, loaded or copied. A stream that has read a TDefaults keeps its
 * sheet in Context, and the records after it resolve their style numbers there. The defaults must
 * therefore come before the records that use their styles. Two documents read at once, or an
 * original and its copy, must not end up with each other's styles.
 */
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
  // Stops the test on another class, so that the static_cast below is valid.
  ASSERT_NE(dynamic_cast<const TSymStrObj*>(box.Part(0)), nullptr);
  EXPECT_EQ(static_cast<const TSymStrObj*>(box.Part(0))->Text, "`");

  const TMathObj& space = *Defaults->Space;
  EXPECT_TRUE(space.HasName("Space"));
  EXPECT_EQ(space.ParamSlotCount(), 2);
  // Slots are counted from 1, so 2 is the last of the two.
  EXPECT_EQ(space.GetParamSlot(2)->OffsetX, SpaceBoxOffset);
  EXPECT_TRUE(space.GetParamSlot(1)->IsEqualExpr(box));
  EXPECT_EQ(space.IsVariable, 0);

  const TPageSetupObj& setup = *Defaults->PageSetup;
  EXPECT_EQ(setup.Parent, nullptr);
  EXPECT_EQ(setup.Controls().GetCount(), 5);
  EXPECT_EQ(setup.FindControl<TFontCtrlObj>()->Style, Text());
  EXPECT_EQ(Defaults->DefaultStyle().GetName(), "Text");
}

TEST_F(DefaultsTest, TheRecordRoundTripsAndLeavesItsSheetToTheStream) {
  // A new default style has a line spacing of 288, so a loader that merely built fresh defaults
  // would fail on the 300.
  Text()->ParaData.SetLineSpacing(300);
  Defaults->PageSetup->FindControl<TMarginCtrlObj>()->TopMargin = 200;
  auto stream = Reader(Written([&](TObjectStream& s) { s.Put(Defaults.get()); }));
  auto loaded = stream->GetRequired<TDefaults>();
  EXPECT_EQ(stream->Context.StyleSheet, loaded->Styles.get()) << "the records after it use its sheet";
  EXPECT_EQ(loaded->Styles->GetCount(), Defaults->Styles->GetCount());
  EXPECT_EQ(loaded->DefaultStyle().ParaData.GetLineSpacing(), 300);
  EXPECT_TRUE(loaded->DefBox->IsEqualExpr(*Defaults->DefBox));
  EXPECT_TRUE(loaded->Space->IsEqualExpr(*Defaults->Space));
  EXPECT_EQ(loaded->PageSetup->FindControl<TMarginCtrlObj>()->TopMargin, 200);
  EXPECT_EQ(loaded->PageSetup->Controls().GetCount(), 5);
}

TEST_F(DefaultsTest, ATemplateOfAnotherClassIsAFileError) {
  for (bool nil : {true, false}) {
    TBytes bytes = Written([&](TObjectStream& s) {
      // Writes the record by hand: the class number and a good sheet, then nil or a page break
      // where a template belongs. Reading thus fails only after the sheet has been read.
      s.WriteWord(StreamID::Defaults);
      Defaults->Styles->Store(s);
      THardPageBrkObj stray(Text(), TBreakKind::HardPage, 0, 0);
      s.Put(nil ? nullptr : &stray);
    });
    auto stream = Reader(bytes);
    EXPECT_THROW(stream->Get(), ObjStrError) << nil;
    EXPECT_EQ(stream->Context.StyleSheet, Defaults->Styles.get()) << "a damaged record leaves the stream's sheet";
  }
}

// Each stream resolves style numbers against the sheet of the defaults it
// read, also while another stream reads another document.
TEST_F(DefaultsTest, TwoDocumentsReadAtOnceEachDrawInTheirOwnSheet) {
  TDefaults first;
  TDefaults second;
  const TStyleObj* alpha = first.Styles->AddCopy("Alpha", first.DefaultStyle());
  const TStyleObj* beta = second.Styles->AddCopy("Beta", second.DefaultStyle());
  // With equal numbers, a lookup in the wrong sheet would still find a style, so only comparing
  // pointers shows the mistake.
  ASSERT_EQ(alpha->Number, beta->Number) << "one number, a different style in each document";
  auto file = [](const TDefaults& defaults, const TStyleObj* style) {
    return Written([&](TObjectStream& s) {
      // The defaults go first, because x and the page setup depend on their sheet when read.
      s.Put(&defaults);
      TMathObj x("x", const_cast<TStyleObj*>(style));
      s.Put(&x);
      s.Put(defaults.PageSetup.get());
    });
  };
  auto a = test::Reader(file(first, alpha));
  auto b = test::Reader(file(second, beta));
  // The reads alternate, so a sheet shared between streams would by now be the second one and give
  // x the wrong style.
  auto firstRead = a->GetRequired<TDefaults>();
  auto secondRead = b->GetRequired<TDefaults>();
  auto x = a->GetRequired<TMathObj>();
  auto y = b->GetRequired<TMathObj>();
  auto setup = b->GetRequired<TPageSetupObj>();
  ASSERT_NE(x->Style, nullptr);
  ASSERT_NE(y->Style, nullptr);
  EXPECT_EQ(x->Style, firstRead->Styles->FindByName("Alpha"));
  EXPECT_EQ(y->Style, secondRead->Styles->FindByName("Beta"));
  EXPECT_EQ(setup->FindControl<TFontCtrlObj>()->Style, &secondRead->Styles->BaseStyle());
  EXPECT_EQ(a->GetRequired<TPageSetupObj>()->FindControl<TFontCtrlObj>()->Style, &firstRead->Styles->BaseStyle());
}

TEST_F(DefaultsTest, ACopyDrawsInItsOwnSheet) {
  std::unique_ptr<TDefaults> copy = Defaults->Copy();
  ASSERT_NE(copy->Styles.get(), Defaults->Styles.get());
  // The copied template must point to the style of the same name in the copy's sheet, not to the
  // original's.
  EXPECT_EQ(copy->DefBox->Style, copy->Styles->FindByName(Defaults->DefBox->Style->GetName()));
  EXPECT_EQ(copy->PageSetup->FindControl<TFontCtrlObj>()->Style, &copy->DefaultStyle());
  EXPECT_EQ(copy->PageSetup->Style, copy->Styles->FindByName("Text"));
  // Changes only the copy; a shared style would move the original away from 288.
  copy->DefaultStyle().ParaData.SetLineSpacing(100);
  EXPECT_EQ(Defaults->DefaultStyle().ParaData.GetLineSpacing(), 288);
  EXPECT_TRUE(copy->Space->IsEqualExpr(*Defaults->Space));
}

}  // namespace
}  // namespace tavlin::test
