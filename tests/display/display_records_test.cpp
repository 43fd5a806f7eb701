// The stored bytes of every record of this layer, written out: any change to
// a record's layout shows here. Each object is built in code with a distinct
// value in every stored field.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "display/char_disp_obj.h"
#include "display/display_run.h"
#include "display/math_disp_obj.h"
#include "display/math_name_list.h"
#include "display/member.h"
#include "display/sym_obj.h"
#include "harness/gui_app.h"
#include "harness/stream_bytes.h"
#include "persist/stream_ids.h"
#include "styles/style_list.h"

namespace tavlin {
namespace {

using namespace test;

class DisplayRecordsTest : public TGuiTest {
protected:
  std::unique_ptr<TObjectStream> Reader(test::TBytes bytes) { return test::Reader(std::move(bytes), 1067, &Sheet); }

  // The fixed styles have fixed numbers: _Base 30000, _Control 30001.
  TStyleObj* Base() { return &Sheet.BaseStyle(); }
  TStyleObj* Control() { return &Sheet.ControlStyle(); }

  TDisplayRun Run;
  TStyleList Sheet;
};

// The display record of a box at (-2, 300), anchor 4, laid out, 50 by 20.
TBytes BoxRecord(uint8_t layoutValid) {
  return Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x2C, 0x01, 0, 0, 4, layoutValid, 0x32, 0, 0x14, 0});
}

void SetBox(TDisplayObj& obj) {
  obj.X = -2;
  obj.Y = 300;
  obj.Anchor = TAnchor::Centre;
  obj.LayoutValid = 1;
  obj.Width = 50;
  obj.Height = 20;
}

// A math part: the box record with style _Base and italic, then baseline
// offset 8, own anchor 9, parent anchor 10, placed, scale 0.75 as 750,
// offsets 6 and -3, width percent 80.
TBytes MathPartRecord(uint8_t layoutValid) {
  return Concat(
      {BoxRecord(layoutValid), Bytes({0x30, 0x75, 2, 8, 0, 9, 10, 1, 0xEE, 0x02, 0, 0, 6, 0, 0xFD, 0xFF, 80})});
}

void SetMathPart(TMathDispObj& part) {
  SetBox(part);
  part.FontFlags = ffItalic;
  part.BaselineOffset = 8;
  part.OwnAnchor = TAnchor::BaselineLeft;
  part.ParentAnchor = TAnchor::BaselineRight;
  part.Placed = 1;
  part.Scale = 0.75;
  part.OffsetX = 6;
  part.OffsetY = -3;
  part.WidthPercent = 80;
}

// A notation part's own fields: reference extents 40 and 12, proportional
// stretching, one vertical link.
const TBytes SymFields = Bytes({40, 0, 12, 0, 0, 0x4C, 0x04, 1, 0, 0xAC, 0x06, 1});

void SetSymFields(TSymObj& part, TMathDispObj* target) {
  part.MinWidth = 40;
  part.MinHeight = 12;
  part.StretchMode = TSymObj::StretchProportional;
  part.Links.Add(std::make_unique<TSymScaleObj>(target, TSymScaleObj::Vertical));
}

TEST_F(DisplayRecordsTest, EveryRecordOfTheLayerHasItsBytes) {
  TMathDispObj target;
  struct TRow {
    uint16_t ID;
    std::function<std::unique_ptr<TStreamObject>()> Make;
    TBytes Record;  // after the stream ID
  };
  const TRow rows[] = {
      {StreamID::CharDispObj,
       [&] {
         auto obj = std::make_unique<TCharDispObj>(Control());
         SetBox(*obj);
         obj->FontFlags = ffBold | ffUnderline;
         obj->Placed = 1;  // not stored
         return obj;
       },
       Concat({BoxRecord(1), Bytes({0x31, 0x75, 5})})},
      {StreamID::MathDispObj,
       [&] {
         auto part = std::make_unique<TMathDispObj>(Base());
         SetMathPart(*part);
         part->Parent = &target;  // not stored: its owner stores the index
         return part;
       },
       MathPartRecord(1)},
      {StreamID::SymScaleObj, [&] { return std::make_unique<TSymScaleObj>(&target, TSymScaleObj::Vertical); },
       Bytes({1})},
      {StreamID::Member, [&] { return std::make_unique<TMember>(NameList->GetID("Sum")); },
       Bytes({3, 0, 'S', 'u', 'm', 0})},
      {StreamID::MathNameObj,
       [&] {
         auto name = std::make_unique<TMathNameObj>("Limit", 60);
         name->FileID = 7;  // not stored
         return name;
       },
       Bytes({5, 0, 'L', 'i', 'm', 'i', 't', 0, 60, 0})},
      {StreamID::MathNameList,
       [&] {
         auto list = std::make_unique<TMathNameList>();
         list->GetID("b");
         list->GetID("a");
         return list;
       },
       // Two names sorted by text, each with its number, then the
       // duplicates mode 2 (refuse).
       Bytes({2, 0, 0xAF, 0x06, 1, 0, 'a', 0, 1, 0, 0xAF, 0x06, 1, 0, 'b', 0, 0, 0, 2})},
      {StreamID::SymObj,
       [&] {
         auto part = std::make_unique<TSymObj>();
         part->Style = Base();
         SetMathPart(*part);
         SetSymFields(*part, &target);
         return part;
       },
       Concat({MathPartRecord(1), SymFields})},
      {StreamID::SymStrObj,
       [&] {
         auto part = std::make_unique<TSymStrObj>(Base(), "\xD6x");  // a Windows-1252 byte and a letter
         SetMathPart(*part);
         SetSymFields(*part, &target);
         part->FollowsObject = 1;
         part->CurFontHeight = 99;  // layout results are not stored
         part->CurWidthPercent = 55;
         return part;
       },
       Concat({MathPartRecord(1), SymFields, Bytes({2, 0, 0xD6, 'x', 0, 1})})},
      {StreamID::SymLineObj,
       [&] {
         auto line = std::make_unique<TSymLineObj>(Base(), 3, 4);
         SetMathPart(*line);
         SetSymFields(*line, &target);
         line->X = -2;
         line->DX = -23;
         line->DY = 70000;
         line->PenWidth = 3;
         line->ScaleX = 1.5;  // not stored
         return line;
       },
       Concat({MathPartRecord(1), SymFields, Bytes({0xE9, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00, 3})})},
  };
  for (const TRow& row : rows) {
    const std::unique_ptr<TStreamObject> object = row.Make();
    const TBytes expected = Concat({Bytes({row.ID & 0xFF, row.ID >> 8}), row.Record});
    const TBytes stored = Written([&](TObjectStream& s) { s.Put(object.get()); });
    EXPECT_EQ(stored, expected) << row.ID;

    // Read back, the record stores the same bytes again, but for the
    // layout flag, which loading clears.
    auto loaded = Reader(expected)->Get();
    ASSERT_NE(loaded, nullptr) << row.ID;
    if (auto* obj = dynamic_cast<TDisplayObj*>(loaded.get())) obj->LayoutValid = 1;
    EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(loaded.get()); }), expected) << row.ID;
  }
}

TEST_F(DisplayRecordsTest, LoadingClearsWhatTheRecordsDoNotCarry) {
  const TBytes part = Concat({Bytes({0xBD, 0x06}), MathPartRecord(1), SymFields, Bytes({1, 0, 'x', 0, 0})});
  auto string = Reader(part)->Get<TSymStrObj>();
  ASSERT_NE(string, nullptr);
  EXPECT_EQ(string->LayoutValid, 0);
  EXPECT_EQ(string->State, TDisplayState::Normal);
  EXPECT_EQ(string->Parent, nullptr);
  EXPECT_EQ(string->Link(0)->Target, nullptr);
  EXPECT_EQ(string->Style, Base());
  EXPECT_DOUBLE_EQ(string->Scale, 0.75);
  EXPECT_EQ(string->OffsetY, -3);

  const TBytes line = Concat({Bytes({0xBE, 0x06}), MathPartRecord(1), SymFields, Bytes({1, 0, 0, 0, 2, 0, 0, 0, 2})});
  auto loaded = Reader(line)->Get<TSymLineObj>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->ScaleX, 1.0);
  EXPECT_EQ(loaded->ScaleY, 1.0);
  EXPECT_EQ(loaded->DX, 1);

  TMathNameObj name("Limit", 60);
  name.FileID = 7;
  auto back = Reader(Written([&](TObjectStream& s) { s.Put(&name); }))->Get<TMathNameObj>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->FileID, -1);
}

}  // namespace
}  // namespace tavlin
