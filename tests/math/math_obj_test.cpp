/*
 * Tests the equation object through its whole life: its record, copies, layout, painting,
 * selection, keys, rule variables and conversion to a node tree and back. Small trees are built
 * from Fraction, Negation, Call and Number and laid out on a surface with fixed metrics, so that
 * places can be worked out by hand; painting is read from the lines in Metrics.Log. Part counts
 * from 0 and GetParamSlot from 1, but in these trees a string or bar comes first, so slot n is
 * also part n. Parents, links and the baseline part must stay within one object, and several tests
 * damage just that.
 */
#include "math/math_obj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "display/format_cmd.h"
#include "display/paint_info.h"
#include "harness/death_tests.h"
#include "harness/seams.h"
#include "math_fixtures.h"
#include "text/break_obj.h"
#include "text/paragraph.h"

namespace tavlin {
namespace {

using namespace test;

constexpr int32_t Em = 42;  // the "Param" and "Symbols" styles: 12 points

class MathObjTest : public TFakeContentTest {
protected:
  // An object named name with a "name(" string and the given slots.
  std::unique_ptr<TMathObj> Call(std::string_view name, std::vector<std::unique_ptr<TMathObj>> params) const {
    auto call = std::make_unique<TMathObj>(name, Param());
    // The string is part 0, and each slot added after it is chained to the part before.
    call->AddPart(std::make_unique<TSymStrObj>(Symbols(), std::string(name) + "("));
    for (auto& param : params) call->AddPart(std::move(param));
    return call;
  }
  template <class... P>
  std::unique_ptr<TMathObj> Call(std::string_view name, P... params) const {
    // The slots are moved in one at a time: an initializer list would have to copy them, and a
    // unique_ptr cannot be copied.
    std::vector<std::unique_ptr<TMathObj>> list;
    (list.push_back(std::move(params)), ...);
    return Call(name, std::move(list));
  }
  std::vector<std::string> TextsPainted() const {
    std::vector<std::string> texts;
    // The search backwards from position 0 can match only at the start, so a line that merely
    // contains "Text " is not taken.
    for (const std::string& line : Metrics.Log)
      if (line.rfind("Text ", 0) == 0) texts.push_back(line);
    return texts;
  }
};

bool Contains(const std::vector<std::string>& lines, std::string_view part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST_F(MathObjTest, APlainObjectIsItalicAndStoresNoParts) {
  auto x = Var("x");
  EXPECT_EQ(x->FontFlags, ffItalic);
  EXPECT_FALSE(x->IsSelected());
  EXPECT_EQ(x->BaseScale, 1.0);
  EXPECT_EQ(x->PositionPending, 1);
  EXPECT_TRUE(x->IsPlain());
  EXPECT_EQ(x->NameID, ID("x"));
  const TBytes bytes = Written([&](TObjectStream& s) { s.Put(x.get()); });
  // The end of a plain object's record: the name with a two-byte length and a closing zero,
  // IsVariable 0, the base scale in thousandths (0x3E8 is 1000, a scale of 1), two zero bytes
  // where an object with parts has its collection, and -1 for no baseline part.
  const TBytes tail = Bytes({1, 0, 'x', 0, 0, 0xE8, 0x03, 0, 0, 0, 0, 0xFF, 0xFF});
  ASSERT_GT(bytes.size(), tail.size());
  EXPECT_EQ(TBytes(bytes.end() - tail.size(), bytes.end()), tail);
  // A record starts with its stream ID, low byte first.
  EXPECT_EQ(bytes[0] | bytes[1] << 8, StreamID::MathObj);
  EXPECT_TRUE(TMathObj::CreateChar('q', Param())->IsSelected());
}

TEST_F(MathObjTest, TheRecordOfAnObjectWithPartsIndexesParentsLinksAndBaseline) {
  // f( x: a string part that follows the slot's width, and the slot x,
  // chained to it; the string is the baseline part.
  TStyleObj* base = &Sheet->BaseStyle();
  auto f = std::make_unique<TMathObj>("f", base);
  auto open = std::make_unique<TSymStrObj>(base, "(");
  TSymStrObj* sign = open.get();
  f->AddPart(std::move(open));
  auto x = std::make_unique<TMathObj>("x", base);
  TMathObj* slot = x.get();
  f->AddPart(std::move(x));
  sign->ToggleLink(slot);

  // The math part record at the origin in _Base (30000) with font flags
  // and own and parent anchors, offset x and scale 1.
  auto part = [](uint8_t flags, uint8_t own, uint8_t parent, uint8_t dx) {
    // Words are stored low byte first: 0x30, 0x75 is 0x7530, the style number 30000, and 0xE8,
    // 0x03 is 1000 for a scale of 1. The dx given here fills only the low byte of the offset.
    return Bytes({0,     0, 0, 0,   0,      0, 0,    0,    0, 0, 0,  0, 0, 0, 0x30, 0x75,
                  flags, 0, 0, own, parent, 0, 0xE8, 0x03, 0, 0, dx, 0, 0, 0, 0});
  };
  // Parents and links are written as part indexes after the whole part list, not inside each
  // part's record. That lets a part refer to a later one: the string, part 0, is linked to the
  // slot, part 1, which is not yet read when the string is.
  const TBytes expected = Concat({
      Bytes({0xAD, 0x06}), part(ffItalic, 0, 0, 0),
      Bytes({1, 0, 'f', 0, 0, 0xE8, 0x03, 0, 0}),  // name, not a variable, base scale 1
      Bytes({0x4C, 0x04, 2, 0}),                   // the two parts
      Bytes({0xBD, 0x06}), part(0, 0, 0, 0),
      Bytes({0, 0, 0, 0, 1, 0x4C, 0x04, 1, 0, 0xAC, 0x06, 0, 1, 0, '(', 0, 0}),  // no extents yet, a horizontal link
      Bytes({0xAD, 0x06}), part(ffItalic, 9, 5, 6),  // baseline-left to the string's middle-right, 6 apart
      Bytes({1, 0, 'x', 0, 0, 0xE8, 0x03, 0, 0, 0, 0, 0xFF, 0xFF}),
      Bytes({0xFF, 0xFF, 1, 0}),  // the string: no parent, its link to part 1
      Bytes({0, 0}),              // the slot: its parent is part 0
      Bytes({0, 0}),              // the baseline part
  });
  const TBytes bytes = Written([&](TObjectStream& s) { s.Put(f.get()); });
  EXPECT_EQ(bytes, expected);

  // The bytes written by hand are read here, not those just stored, so a mistake made alike in
  // Store and Load would still show.
  auto loaded = Reader(expected)->GetRequired<TMathObj>();
  ASSERT_EQ(loaded->PartCount(), 2);
  EXPECT_EQ(loaded->Part(1)->Parent, loaded->Part(0));
  EXPECT_EQ(static_cast<TSymStrObj*>(loaded->Part(0))->Link(0)->Target, loaded->Part(1));
  EXPECT_EQ(loaded->BaselinePart, loaded->Part(0));
}

TEST_F(MathObjTest, CopiesAtEachDepth) {
  auto frac = Fraction(Negation(Var("x")), Var("y"));
  // The depth counts levels of parts: 0 keeps the name alone, 1 keeps the object's own parts but
  // empties its slots, and -1 has no limit.
  auto none = TMathObj::CopyFrom(*frac, 0);
  EXPECT_TRUE(none->IsPlain());
  EXPECT_EQ(none->Name, "Frac");
  auto notation = TMathObj::CopyFrom(*frac, 1);
  ASSERT_EQ(notation->PartCount(), frac->PartCount());
  EXPECT_EQ(notation->GetParamSlot(1)->Name, "Neg");
  EXPECT_TRUE(notation->GetParamSlot(1)->IsPlain()) << "depth 1: slots without parts";

  std::unique_ptr<TDisplayObj> clone = frac->CloneMe();
  auto& copy = static_cast<TMathObj&>(*clone);
  ASSERT_EQ(copy.PartCount(), frac->PartCount());
  for (int i = 0; i < copy.PartCount(); ++i) {
    EXPECT_NE(copy.Part(i), frac->Part(i)) << i;
    // Indexes are compared because the pointers have to differ: each part of the copy must hang
    // from the copy's own part in the same place. A parent pointing into the original would dangle
    // once that is gone.
    EXPECT_EQ(copy.IndexOfPart(copy.Part(i)->Parent), frac->IndexOfPart(frac->Part(i)->Parent)) << i;
    EXPECT_TRUE(!copy.Part(i)->Parent || copy.IndexOfPart(copy.Part(i)->Parent) >= 0) << i << ": points into the copy";
  }
  auto* bar = static_cast<TSymLineObj*>(copy.Part(0));
  ASSERT_EQ(bar->LinkCount(), 2);
  EXPECT_EQ(bar->Link(0)->Target, copy.Part(1));
  EXPECT_EQ(bar->Link(1)->Target, copy.Part(2));
  EXPECT_EQ(copy.BaselinePart, copy.Part(0));
  EXPECT_EQ(copy.GetParamSlot(1)->PartCount(), 2) << "depth -1 copies everything";
  EXPECT_TRUE(copy.IsEqualExpr(*frac));
  EXPECT_TRUE(copy.SameNotation(*frac));
}

TEST_F(MathObjTest, NewPartsAreChainedIntoARow) {
  TMathObj row("Row", Param());
  for (const char* text : {"a", "b", "c"}) row.AddPart(std::make_unique<TSymStrObj>(Symbols(), text));
  EXPECT_EQ(row.BaselinePart, row.Part(0));
  EXPECT_EQ(row.Part(0)->Parent, nullptr);
  // AddPart hangs a new part from the last one, its left middle 6 to the right of the other's
  // right middle. The first part has no parent and becomes the baseline part, so the whole row is
  // placed from it.
  for (int i = 1; i < 3; ++i) {
    const TMathDispObj* part = row.Part(i);
    EXPECT_EQ(part->Parent, row.Part(i - 1)) << i;
    EXPECT_EQ(part->ParentAnchor, TAnchor::MiddleRight);
    EXPECT_EQ(part->OwnAnchor, TAnchor::MiddleLeft);
    EXPECT_EQ(part->OffsetX, 6);
    EXPECT_EQ(part->OffsetY, 0);
  }
  row.AddPart(Var("x"));
  EXPECT_EQ(row.Part(3)->ParentAnchor, TAnchor::MiddleRight);
  EXPECT_EQ(row.Part(3)->OwnAnchor, TAnchor::BaselineLeft) << "a slot hangs from its baseline";
  row.SetPos(0, 0, TAnchor::TopLeft);
  row.Layout(Surface);
  EXPECT_EQ(row.Part(1)->GetX(TAnchor::MiddleLeft), row.Part(0)->GetX(TAnchor::MiddleRight) + 6);
  EXPECT_EQ(row.Part(2)->GetX(TAnchor::MiddleLeft), row.Part(1)->GetX(TAnchor::MiddleRight) + 6);
  // The row's width runs from the first part's left edge to the last one's right edge, gaps
  // included.
  EXPECT_EQ(row.Width, row.Part(3)->GetX(TAnchor::BottomRight) - row.Part(0)->GetX(TAnchor::TopLeft));
}

TEST_F(MathObjTest, ScaleIsTheHoldersTimesTheBaseScale) {
  auto neg = Negation(Var("x"));
  TMathObj* slot = neg->GetParamSlot(1);
  slot->SetBaseScale(0.5);
  EXPECT_DOUBLE_EQ(slot->Scale, 0.5);
  neg->Layout(Surface);
  EXPECT_EQ(slot->Width, FixedWidth("x", Em / 2));
  // A slot's scale is the holder's scale times the slot's own base scale: 2.0 * 0.5 = 1.0, so x is
  // measured at the full em again. The sign is no slot and takes the 2.0 as it is.
  neg->SetScale(2.0);
  EXPECT_DOUBLE_EQ(neg->Scale, 2.0);
  EXPECT_DOUBLE_EQ(slot->Scale, 1.0);
  EXPECT_DOUBLE_EQ(neg->Part(0)->Scale, 2.0);
  neg->Layout(Surface);
  EXPECT_EQ(slot->Width, FixedWidth("x", Em));
  EXPECT_EQ(neg->Part(0)->Width, FixedWidth("-", 2 * Em));
  // The new base takes effect at once and without a layout: 2.0 * 0.25 = 0.5.
  slot->SetBaseScale(0.25);
  EXPECT_DOUBLE_EQ(slot->Scale, 0.5) << "the holder still asks for 2";
  TDiagnostics diagnostics;
  // Zero is refused with one diagnostic, and the 0.25 set before stays in force.
  slot->SetBaseScale(0);
  EXPECT_DOUBLE_EQ(slot->BaseScale, 0.25);
  EXPECT_EQ(diagnostics.Seen().size(), 1u);
  auto copy = TMathObj::CopyFrom(*neg, -1);
  EXPECT_DOUBLE_EQ(copy->GetParamSlot(1)->Scale, 0.5);
}

TEST_F(MathObjTest, AStoredBaseScaleOfZeroIsTakenAsOne) {
  auto neg = Negation(Var("x"));
  neg->GetParamSlot(1)->BaseScale = 0;  // as a damaged file has it
  neg->GetParamSlot(1)->Scale = 0;
  const TBytes bytes = Written([&](TObjectStream& s) { s.Put(neg.get()); });
  TDiagnostics diagnostics;
  auto loaded = Reader(bytes)->GetRequired<TMathObj>();
  TMathObj* slot = loaded->GetParamSlot(1);
  EXPECT_DOUBLE_EQ(slot->BaseScale, 1.0);
  ASSERT_EQ(diagnostics.Seen().size(), 1u);
  EXPECT_EQ(diagnostics.Seen()[0], "TMathObj.Load - Base scale 0/1000 of x is not usable; 1 is taken");
  auto copy = TMathObj::CopyFrom(*loaded, -1);
  // With a base of 0 the slot would stay at scale 0 whatever its holder asked for. Scaling a copy
  // of the loaded object shows that the repaired 1 is what is stored and copied.
  copy->SetScale(1.0);
  EXPECT_DOUBLE_EQ(copy->GetParamSlot(1)->Scale, 1.0);
}

TEST_F(MathObjTest, AStoredPartWithAScaleOfItsOwnTakesTheObjectsScale) {
  auto neg = Negation(Var("x"));
  neg->SetScale(2.0);
  neg->Part(0)->Scale = 3.0;  // as a damaged file has it
  neg->GetParamSlot(1)->Scale = 0.5;
  const TBytes bytes = Written([&](TObjectStream& s) { s.Put(neg.get()); });
  auto loaded = Reader(bytes)->GetRequired<TMathObj>();
  // The object's own scale is taken from the record and its parts are scaled anew from it: the
  // sign gets 2.0 in place of the stored 3.0, and the slot 2.0 times its base scale of 1 in place
  // of 0.5.
  EXPECT_DOUBLE_EQ(loaded->Scale, 2.0);
  EXPECT_DOUBLE_EQ(loaded->Part(0)->Scale, 2.0);
  EXPECT_DOUBLE_EQ(loaded->GetParamSlot(1)->Scale, 2.0);
  EXPECT_DOUBLE_EQ(loaded->GetParamSlot(1)->RequestedScale(), 2.0);
}

TEST_F(MathObjTest, LoadingCutsCyclesOfParentsAndOfLinks) {
  auto frac = Fraction(Var("x"), Var("y"));
  // A damaged file: the bar hangs from the numerator, which hangs from it;
  // "(" hangs from itself; "(" and ")" follow each other's extents.
  frac->Part(0)->Parent = frac->Part(1);
  frac->Part(3)->Parent = frac->Part(3);
  auto* open = static_cast<TSymStrObj*>(frac->Part(3));
  auto* close = static_cast<TSymStrObj*>(frac->Part(4));
  open->ToggleLink(close);
  close->ToggleLink(open);
  close->ToggleLink(close);
  const TBytes bytes = Written([&](TObjectStream& s) { s.Put(frac.get()); });

  TDiagnostics diagnostics;
  auto loaded = Reader(bytes)->GetRequired<TMathObj>();
  // The references are restored in part order, so the first of a cycle stands and the one that
  // closes it is cut. Part 0 may hang from part 1, then part 1 may not hang from part 0; part 3
  // may not hang from itself. The link from part 3 to part 4 stands, and both links of part 4, to
  // part 3 and to itself, are cut. That makes four messages.
  EXPECT_EQ(diagnostics.Seen().size(), 4u);
  EXPECT_TRUE(Contains(diagnostics.Seen(), "The parent of part 1 of Frac would close a cycle and is cut"));
  EXPECT_TRUE(Contains(diagnostics.Seen(), "The parent of part 3 of Frac would close a cycle and is cut"));
  EXPECT_TRUE(Contains(diagnostics.Seen(), "The link target of part 4 of Frac would close a cycle and is cut"));
  EXPECT_EQ(loaded->Part(0)->Parent, loaded->Part(1)) << "the first link of the cycle is kept";
  EXPECT_EQ(loaded->Part(1)->Parent, nullptr);
  EXPECT_EQ(loaded->Part(3)->Parent, nullptr);
  auto* loadedClose = static_cast<TSymStrObj*>(loaded->Part(4));
  // A cut link keeps its place in the list with a null target, so code that walks the links has to
  // expect one.
  ASSERT_EQ(loadedClose->LinkCount(), 2);
  EXPECT_EQ(loadedClose->Link(0)->Target, nullptr);
  EXPECT_EQ(loadedClose->Link(1)->Target, nullptr);
  EXPECT_EQ(static_cast<TSymStrObj*>(loaded->Part(3))->Link(0)->Target, loadedClose);
  for (int i = 0; i < loaded->PartCount(); ++i)
    EXPECT_TRUE(loaded->Part(i)->NotAncestorOf(loaded->Part(i)->Parent)) << i;
  loaded->Layout(Surface);
  EXPECT_TRUE(loaded->IsLayoutValid());
}

// A damaged part list: the collection of an equation's parts holds a record
// that is no display part. The equation is refused before it takes the item
// as one of its parts, so abandoning it never treats the item as a part.
TEST_F(MathObjTest, APartListHoldingSomethingElseIsAFileError) {
  // The node case stores a node named x, whose version is looked up in this list on reading.
  // Without the entry, that case could fail for a different reason than the part list.
  MathObjList->GetVersion(*Var("x"));
  TParagraphObj paragraph(0, Param(), "text", 0);
  THardPageBrkObj pageBreak(Param(), TBreakKind::HardPage, 0, 0);
  TCollection collection;
  TNodePtr node = TMathOnlyObj::Create(ID("x"));
  struct TCase {
    const char* Name;
    const TStreamObject* Item;
  };
  for (const TCase& c : {TCase{"paragraph", &paragraph}, TCase{"break", &pageBreak}, TCase{"collection", &collection},
                         TCase{"node", node.get()}}) {
    SCOPED_TRACE(c.Name);
    TMathObj base("f", Param());
    const TBytes bytes = Written([&](TObjectStream& s) {
      s.WriteWord(StreamID::MathObj);
      // The qualified call writes only the fields of the base class. The rest of the record is
      // written by hand below, because Store would not produce a part list with a wrong item in
      // it.
      base.TMathDispObj::Store(s);
      s.WritePChar("f");
      s.WriteByte(0);      // IsVariable
      s.WriteInt32(1000);  // BaseScale
      s.WriteWord(StreamID::Collection);
      s.WriteInt16(1);
      s.Put(c.Item);
      s.WriteInt16(-1);  // the part's parent
      s.WriteInt16(-1);  // BaselinePart
    });
    try {
      auto stream = Reader(bytes);
      // The reader's default here is the fixture's FileObjList, which is null, and the node case
      // needs a list to translate its version through.
      stream->Context.FileObjList = &*MathObjList;
      stream->Get();
      ADD_FAILURE() << "loaded";
    } catch (const ObjStrError& e) {
      // The message comes from the collection, which checks the type of its items while loading,
      // before the equation has any of them as a part.
      EXPECT_STREQ(e.what(), "TCollection.Load - Item is not TMathDispObj");
    }
  }
}

TEST_F(MathObjTest, IsEqualExprLooksOnlyAtTheSlotsOfItsOwnSide) {
  auto one = Call("a", Var("x"));
  auto two = Call("a", Var("x"), Var("y"));
  // The comparison walks the slots of the object it is called on: "one" finds its x in "two" and
  // is content, while "two" finds no partner for its y. Code that wants real equality has to ask
  // both ways round.
  EXPECT_TRUE(one->IsEqualExpr(*two));
  EXPECT_FALSE(two->IsEqualExpr(*one));
  EXPECT_FALSE(Call("a", Var("z"))->IsEqualExpr(*two));
  EXPECT_FALSE(Call("b", Var("x"))->IsEqualExpr(*two));
  EXPECT_TRUE(Number("2")->IsEqualExpr(*Number("2")));
  EXPECT_FALSE(Number("2")->IsEqualExpr(*Number("3")));
  EXPECT_TRUE(Number("2")->SameValue(*Number("2")));
  // The names agree, but the right side has no number display and so no value to compare.
  EXPECT_FALSE(Number("2")->SameValue(*Var("Num")));
  auto frac = Fraction(Var("x"), Call("a", Var("y")));
  // The expression searched for is a separate object. What comes back is the equal slot inside
  // frac itself, which the caller can change in place.
  EXPECT_EQ(frac->FindEqual(*Call("a", Var("y"))), frac->GetParamSlot(2));
  EXPECT_EQ(frac->FindEqual(*Var("q")), nullptr);
}

TEST_F(MathObjTest, BackspaceEndsInTheDefBoxPlaceholder) {
  // This has to be done first: the placeholder is built from the registered notation, and with
  // none registered the last letter cannot be deleted, as the next test shows.
  RegisterPlaceholder();
  auto neg = Negation(Var("xy"));
  TMathObj* slot = neg->GetParamSlot(1);
  slot->Select();
  EXPECT_TRUE(neg->KeyCommand(0, vkBack, slot));
  EXPECT_EQ(slot->Name, "x");
  EXPECT_TRUE(slot->IsSelected());
  EXPECT_TRUE(neg->KeyCommand(0, vkBack, slot));
  EXPECT_EQ(slot->NameID, NameList->DefBoxID);
  EXPECT_FALSE(slot->IsPlain());
  EXPECT_TRUE(slot->IsSelected());
  // The object stays the same and only its content changes, so pointers to the slot, such as the
  // one the key handler was given, remain valid.
  EXPECT_EQ(neg->GetParamSlot(1), slot) << "the slot is replaced in place";
  EXPECT_FALSE(neg->KeyCommand(0, vkBack, slot)) << "the placeholder stays";
  EXPECT_TRUE(slot->IsSelected());

  auto number = Number("12");
  EXPECT_TRUE(number->DeleteChar());
  EXPECT_EQ(static_cast<TFakeNumber*>(number->GetNumber())->Text, "1");
  // The digits go one by one: "12" becomes "1" and DeleteLast returns true; then "1" becomes
  // empty, DeleteLast returns false, and the whole number object turns into the placeholder.
  EXPECT_TRUE(number->DeleteChar());
  EXPECT_EQ(number->NameID, NameList->DefBoxID);
  EXPECT_FALSE(neg->DeleteChar()) << "an object with a slot is kept";
}

TEST_F(MathObjTest, WithoutAPlaceholderTheLastLetterStays) {
  TCountedBeeps beeps;
  auto x = Var("x");
  // There is no DefBox notation in this run to put in place of an empty name, so the key is
  // refused with a beep.
  EXPECT_FALSE(x->DeleteChar());
  EXPECT_EQ(x->Name, "x");
  EXPECT_EQ(beeps.Count(), 1);
}

TEST_F(MathObjTest, ArrowKeysMoveTheSelectionBetweenSlots) {
  auto frac = Fraction(Var("x"), Var("y"));
  TMathObj* x = frac->GetParamSlot(1);
  TMathObj* y = frac->GetParamSlot(2);
  struct TStep {
    uint8_t Shift;
    uint16_t Key;
    TMathObj* From;
    TMathObj* To;
    bool Used;
  };
  // Left and Right go round among the slots, Up selects the holder and Down its first slot. A key
  // that leads nowhere returns false and leaves the selection alone: with Shift held, Up at the
  // outermost object, Down in an object without slots.
  const TStep steps[] = {
      {0, vkRight, x, y, true},
      {0, vkRight, y, x, true},
      {0, vkLeft, x, y, true},
      {0, vkUp, y, frac.get(), true},
      {0, vkDown, frac.get(), x, true},
      {1 /* Shift */, vkRight, x, x, false},
      {0, vkUp, frac.get(), frac.get(), false},
      {0, vkDown, x, x, false},
  };
  for (const TStep& step : steps) {
    // Every step starts from a selection set by hand, so a wrong result in one does not carry over
    // into the next.
    frac->Deselect();
    step.From->Select();
    EXPECT_EQ(frac->KeyCommand(step.Shift, step.Key, step.From), step.Used) << step.Key;
    EXPECT_EQ(frac->FindInState(TDisplayState::Selected), step.To) << step.Key;
  }
}

TEST_F(MathObjTest, TypingGoesToTheNameOrTheNumber) {
  TCountedBeeps beeps;
  auto x = Var("x");
  EXPECT_TRUE(x->TypeChar('y'));
  EXPECT_EQ(x->Name, "xy");
  EXPECT_EQ(x->NameID, ID("xy"));
  auto longest = Var(std::string(TMathObj::MaxName, 'n'));
  EXPECT_FALSE(longest->TypeChar('n'));
  EXPECT_EQ(beeps.Count(), 1);

  auto number = Number("1");
  EXPECT_TRUE(number->TypeChar('2'));
  EXPECT_TRUE(number->TypeChar('.'));
  EXPECT_EQ(static_cast<TFakeNumber*>(number->GetNumber())->Text, "12.");
  // The text "12." already has the three characters that TFakeNumber::MaxText allows, so TypeDigit
  // returns false and the object beeps.
  EXPECT_FALSE(number->TypeChar('3')) << "the number refuses it";
  EXPECT_EQ(beeps.Count(), 2);
  // A letter is not meant for a number at all. That is refused without a beep, so the caller can
  // try the character elsewhere; only a full name or number beeps.
  EXPECT_FALSE(number->TypeChar('a'));
  EXPECT_FALSE(Negation(Var("x"))->TypeChar('z')) << "notation takes no characters";
  EXPECT_EQ(beeps.Count(), 2);
}

TEST_F(MathObjTest, RuleVariablesOfThePatternAreMarkedInTheReplacement) {
  // Else(Assert(Neg(x) => Frac(x, y)), Assert(Num1 => Neg(Num1)))
  auto first = Call("Assert", Negation(Var("x")), Fraction(Var("x"), Var("y")));
  auto second = Call("Assert", Var("Num1"), Negation(Var("Num1")));
  auto rule = Call("Else", std::move(first), std::move(second));
  // Each Assert is a rule by itself, with its pattern in slot 1 and its replacement in slot 2.
  // Plain names found in the pattern are marked there and wherever they occur in the replacement.
  rule->MarkRuleVariables();
  TMathObj* pattern = rule->GetParamSlot(1)->GetParamSlot(1);
  TMathObj* replacement = rule->GetParamSlot(1)->GetParamSlot(2);
  EXPECT_EQ(pattern->IsVariable, 0) << "an object with parts is no variable";
  EXPECT_EQ(pattern->GetParamSlot(1)->IsVariable, 1);
  EXPECT_EQ(replacement->GetParamSlot(1)->IsVariable, 1);
  EXPECT_EQ(replacement->GetParamSlot(2)->IsVariable, 0) << "y is not in the pattern";
  // In the second rule the pattern is the bare name Num1, so the whole pattern is the variable.
  // The path here leads through the second Assert and its Neg to the Num1 inside.
  EXPECT_EQ(rule->GetParamSlot(2)->GetParamSlot(2)->GetParamSlot(1)->IsVariable, 1);
  rule->ClearVariables();
  EXPECT_EQ(replacement->GetParamSlot(1)->IsVariable, 0);
  EXPECT_EQ(pattern->GetParamSlot(1)->IsVariable, 0);
}

TEST_F(MathObjTest, ReplaceContentKeepsTheSlotsPlacementAndScale) {
  auto neg = Negation(Var("x"));
  TMathObj* slot = neg->GetParamSlot(1);
  slot->SetBaseScale(0.5);
  neg->SetPos(100, 200, TAnchor::TopLeft);
  // The layout comes before the values are saved, since the slot gets its place and its baseline
  // from it.
  neg->Layout(Surface);
  const int32_t x = slot->X, y = slot->Y;
  const TAnchor anchor = slot->Anchor;
  const int16_t baseline = slot->BaselineOffset;
  auto content = Fraction(Var("p"), Var("q"));
  content->Layout(Surface);
  // If the two baselines were equal, the check further down could not tell whose the slot has
  // kept.
  ASSERT_NE(content->BaselineOffset, baseline);
  content->Select();
  // Name and parts come from the content, while place, anchor, parent and scale remain the slot's.
  // The slot object itself stays, so neg's part list and the pointers to it need no change.
  slot->ReplaceContent(std::move(content));
  EXPECT_EQ(slot->Name, "Frac");
  EXPECT_EQ(slot->PartCount(), 5);
  EXPECT_DOUBLE_EQ(slot->Scale, 0.5);
  // The scale goes on down into the new parts: the numerator has a base scale of 1 in a slot at
  // 0.5, so p is measured at half the em after the next layout.
  EXPECT_DOUBLE_EQ(slot->GetParamSlot(1)->Scale, 0.5);
  EXPECT_EQ(slot->X, x);
  EXPECT_EQ(slot->Y, y);
  EXPECT_EQ(slot->Anchor, anchor);
  EXPECT_TRUE(slot->IsSelected()) << "the slot takes the content's selection";
  EXPECT_EQ(slot->Parent, neg->Part(0));
  EXPECT_EQ(slot->BaselineOffset, baseline) << "the baseline is the slot's own until it is laid out";
  neg->Layout(Surface);
  EXPECT_EQ(slot->GetParamSlot(1)->Width, FixedWidth("p", Em / 2));
}

TEST_F(MathObjTest, SelectionIsOneObjectAndTravelsByLocation) {
  auto frac = Fraction(Var("x"), Negation(Var("y")));
  TMathObj* neg = frac->GetParamSlot(2);
  neg->GetParamSlot(1)->Select();
  EXPECT_TRUE(frac->HasSelectedPart());
  EXPECT_TRUE(frac->HasState(TDisplayState::Selected));
  // The location records the way down by index: 2 is the denominator, and y lies inside that.
  // SelectAt follows it from the top, so a selection can be restored after it was cleared.
  std::unique_ptr<THilightLoc> loc = frac->FindHighlight(TDisplayState::Selected);
  ASSERT_TRUE(loc);
  EXPECT_EQ(loc->Index, 2);
  frac->Deselect();
  EXPECT_FALSE(frac->HasState(TDisplayState::Selected));
  EXPECT_EQ(frac->SelectAt(loc.get()), neg->GetParamSlot(1));
  EXPECT_TRUE(neg->GetParamSlot(1)->IsSelected());

  // The copy stands alone: its parent is cleared, because that belongs to the original tree, and
  // it is not selected.
  std::unique_ptr<TDisplayObj> copy = frac->CopySelection(TDisplayState::Selected);
  ASSERT_TRUE(copy);
  EXPECT_EQ(static_cast<TMathObj&>(*copy).Name, "y");
  EXPECT_EQ(static_cast<TMathObj&>(*copy).Parent, nullptr);
  EXPECT_FALSE(copy->IsSelected());

  // The new content takes over the selection too, so a further command acts on what was just put
  // in.
  frac->ReplaceSelection(Var("z"));
  EXPECT_EQ(neg->GetParamSlot(1)->Name, "z");
  EXPECT_TRUE(neg->GetParamSlot(1)->IsSelected());

  frac->Select();
  EXPECT_FALSE(neg->HasState(TDisplayState::Selected)) << "selecting the holder deselects its parts";
  // Moves the selection from frac to its last slot and on down to the last object there, the y
  // replaced by z. A second call finds nothing further down and returns false.
  EXPECT_TRUE(frac->SelectLastLeaf());
  EXPECT_EQ(frac->FindInState(TDisplayState::Selected), neg->GetParamSlot(1));
  EXPECT_FALSE(frac->SelectLastLeaf());
}

TEST_F(MathObjTest, ABandInsideASlotSelectsTheSlot) {
  auto frac = Fraction(Var("x"), Var("y"));
  frac->SetPos(100, 100, TAnchor::TopLeft);
  frac->Layout(Surface);
  TMathObj* numerator = frac->GetParamSlot(1);
  const TLPoint inside{numerator->GetX(TAnchor::Centre), numerator->GetY(TAnchor::Centre)};
  EXPECT_TRUE(frac->TrackSelection(Surface, inside, {inside.X + 1, inside.Y + 1}, TSelKind{}));
  EXPECT_TRUE(numerator->IsSelected());
  EXPECT_FALSE(frac->IsSelected());
  TMathDispObj* open = frac->Part(3);
  const TLPoint inOpen{open->GetX(TAnchor::Centre), open->GetY(TAnchor::Centre)};
  // A bracket cannot be selected by itself here, so the hit goes to the object that holds it.
  // Selecting that also clears the numerator, since only one object of a tree is selected at a
  // time.
  EXPECT_TRUE(frac->TrackSelection(Surface, inOpen, inOpen, TSelKind{}));
  EXPECT_TRUE(frac->IsSelected()) << "a band in a string part selects the object";
  EXPECT_FALSE(numerator->IsSelected());
  // A band of the kind meant for text finds nothing in an equation, and it also clears the
  // selection left from before.
  EXPECT_FALSE(frac->TrackSelection(Surface, inside, inside, TSelKind::Text));
  EXPECT_FALSE(frac->HasState(TDisplayState::Selected));

  TMathDispObj* found = nullptr;
  // A hit works like the band: a slot is found as itself, and a notation part such as the bracket
  // gives its holder.
  EXPECT_TRUE(frac->HitTest(inside.X, inside.Y, found));
  EXPECT_EQ(found, numerator);
  EXPECT_TRUE(frac->HitTest(inOpen.X, inOpen.Y, found));
  EXPECT_EQ(found, frac.get());
  EXPECT_FALSE(frac->HitTest(0, 0, found));
}

TEST_F(MathObjTest, FormatsMoveFreeObjectsAndSetFontAttributes) {
  auto frac = Fraction(Var("x"), Var("y"));
  frac->SetPos(100, 100, TAnchor::TopLeft);
  frac->Layout(Surface);
  const int32_t offset = frac->GetParamSlot(1)->GetX(TAnchor::TopLeft) - frac->GetX(TAnchor::TopLeft);
  // The parts have places of their own, so a move has to shift them by the same 30 or the
  // numerator would drift away from the object.
  frac->ApplyFormat(TFormatCmdObj::Move(TFormatCommand::MoveRight, 30));
  EXPECT_EQ(frac->GetX(TAnchor::TopLeft), 130);
  EXPECT_EQ(frac->GetParamSlot(1)->GetX(TAnchor::TopLeft) - frac->GetX(TAnchor::TopLeft), offset)
      << "the parts move along";
  // From 130, a move of 500 to the left would end at -370; the object stops at 0 instead.
  frac->ApplyFormat(TFormatCmdObj::Move(TFormatCommand::MoveLeft, 500));
  EXPECT_EQ(frac->GetX(TAnchor::TopLeft), 0) << "not past the left edge";
  frac->ApplyFormat(TFormatCmdObj::FontAttribute(fkBold, true));
  bool bold, italic, strike, underline;
  EXPECT_TRUE(frac->GetFontFlags(bold, italic, strike, underline));
  EXPECT_TRUE(bold);
  EXPECT_TRUE(italic);
  EXPECT_EQ(frac->GetStyleCode(), 4);
  // Only a part with FollowsObject set, the closing bracket in Fraction, takes the object's font
  // flags.
  EXPECT_EQ(static_cast<TSymStrObj*>(frac->Part(3))->FontFlags, 0) << "the other bracket keeps its flags";
  TFormatCmdObj guarded = TFormatCmdObj::FontAttribute(fkUnderline, true);
  // The guard equals the style code the object now has, 4 for bold and italic, and with it the
  // underline is not applied.
  guarded.Guard = 4;
  frac->ApplyFormat(guarded);
  EXPECT_TRUE(frac->GetFontFlags(bold, italic, strike, underline));
  EXPECT_FALSE(underline);
  // Renaming goes by name number and reaches the objects in the slots, not just the object it is
  // called on.
  frac->Rename(ID("x"), ID("w"));
  EXPECT_EQ(frac->GetParamSlot(1)->Name, "w");
}

TEST_F(MathObjTest, TheDefinitionCheckWantsLinksAmongTheParts) {
  auto frac = Fraction(Var("x"), Var("y"));
  frac->Layout(Surface);
  EXPECT_TRUE(frac->IsValid());
  TMathObj outside("z", Param());
  // The target is not a part of frac, so a record could not store it as an index. That is why the
  // check wants links to stay among the parts.
  static_cast<TSymStrObj*>(frac->Part(3))->ToggleLink(&outside);
  // IsValid has a side effect: on failure it changes the selection to show the part at fault.
  EXPECT_FALSE(frac->IsValid());
  EXPECT_TRUE(frac->Part(3)->IsSelected()) << "the part at fault is shown";
  EXPECT_TRUE(TMathObj("", Param()).IsValid()) << "an unnamed object";
}

TEST_F(MathObjTest, TheObjectEditorSeesConnectionsHandlesAndTheBaseline) {
  auto frac = Fraction(Var("x"), Var("y"));
  frac->SetPos(100, 100, TAnchor::TopLeft);
  frac->Layout(Surface);
  auto count = [&](std::string_view prefix) {
    return std::count_if(Metrics.Log.begin(), Metrics.Log.end(),
                         [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
  };
  frac->ShowConnections(Surface);
  EXPECT_EQ(count("Fill"), 5 * 9) << "nine anchor squares per part";
  EXPECT_EQ(count("Line"), 5 * 4) << "a frame per part";
  // The count runs over the whole log, so it is emptied before each kind of drawing.
  Metrics.Log.clear();
  frac->Part(3)->Select();
  frac->ShowHandles(Surface);
  // Each of the five parts shows its own anchor point, but only four have a parent to show one at,
  // as the bar hangs from nothing. The same four give the joins; the other eight lines are two
  // frames of four sides round the selected part's squares.
  EXPECT_EQ(count("Fill"), 5 + 4) << "own points and parents' points";
  EXPECT_EQ(count("Line"), 4 + 2 * 4) << "joins, and frames round the selected part's squares";
  Metrics.Log.clear();
  frac->ShowBaseline(Surface);
  EXPECT_EQ(count("Line"), 4 + 1);
  EXPECT_TRUE(Contains(Metrics.Log, "#00ffff"));

  TMathDispObj* open = frac->Part(3);
  EXPECT_EQ(frac->PartAt(open->GetX(TAnchor::Centre), open->GetY(TAnchor::Centre)), open);
  TMathObj* slot = frac->GetParamSlot(1);
  EXPECT_EQ(frac->PartAt(slot->GetX(TAnchor::Centre), slot->GetY(TAnchor::Centre)), nullptr)
      << "slots are no notation parts";
  TMathDispObj* part = nullptr;
  TAnchor anchor = TAnchor::TopLeft;
  // The point lies 3 to the right of the corner and 4 above it, so 5 away and near enough; the
  // point 40 to the left in the last check is too far. The part and the anchor come back through
  // the two references.
  EXPECT_TRUE(frac->NearestAnchor(open->GetX(TAnchor::TopRight) + 3, open->GetY(TAnchor::TopRight) - 4, part, anchor));
  EXPECT_EQ(part, open);
  EXPECT_EQ(anchor, TAnchor::TopRight);
  EXPECT_FALSE(frac->NearestAnchor(open->GetX(TAnchor::TopLeft) - 40, open->GetY(TAnchor::TopLeft), part, anchor));
}

// A rule label: it knows its owner.
class TFakeMarker : public TMathDispObj, public TRuleMarkerPart {
public:
  explicit TFakeMarker(TMathObj* owner) : Owner(owner) {}

  // A label must know the object it belongs to, which a bare clone cannot. An object that is
  // copied uses CopyFor, which names the new owner.
  std::unique_ptr<TDisplayObj> CloneMe() const override { return nullptr; }
  int32_t Layout(TDC& dc) override {
    Width = 30;
    Height = 10;
    LayoutValid = 1;
    Placed = 1;
    return 0;
  }
  std::unique_ptr<TMathDispObj> CopyFor(TMathObj& owner) const override {
    return std::make_unique<TFakeMarker>(&owner);
  }
  void SetOwner(TMathObj& owner) override { Owner = &owner; }
  void Unlink() override { Owner = nullptr; }

  TMathObj* Owner;
};

TFakeMarker* MarkerOf(const TMathObj& obj) {
  // The cast gives null when the object has no label.
  return dynamic_cast<TFakeMarker*>(obj.FindRuleMarker());
}

TEST_F(MathObjTest, ARuleLabelMarksVariablesAndTravelsWithItsObject) {
  auto rule = Call("Assert", Negation(Var("x")), Call("f", Var("x")));
  TMathObj* replacement = rule->GetParamSlot(2);
  // Attaching with true marks the rule's variables at once, so the x in the replacement is one
  // without a call of MarkRuleVariables.
  rule->AttachRule(std::make_unique<TFakeMarker>(rule.get()), true);
  ASSERT_NE(MarkerOf(*rule), nullptr);
  EXPECT_EQ(replacement->GetParamSlot(1)->IsVariable, 1);
  rule->SetPos(100, 100, TAnchor::TopLeft);
  rule->Layout(Surface);
  TFakeMarker* marker = MarkerOf(*rule);
  EXPECT_EQ(marker->GetY(TAnchor::MiddleLeft), rule->GetY(TAnchor::Centre)) << "aligned on the middle";
  EXPECT_LT(marker->GetX(TAnchor::TopLeft), rule->GetX(TAnchor::TopLeft) + rule->Width)
      << "the label does not widen the object";
  EXPECT_EQ(rule->Width, rule->Part(2)->GetX(TAnchor::BottomRight) - rule->Part(0)->GetX(TAnchor::TopLeft));

  std::unique_ptr<TDisplayObj> clone = rule->CloneMe();
  auto& copy = static_cast<TMathObj&>(*clone);
  ASSERT_NE(MarkerOf(copy), nullptr);
  // A label still pointing at the first rule would act on the wrong object, and would dangle once
  // that rule is gone.
  EXPECT_EQ(MarkerOf(copy)->Owner, &copy);
  EXPECT_EQ(copy.PartCount(), rule->PartCount());

  // Replacing the whole rule keeps a label, now the rule's own.
  rule->ReplaceTarget(rule.get(), Call("Assert", Var("y"), Call("g", Var("y"))));
  ASSERT_NE(MarkerOf(*rule), nullptr);
  EXPECT_EQ(MarkerOf(*rule)->Owner, rule.get());
  EXPECT_EQ(rule->GetParamSlot(1)->Name, "y");

  // Inside the rule, new content takes the rule's variables.
  rule->MarkRuleVariables();
  TMathObj* inner = rule->GetParamSlot(2)->GetParamSlot(1);
  // The rule now reads y => g(y), and h(y, z) goes in for the y inside g. Its y occurs in the
  // pattern and is marked; z does not and stays an ordinary name. The object that inner points to
  // stays in place with the new content.
  rule->ReplaceTarget(inner, Call("h", Var("y"), Var("z")));
  EXPECT_EQ(inner->GetParamSlot(1)->IsVariable, 1);
  EXPECT_EQ(inner->GetParamSlot(2)->IsVariable, 0);

  rule->DetachRule();
  EXPECT_EQ(rule->FindRuleMarker(), nullptr);
  EXPECT_EQ(inner->GetParamSlot(1)->IsVariable, 0) << "outside a set nothing is a variable";
  auto plain = Var("p");
  plain->AttachRule(std::make_unique<TFakeMarker>(plain.get()), false);
  EXPECT_TRUE(plain->IsPlain()) << "a label is no notation";
}

TEST_F(MathObjTest, RedefiningKeepsTheContentsAndFillingCopiesIntoSlots) {
  auto frac = Fraction(Var("x"), Call("f", Var("y")));
  frac->Select();
  auto changed = Fraction(Var("p"), Var("q"));
  // Differs from the -4 that frac has, so the check below shows that the placement came from the
  // definition.
  changed->GetParamSlot(1)->OffsetY = -8;
  std::unique_ptr<TMathVerObj> definition = MathObjList->NewDefinition(*changed);
  // The placement of the parts comes from the definition and the contents from the object itself,
  // slot by slot. The placeholders that fill a definition's slots do not end up in the equation.
  frac->Redefine(*definition);
  EXPECT_EQ(frac->GetParamSlot(1)->OffsetY, -8);
  EXPECT_EQ(frac->GetParamSlot(1)->Name, "x");
  EXPECT_EQ(frac->GetParamSlot(2)->Name, "f");
  EXPECT_TRUE(frac->IsSelected());
  frac->Redefine(*MathObjList->NewDefinition(*Var("Other")));
  EXPECT_EQ(frac->GetParamSlot(1)->OffsetY, -8) << "another name is no definition of this object";

  frac->GetParamSlot(2)->SetStyle(Symbols());
  // The source is gone at the end of this line, so the slot has to hold a copy of it. Slot 1 keeps
  // its x, and slot 2 is filled.
  frac->FillParams(*Negation(Var("z")), 2);
  EXPECT_EQ(frac->GetParamSlot(1)->Name, "x");
  EXPECT_EQ(frac->GetParamSlot(2)->Name, "Neg");
  EXPECT_EQ(frac->GetParamSlot(2)->Style, Symbols()) << "the slot keeps its style";
}

// ---- An equation from end to end

class EquationTest : public MathObjTest {
protected:
  // (x / 12) with x a bold variable.
  std::unique_ptr<TMathObj> Equation() const {
    auto x = Var("x");
    x->SetFontFlag(fkBold, true);
    x->IsVariable = 1;
    return Fraction(std::move(x), Number("12"));
  }
};

TEST_F(EquationTest, ConvertsToANodeTreeAndBack) {
  auto equation = Equation();
  TNodePtr node = TMathOnlyObj::FromMathObj(*equation);
  EXPECT_EQ(node->NameID, ID("Frac"));
  EXPECT_EQ(node->Version, 0);
  EXPECT_EQ(node->StyleCode, StyleCodeOfFlags(ffItalic)) << "the flags the bracket follows";
  ASSERT_EQ(node->ParamCount(), 2);
  EXPECT_EQ(node->Left->StyleCode, 4) << "bold and italic";
  EXPECT_EQ(node->Left->IsVariable, 1);
  ASSERT_TRUE(node->Right->Value);
  EXPECT_EQ(static_cast<TFakeValue&>(node->Right->Value.Content()).Value, 12);
  // The contents are different, a over b, but the layout is the same, so the version that
  // FromMathObj registered is found again.
  EXPECT_EQ(MathObjList->GetVersion(*Fraction(Var("a"), Var("b"))), 0) << "registered once";

  node->Right->Selected = 1;
  std::unique_ptr<TMathObj> back = node->ToMathObj(true);
  // Both directions are asked, since one alone would miss slots that only the other side has.
  EXPECT_TRUE(back->IsEqualExpr(*equation));
  EXPECT_TRUE(equation->IsEqualExpr(*back));
  EXPECT_TRUE(back->SameNotation(*equation));
  EXPECT_EQ(back->GetParamSlot(1)->FontFlags, ffBold | ffItalic);
  EXPECT_EQ(back->GetParamSlot(1)->IsVariable, 1);
  EXPECT_TRUE(back->GetParamSlot(2)->IsSelected());
  // The argument decides whether the variable mark is carried over; with false the name comes back
  // as an ordinary one.
  EXPECT_EQ(node->ToMathObj(false)->GetParamSlot(1)->IsVariable, 0);
  TNodePtr again = TMathOnlyObj::FromMathObj(*back);
  EXPECT_TRUE(again->IsEqual(*node)) << "the round trip is stable";

  // A value on a notation without number display gets one.
  TNodePtr plain = TMathOnlyObj::FromMathObj(*Var("n"));
  // The name n has no number in its notation, so converting the node must add a display made by
  // the value itself, which shows 5.
  plain->Value = std::make_unique<TFakeValue>(5, 0);
  std::unique_ptr<TMathObj> shown = plain->ToMathObj(false);
  ASSERT_NE(shown->GetNumber(), nullptr);
  EXPECT_EQ(static_cast<TFakeNumber*>(shown->GetNumber())->Text, "5");

  // No definition of Frac has version 7. Converting throws rather than falling back on another
  // layout of the same name.
  TNodePtr unknown = TMathOnlyObj::Create(ID("Frac"), 7);
  EXPECT_THROW(unknown->ToMathObj(false), Exception);
}

TEST_F(EquationTest, LaysOutOnTheFixedMetricsSurface) {
  auto equation = Equation();
  equation->SetPos(100, 200, TAnchor::TopLeft);
  equation->Layout(Surface);
  const TMathDispObj* bar = equation->Part(0);
  const TMathObj* top = equation->GetParamSlot(1);
  const TMathObj* bottom = equation->GetParamSlot(2);
  const TMathDispObj* open = equation->Part(3);
  const TMathDispObj* close = equation->Part(4);
  EXPECT_EQ(top->Width, FixedWidth("x", Em)) << Where(*top);
  // At an em of 42 the height is 42 * 1.2 = 50.4, rounded to 50.
  EXPECT_EQ(top->Height, FixedHeight(Em));
  EXPECT_EQ(bottom->Width, FixedWidth("12", Em)) << Where(*bottom);
  EXPECT_EQ(bar->Width, 40) << "the bar grows only beyond the width its links were set at";
  EXPECT_EQ(top->GetY(TAnchor::BottomCentre), bar->GetY(TAnchor::TopCentre) - 4);
  EXPECT_EQ(top->GetX(TAnchor::BottomCentre), bar->GetX(TAnchor::TopCentre));
  EXPECT_EQ(bottom->GetY(TAnchor::TopCentre), bar->GetY(TAnchor::BottomCentre) + 4);
  EXPECT_EQ(open->GetX(TAnchor::MiddleRight), bar->GetX(TAnchor::MiddleLeft) - 6);
  EXPECT_EQ(close->GetX(TAnchor::MiddleLeft), bar->GetX(TAnchor::MiddleRight) + 6);
  EXPECT_EQ(equation->GetX(TAnchor::TopLeft), 100);
  EXPECT_EQ(equation->GetY(TAnchor::TopLeft), 200);
  EXPECT_EQ(equation->Width, close->GetX(TAnchor::BottomRight) - open->GetX(TAnchor::TopLeft));
  EXPECT_EQ(equation->Height, bottom->GetY(TAnchor::BottomRight) - top->GetY(TAnchor::TopLeft));
  // The bar is the baseline part, so the whole object stands on the bar's baseline and not on that
  // of its slots.
  EXPECT_EQ(equation->GetBaseline(), bar->GetBaseline());
  EXPECT_EQ(equation->GetY(TAnchor::BaselineLeft), bar->GetBaseline());
  EXPECT_TRUE(equation->IsPlaced());
  // Layout returns the change in height, which is 0 when nothing has become invalid since.
  EXPECT_EQ(equation->Layout(Surface), 0) << "nothing to do a second time";

  TPaintInfo info;
  equation->Paint(Surface, info);
  const std::vector<std::string> texts = TextsPainted();
  ASSERT_EQ(texts.size(), 4u);
  const std::string replaceColour = "#000080";
  for (const std::string& line : texts) {
    const bool variable = line.find("\"x\"") != std::string::npos;
    // Equality checks both sides: x must be painted in this colour, and the number and the
    // brackets must not be.
    EXPECT_EQ(line.find(replaceColour) != std::string::npos, variable)
        << line << ": the variable in the replace colour";
  }
  EXPECT_TRUE(Contains(texts, "\"12\""));
  EXPECT_TRUE(Contains(texts, "\"(\"") && Contains(texts, "\")\""));
  EXPECT_TRUE(Contains(Metrics.Log, "Line ")) << "the bar";
}

TEST_F(EquationTest, SurvivesStoringByteForByte) {
  auto equation = Equation();
  equation->SetPos(100, 200, TAnchor::TopLeft);
  equation->Layout(Surface);
  const TBytes bytes = Written([&](TObjectStream& s) { s.Put(equation.get()); });
  auto loaded = Reader(bytes)->GetRequired<TMathObj>();
  EXPECT_TRUE(loaded->IsEqualExpr(*equation));
  EXPECT_TRUE(loaded->SameNotation(*equation));
  EXPECT_EQ(loaded->GetParamSlot(1)->IsVariable, 1);
  EXPECT_EQ(loaded->GetParamSlot(1)->FontFlags, ffBold | ffItalic);
  auto* bar = static_cast<TSymLineObj*>(loaded->Part(0));
  EXPECT_EQ(bar->Link(1)->Target, loaded->GetParamSlot(2));
  // Laying out the loaded object must come to the values already stored, or a file would change
  // each time it is opened and saved.
  loaded->Layout(Surface);
  EXPECT_EQ(loaded->GetX(TAnchor::TopLeft), 100);
  EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(loaded.get()); }), bytes) << "laid out again, the same record";
}

TEST_F(EquationTest, OldFilesGiveNotationsNoFontFlags) {
  auto equation = Equation();
  const TBytes bytes = Written([&](TObjectStream& s) { s.Put(equation.get()); });
  // The bytes are the same both times and only the version given to the reader differs. At 1055
  // the flags in the record are dropped, and at 1056 they are used.
  EXPECT_EQ(Reader(bytes, 1055)->GetRequired<TMathObj>()->FontFlags, 0);
  EXPECT_EQ(Reader(bytes, 1056)->GetRequired<TMathObj>()->FontFlags, ffItalic);
}

TEST_F(EquationTest, TreesAsDeepAsAFileHoldsAreSafeAndDeeperOnesAreRefused) {
  // -(-(...-(x)...)): each level nests two objects in a file.
  constexpr int Deep = MaxExprDepth - 2;
  auto tree = Var("x");
  // Together with the x inside, this makes MaxExprDepth - 1 levels, which every walk over the tree
  // has to manage: layout, painting, cloning, comparing, converting and storing.
  for (int i = 0; i < Deep; ++i) tree = Negation(std::move(tree));
  tree->Layout(Surface);
  TPaintInfo info;
  tree->Paint(Surface, info);
  std::unique_ptr<TDisplayObj> clone = tree->CloneMe();
  EXPECT_TRUE(static_cast<TMathObj&>(*clone).IsEqualExpr(*tree));
  TNodePtr node = TMathOnlyObj::FromMathObj(*tree);
  std::unique_ptr<TMathObj> back = node->ToMathObj(true);
  EXPECT_TRUE(back->IsEqualExpr(*tree));
  const TBytes bytes = Written([&](TObjectStream& s) { s.Put(tree.get()); });
  EXPECT_TRUE(Reader(bytes)->GetRequired<TMathObj>()->IsEqualExpr(*tree));

  // Three more levels bring the node tree to MaxExprDepth + 2. They use the name and version of
  // the existing notation, so the depth is the only reason left for a refusal.
  for (int i = 0; i < 3; ++i) {
    TNodePtr top = TMathOnlyObj::Create(node->NameID, node->Version);
    top->AddParam(std::move(node));
    node = std::move(top);
  }
  EXPECT_THROW(node->ToMathObj(true), Exception);
}

// ---- What always holds, broken on purpose

TEST_F(MathObjTest, DeathOfABaselinePartFromAnotherObject) {
  auto neg = Negation(Var("x"));
  auto other = Negation(Var("y"));
  // The setter accepts a foreign part; the rule is checked when the object is next laid out.
  neg->SetBaselinePart(other->Part(0));
  EXPECT_INVARIANT_BROKEN(neg->Layout(Surface),
                          "TMathObj: invariant broken: BaselinePart is a part of the same object");
}

TEST_F(MathObjTest, DeathOfASelectedPartOfASelectedObject) {
  auto neg = Negation(Var("x"));
  neg->Select();
  // Writing State directly goes round Select, which deselects the parts of the object it selects.
  neg->GetParamSlot(1)->State = TDisplayState::Selected;
  EXPECT_INVARIANT_BROKEN(neg->SetScale(1.0), "a selected object's parts are not selected");
}

}  // namespace
}  // namespace tavlin
