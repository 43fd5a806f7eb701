/*
 * Checks the conversion between twips and points, inches or logical units, the limits placed on a
 * value, and the link between a value and an edit box. Text or a number goes through conversion
 * and then the limit check; a failure shows a message and clears Valid, which the next Validate
 * reports once and sets again. With an edit box, typed text is only marked as edited and is parsed
 * when the value is next needed. Message boxes are caught by a scripted recorder, which the tests
 * empty as they go.
 */
#include "support/converter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "harness/seams.h"

namespace tavlin {
namespace {

// Every check takes the message boxes shown since the last one.
class ConverterTest : public ::testing::Test {
protected:
  // The one message shown, an error box with OK and no help.
  std::string TakeMessage() {
    // Taken by value, because the recorder that holds the original is destroyed below. The new
    // recorder starts empty, so the next check sees just the messages that follow.
    const TMessage message = Messages->Only();
    EXPECT_EQ(message.Kind, TMsgKind::Error);
    EXPECT_EQ(message.Buttons, mbOK);
    EXPECT_EQ(message.HelpContext, 0);
    Messages.reset();
    Messages.emplace();
    return message.Text;
  }
  bool NoMessages() const { return Messages->Messages().empty(); }

  // Filled at construction, so messages are caught from the start of a test; optional, so that
  // TakeMessage can replace it.
  std::optional<test::TScriptedMessages> Messages{std::in_place};
};

// An edit box whose change event fires on every text change, the user's or
// the program's, as a line edit's textChanged does.
class TFakeEdit : public TConverterEdit {
public:
  std::string GetText() const override { return Text; }
  void SetText(const std::string& text) override {
    // The text is stored before the owner is told, so an owner that reads the box from Changed
    // gets the new text.
    Text = text;
    if (Owner) Owner->Changed();
  }
  void SetFocus() override { ++Focused; }

  void Type(const std::string& text) { SetText(text); }

  // Stands for text left from the form design; the value object has to overwrite it when it is
  // attached.
  std::string Text = "designer text";
  // Null until the fixture sets it, so text written while the value object is being constructed
  // causes no call back into it.
  TParaDataObj* Owner = nullptr;
  int Focused = 0;
};

TEST_F(ConverterTest, Texts) {
  // Points are twips / 20 and inches twips / 1440: 240 gives 12.0 and 0.1667, shown as 0.17. For
  // 25 twips the value is exactly 1.25, a tie that goes to the even digit, hence 1.2.
  struct {
    int32_t Twips;
    const char* Points;
    const char* Inches;
  } const cases[] = {
      {240, "12.0 pts", "0.17\""},    {1440, "72.0 pts", "1.00\""}, {0, "0.0 pts", "0.00\""},
      {-720, "-36.0 pts", "-0.50\""}, {25, "1.2 pts", "0.02\""},
  };
  for (const auto& c : cases) {
    TConverterObj converter(c.Twips);
    EXPECT_EQ(converter.PointText(), c.Points) << c.Twips;
    EXPECT_EQ(converter.InchText(), c.Inches) << c.Twips;
  }
  TConverterObj precise(1234);
  precise.PointDecimals = 2;
  precise.InchDecimals = 3;
  EXPECT_EQ(precise.PointText(), "61.70 pts");
  EXPECT_EQ(precise.InchText(), "0.857\"");
}

TEST_F(ConverterTest, UnitConversions) {
  TConverterObj converter(1440);
  EXPECT_EQ(converter.GetLogical(), 254);
  EXPECT_DOUBLE_EQ(converter.GetPoints(), 72);
  EXPECT_DOUBLE_EQ(converter.GetInches(), 1);
  // SetPoints and SetInches multiply by 20 and 1440. A number too large for 32 bits is held at the
  // maximum and stays valid, unlike text of that size, which the parser refuses.
  struct {
    void (TConverterObj::*Set)(double);
    double In;
    int32_t Twips;
  } const cases[] = {
      {&TConverterObj::SetPoints, 12, 240},   {&TConverterObj::SetPoints, 12.5, 250},
      {&TConverterObj::SetPoints, -0.5, -10}, {&TConverterObj::SetInches, 0.5, 720},
      {&TConverterObj::SetInches, 1.1, 1584}, {&TConverterObj::SetPoints, 1e12, 2147483647},
  };
  for (const auto& c : cases) {
    (converter.*c.Set)(c.In);
    EXPECT_EQ(converter.Value, c.Twips) << c.In;
    EXPECT_TRUE(converter.Valid);
  }
  converter.SetLogical(254);
  EXPECT_EQ(converter.Value, 1440);
  // One logical unit is 1440 / 254 = 5.67 twips, rounded to 6.
  converter.SetLogical(1);
  EXPECT_EQ(converter.Value, 6);
  EXPECT_TRUE(NoMessages());
}

TEST_F(ConverterTest, Parsing) {
  // The unit is optional, blanks around the number are ignored, and a missing digit before or
  // after the point is accepted. An exponent works too: 1e1 is 10 points, so 200 twips.
  struct {
    bool Points;
    const char* Text;
    int32_t Value;
  } const cases[] = {
      {true, "12 pts", 240}, {true, "12pt", 240},      {true, "12", 240},
      {true, " 12.5 ", 250}, {false, "1.50\"", 2160},  {false, ".5", 720},
      {false, "2.", 2880},   {false, "-0.25in", -360}, {true, "1e1", 200},
  };
  for (const auto& c : cases) {
    // 7 is no expected result, so a parse that leaves the value alone can't pass.
    TConverterObj converter(7);
    if (c.Points)
      converter.ParsePoints(c.Text);
    else
      converter.ParseInches(c.Text);
    EXPECT_EQ(converter.Value, c.Value) << c.Text;
    EXPECT_TRUE(converter.Valid) << c.Text;
  }
  EXPECT_TRUE(NoMessages());
}

TEST_F(ConverterTest, UnparsableTextKeepsTheValue) {
  // Beyond 32 bits of twips counts as unparsable too.
  for (const char* text : {"abc", "pts", "", "1,5", "1.2.3 pts", "2000000000 pts"}) {
    TConverterObj converter(7);
    converter.ParsePoints(text);
    // The message repeats the text as entered, unit included, and an empty text leaves nothing
    // before " is not".
    EXPECT_EQ(TakeMessage(), std::string(text) + " is not a valid value");
    EXPECT_FALSE(converter.Valid) << text;
    EXPECT_EQ(converter.Value, 7) << text;
  }
}

TEST_F(ConverterTest, ValidateReportsAndSetsTheValueAgain) {
  TConverterObj converter(7);
  converter.ParseInches("x");
  TakeMessage();
  // The first call reports the failed parse and sets Valid again, so the second one succeeds with
  // the old value still in place.
  EXPECT_FALSE(converter.Validate());
  EXPECT_TRUE(converter.Valid);
  EXPECT_TRUE(converter.Validate());
  EXPECT_EQ(converter.Value, 7);
}

// One limit check. Because -1 stands for a missing limit, the table can't express negative limits.
struct TLimitCase {
  uint8_t Units;
  const char* Caption;
  int32_t Min, Max;  // -1: none
  int32_t Entered;
  int32_t Value;
  const char* Message;  // nullptr: none
};

TEST_F(ConverterTest, LimitsClampAndReport) {
  // Both limits are inclusive: 1440 with a maximum of 1440 passes. The limit is printed in the
  // converter's units, so 720 twips reads 0.50" in inches. Without a caption the message says
  // "Value" and has no blank after the sign; with one it has.
  const TLimitCase cases[] = {
      {TValidConverterObj::UnitInches, "", 720, -1, 360, 720, "Value must be >=0.50\""},
      {TValidConverterObj::UnitInches, "Left indent", 720, -1, 360, 720, "Left indent must be >= 0.50\""},
      {TValidConverterObj::UnitPoints, "", -1, 1440, 2000, 1440, "Value must be <=72.0 pts"},
      {TValidConverterObj::UnitPoints, "Vertical gap", 0, 1440, 2000, 1440, "Vertical gap must be <= 72.0 pts"},
      {TValidConverterObj::UnitPoints, "Vertical gap", 0, 1440, -20, 0, "Vertical gap must be >= 0.0 pts"},
      {TValidConverterObj::UnitInches, "", 0, 1440, 720, 720, nullptr},
      {TValidConverterObj::UnitInches, "", 0, 1440, 1440, 1440, nullptr},
      {TValidConverterObj::UnitInches, "", -1, -1, -99999, -99999, nullptr},
      // Inconsistent limits: the minimum wins and the maximum is not looked at.
      {TValidConverterObj::UnitInches, "", 1440, 720, 100, 1440, "Value must be >=1.00\""},
  };
  for (const TLimitCase& c : cases) {
    TValidConverterObj converter;
    converter.Units = c.Units;
    converter.Caption = c.Caption;
    // 0 is a real limit, so the test is for >= 0. A limit left out stays a null pointer and isn't
    // checked.
    if (c.Min >= 0) converter.MinValue = std::make_unique<TConverterObj>(c.Min);
    if (c.Max >= 0) converter.MaxValue = std::make_unique<TConverterObj>(c.Max);
    converter.SetValue(c.Entered);
    // A refused value is replaced by the limit it broke, so Value is usable even while Valid is
    // false.
    EXPECT_EQ(converter.Value, c.Value) << c.Entered;
    EXPECT_EQ(converter.Valid, c.Message == nullptr) << c.Entered;
    if (c.Message)
      EXPECT_EQ(TakeMessage(), c.Message);
    else
      EXPECT_TRUE(NoMessages()) << c.Entered;
  }
}

TEST_F(ConverterTest, TypedValueBelowTheMinimum) {
  TValidConverterObj converter;
  converter.MinValue = std::make_unique<TConverterObj>(720);
  converter.ParseInches("0.25");
  EXPECT_EQ(TakeMessage(), "Value must be >=0.50\"");
  EXPECT_EQ(converter.Value, 720);
  // Parsed text meets the same limits: 0.25" is 360 twips and becomes 720. Validate still reports
  // the refusal once, although the value is already within range.
  EXPECT_FALSE(converter.Validate());
  EXPECT_TRUE(converter.Validate());
}

TEST_F(ConverterTest, WithoutCheckRangeLimitsClampSilently) {
  TValidConverterObj converter;
  // The limit still applies with the flag off; what goes away is the message and the cleared
  // Valid.
  converter.CheckRange = false;
  converter.MaxValue = std::make_unique<TConverterObj>(100);
  converter.SetValue(500);
  EXPECT_EQ(converter.Value, 100);
  EXPECT_TRUE(converter.Valid);
  EXPECT_TRUE(NoMessages());
}

TEST_F(ConverterTest, LimitSourcesAreAskedOnEveryCheck) {
  TValidConverterObj converter;
  int32_t max = 1000;
  int asked = 0;
  // Captures by reference, so the later change of max reaches the converter without the source
  // being set again.
  converter.OnGetMax = [&] {
    ++asked;
    return max;
  };
  converter.OnGetMin = [] { return 10; };
  converter.SetValue(500);
  EXPECT_TRUE(converter.Valid);
  ASSERT_NE(converter.MinValue, nullptr);
  ASSERT_NE(converter.MaxValue, nullptr);
  // The number fetched is kept in a limit object, which the converter creates itself.
  EXPECT_EQ(converter.MaxValue->Value, 1000);
  max = 400;
  converter.SetValue(500);
  EXPECT_EQ(converter.Value, 400);
  EXPECT_EQ(TakeMessage(), "Value must be <=0.28\"");
  // Below the minimum the maximum is not fetched.
  converter.SetValue(5);
  // Two checks with 500 asked once each. The value 5 is already below the minimum of 10, so the
  // third check ends before the maximum is needed.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(TakeMessage(), "Value must be >=0.01\"");
}

class ParaDataTest : public ConverterTest {
protected:
  void SetUp() override {
    ConverterTest::SetUp();
    // Linked after both objects exist; from here on each text change reaches Data.Changed. The
    // limits below are 0 and 2880 twips, that is 0 to 2 inches.
    Edit.Owner = &Data;
    Data.MinValue = std::make_unique<TConverterObj>(0);
    Data.MaxValue = std::make_unique<TConverterObj>(2880);
    Data.Caption = "Left margin";
  }

  // Must stand before Data, which is constructed with its address and writes its first text into
  // it.
  TFakeEdit Edit;
  TParaDataObj Data{&Edit};
};

TEST_F(ParaDataTest, EditShowsTheValue) {
  EXPECT_EQ(Edit.Text, "0.00\"");
  Data.SetValue(1440);
  EXPECT_EQ(Edit.Text, "1.00\"");
  // SetValue writes to the box, which calls Changed just as typing does. The object must recognise
  // its own write, or its rounded text would later be parsed as user input.
  EXPECT_FALSE(Data.Edited);
  Data.Units = TValidConverterObj::UnitPoints;
  Data.SetPoints(12);
  EXPECT_EQ(Edit.Text, "12.0 pts");
  EXPECT_EQ(Data.GetValue(), 240);
}

TEST_F(ParaDataTest, BlankShowsNothing) {
  Data.SetBlank(true);
  EXPECT_EQ(Edit.Text, "");
  // While blank, the value changes but the box stays empty; the text appears when blank is turned
  // off.
  Data.SetValue(720);
  EXPECT_EQ(Edit.Text, "");
  EXPECT_EQ(Data.GetValue(), 720);
  Data.SetBlank(false);
  EXPECT_EQ(Edit.Text, "0.50\"");
}

TEST_F(ParaDataTest, TypedTextIsReadOnce) {
  Edit.Type("1.5");
  EXPECT_TRUE(Data.Edited);
  EXPECT_FALSE(Data.Blank);
  // GetValue parses the pending text, 1.5 x 1440 = 2160, writes it back in standard form and
  // clears Edited. Later reads then use the stored value.
  EXPECT_EQ(Data.GetValue(), 2160);
  EXPECT_EQ(Edit.Text, "1.50\"");
  EXPECT_FALSE(Data.Edited);
  EXPECT_DOUBLE_EQ(Data.GetInches(), 1.5);
  EXPECT_TRUE(NoMessages());
}

TEST_F(ParaDataTest, EmptiedEditIsBlankAndKeepsTheValue) {
  Data.SetValue(720);
  // An emptied box means blank and isn't handed to the parser, which would refuse an empty text
  // with a message.
  Edit.Type("");
  EXPECT_TRUE(Data.Blank);
  EXPECT_EQ(Data.GetValue(), 720);
  EXPECT_TRUE(NoMessages());
}

TEST_F(ParaDataTest, RefusedTextFocusesTheEditAndValidateRestoresIt) {
  Data.SetValue(720);
  Edit.Type("abc");
  // Validate itself reads the pending text. On failure the focus goes to the box and the old value
  // is shown again, so a second call has nothing left to refuse.
  EXPECT_FALSE(Data.Validate());
  EXPECT_EQ(TakeMessage(), "abc is not a valid value");
  EXPECT_EQ(Edit.Focused, 1);
  EXPECT_EQ(Edit.Text, "0.50\"");
  EXPECT_EQ(Data.Value, 720);
  EXPECT_TRUE(Data.Validate());
}

TEST_F(ParaDataTest, TypedTextBeyondTheLimit) {
  // 3 inches are 4320 twips, above the maximum of 2880, so both value and text become 2 inches.
  Edit.Type("3");
  EXPECT_FALSE(Data.Validate());
  EXPECT_EQ(TakeMessage(), "Left margin must be <= 2.00\"");
  EXPECT_EQ(Edit.Text, "2.00\"");
  EXPECT_EQ(Data.Value, 2880);
  EXPECT_TRUE(Data.Validate());
}

TEST_F(ParaDataTest, SpinStepsStopAtTheLimitsSilently) {
  Data.SetValue(2736);
  // In inches a step is 0.1", or 144 twips: 2736 + 144 is just 2880, and the next step would pass
  // the limit and stops there. Going down, 100 - 144 is held at 0.
  Data.Increment();
  EXPECT_EQ(Data.Value, 2880);
  Data.Increment();
  EXPECT_EQ(Data.Value, 2880);
  // Steps show no message at a limit, yet the flag must still be on afterwards, or later typed
  // values would be clamped silently.
  EXPECT_TRUE(Data.CheckRange);
  EXPECT_TRUE(Data.Valid);
  Data.SetValue(100);
  Data.Decrement();
  EXPECT_EQ(Data.Value, 0);
  EXPECT_TRUE(NoMessages());

  Data.Units = TValidConverterObj::UnitPoints;
  Data.SetPoints(10);
  // In points a step is one point, or 20 twips: 10 goes up to 11, then down twice to 9, which is
  // 180.
  Data.Increment();
  EXPECT_EQ(Edit.Text, "11.0 pts");
  Data.Decrement();
  Data.Decrement();
  EXPECT_EQ(Data.Value, 180);
}

TEST_F(ParaDataTest, SpinStartsFromTheTypedValue) {
  Edit.Type("1");
  // The pending text is read before the step is added: 1440 + 144 = 1584. Stepping from the stored
  // 0 would lose what was typed.
  Data.Increment();
  EXPECT_EQ(Data.Value, 1584);
  EXPECT_EQ(Edit.Text, "1.10\"");
}

TEST_F(ConverterTest, ParaDataWithoutAnEdit) {
  TParaDataObj data(nullptr);
  // With no box there is no text to read, so the call must not touch the null pointer or disturb
  // the value.
  data.Changed();
  EXPECT_EQ(data.GetValue(), 0);
  data.SetValue(1440);
  data.SetBlank(true);
  EXPECT_EQ(data.GetValue(), 1440);
}

}  // namespace
}  // namespace tavlin
