/*
 * Exercises paragraph values that are inherited along a chain of based-on styles: a TParaData
 * holds values of its own and looks up the others in the style it points to. Rules common to all
 * eight values run over a table of getter and setter pairs; the remaining tests set up small
 * chains by hand for copying, loops and moving to another sheet. Inheritance is mostly shown by
 * changing the base afterwards, since a value that follows it and a held copy look alike until
 * then. The links are plain pointers, so the styles are declared before the data that refers to
 * them or live in a sheet.
 */
#include "styles/para_data.h"

#include <gtest/gtest.h>

#include "styles/style.h"
#include "styles/style_list.h"
#include "styles_fixtures.h"

namespace tavlin::test {
namespace {

using ParaDataTest = TStylesTest;

// One of the eight values, reached through its getter and setter.
struct TParaField {
  const char* Name;
  int (*Get)(const TParaData&);
  void (*Set)(TParaData&, int);
};

// Builds a row from the common part of the names, so LeftIndent gives GetLeftIndent and
// SetLeftIndent. The lambdas capture nothing and therefore convert to plain function pointers;
// values travel as int and are cast back to the field's own type T on setting.
#define PARA_FIELD(V, T)                                                                                              \
  TParaField {                                                                                                        \
#V, [](const TParaData& d) { return int(d.Get##V()); }, [](TParaData & d, int x) { d.Set##V(static_cast<T>(x)); } \
  }

const TParaField Fields[] = {
    PARA_FIELD(LeftIndent, int16_t),  PARA_FIELD(RightIndent, int16_t), PARA_FIELD(FirstIndent, int16_t),
    PARA_FIELD(SpaceBefore, int16_t), PARA_FIELD(SpaceAfter, int16_t),  PARA_FIELD(LineSpacing, int16_t),
    PARA_FIELD(Alignment, uint8_t),   PARA_FIELD(Bullet, uint8_t),
};

TEST_F(ParaDataTest, EachValueFollowsTheBasedOnStyleUntilSetAndAgainWhenSetBack) {
  for (const TParaField& field : Fields) {
    SCOPED_TRACE(field.Name);
    TStyleObj base;
    TParaData derived;
    derived.SetBasedOn(&base);
    field.Set(base.ParaData, 2);
    EXPECT_EQ(field.Get(derived), 2);

    field.Set(derived, 1);
    field.Set(base.ParaData, 3);
    EXPECT_EQ(field.Get(derived), 1) << "an own value stays";

    // The base gives 3 here, so setting 3 removes the own value 1 instead of storing 3. The base's
    // next change to 4 therefore shows through.
    field.Set(derived, 3);
    field.Set(base.ParaData, 4);
    EXPECT_EQ(field.Get(derived), 4) << "the value equal to the base's was dropped";
  }
}

TEST_F(ParaDataTest, WithoutABasedOnStyleEveryValueIsHeldAndAbsentValuesAreZero) {
  TParaData data;
  for (const TParaField& field : Fields) {
    EXPECT_EQ(field.Get(data), 0) << field.Name;
    // Zero equals what an absent value reads as; setting it first must not keep the 2 that follows
    // from being held.
    field.Set(data, 0);
    field.Set(data, 2);
    EXPECT_EQ(field.Get(data), 2) << field.Name;
  }
}

TEST_F(ParaDataTest, ValuesComeFromTheNearestStyleOnTheChain) {
  TStyleObj top, middle, bottom;
  top.ParaData.SetSpaceAfter(100);
  middle.ParaData.SetBasedOn(&top);
  bottom.ParaData.SetBasedOn(&middle);
  EXPECT_EQ(bottom.ParaData.GetSpaceAfter(), 100);
  // The middle style is nearer than the top one, so its 50 now hides the 100.
  middle.ParaData.SetSpaceAfter(50);
  EXPECT_EQ(bottom.ParaData.GetSpaceAfter(), 50);
  // The chain is followed from a style to what it is based on and not back: bottom reaches top
  // through middle, but top has no link down.
  EXPECT_TRUE(bottom.ParaData.ChainReaches(&top));
  EXPECT_FALSE(top.ParaData.ChainReaches(&bottom));
}

TEST_F(ParaDataTest, SetBasedOnDropsOnlyAnEqualLeftIndent) {
  TStyleObj base;
  base.ParaData.SetLeftIndent(720);
  base.ParaData.SetRightIndent(360);
  TStyleObj style;
  style.ParaData.SetLeftIndent(720);
  style.ParaData.SetRightIndent(360);
  style.ParaData.SetBasedOn(&base);
  // Both indents matched the base when the link was made. Only the change of the base tells them
  // apart: the left one was dropped and follows to 100, the right one was kept and stays 360.
  base.ParaData.SetLeftIndent(100);
  base.ParaData.SetRightIndent(200);
  EXPECT_EQ(style.ParaData.GetLeftIndent(), 100);
  EXPECT_EQ(style.ParaData.GetRightIndent(), 360);
}

TEST_F(ParaDataTest, CopyFromTakesTheEffectiveValuesAndTheBasedOnStyle) {
  TStyleObj base;
  base.ParaData.SetFirstIndent(-200);
  TStyleObj source;
  source.ParaData.SetBasedOn(&base);
  source.ParaData.SetSpaceBefore(120);
  TParaData copy;
  // A value the source lacks must be overwritten too, so this 1 has to become 0.
  copy.SetBullet(1);
  copy.CopyFrom(source.ParaData);
  EXPECT_EQ(copy.GetBasedOn(), &base);
  // The -200 belongs to the base, 120 to the source itself, and 288 is the line spacing a new
  // TStyleObj starts with.
  EXPECT_EQ(copy.GetFirstIndent(), -200);
  EXPECT_EQ(copy.GetSpaceBefore(), 120);
  EXPECT_EQ(copy.GetLineSpacing(), 288);
  EXPECT_EQ(copy.GetBullet(), 0);
}

TEST_F(ParaDataTest, ALoopingChainNeverHangsAReader) {
  TStyleObj a, b, c;
  a.ParaData.SetBasedOn(&b);
  b.ParaData.SetBasedOn(&c);
  c.ParaData.SetBasedOn(&a);
  // Each equals what its based-on style gives, so the last holder goes too:
  // with no holder anywhere on the loop the walk comes round and stops.
  a.ParaData.SetLineSpacing(288);
  // By the time c is set, a and b hold nothing, so the value c is compared with comes from c
  // itself by way of a and b. It matches, and the last 288 is dropped.
  b.ParaData.SetLineSpacing(288);
  c.ParaData.SetLineSpacing(288);
  for (const TParaField& field : Fields) EXPECT_EQ(field.Get(a.ParaData), 0) << field.Name;
  // A single holder on the loop is enough: a finds the 7 through b and c.
  c.ParaData.SetSpaceAfter(7);
  EXPECT_EQ(a.ParaData.GetSpaceAfter(), 7);
  EXPECT_TRUE(a.ParaData.ChainReaches(&a));
  EXPECT_FALSE(a.ParaData.ChainReaches(nullptr));
}

TEST_F(ParaDataTest, RebindBasedOnUsesTheSheetsStyleOfTheSameNameOrACopy) {
  TStyleList from, to;
  TStyleObj* quote = from.AddCopy("Quote", from.BaseStyle());
  quote->ParaData.SetLeftIndent(720);
  TStyleObj* body = from.AddCopy("Body", from.BaseStyle());

  TParaData same;
  same.SetBasedOn(body);
  // Body exists in both sheets, so the link moves to the target's own style; Quote exists only in
  // the source and has to be copied over.
  TStyleObj* ownBody = to.AddCopy("Body", to.BaseStyle());
  same.RebindBasedOn(to);
  EXPECT_EQ(same.GetBasedOn(), ownBody);

  TParaData copied;
  copied.SetBasedOn(quote);
  copied.RebindBasedOn(to);
  ASSERT_NE(copied.GetBasedOn(), nullptr);
  EXPECT_EQ(copied.GetBasedOn(), to.FindByName("Quote"));
  // The copy carries its indent along, so the value seen through the new link is unchanged.
  EXPECT_EQ(copied.GetLeftIndent(), 720);

  TParaData onBase;
  onBase.SetBasedOn(&from.BaseStyle());
  onBase.RebindBasedOn(to);
  EXPECT_EQ(onBase.GetBasedOn(), &to.BaseStyle());
}

}  // namespace
}  // namespace tavlin::test
