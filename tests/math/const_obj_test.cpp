/*
 * Checks the number display TMathConstObj and the value TMathOnlyConstObj that it hands on, from
 * single keys up to stored bytes. Keys and Backspace change the display's text, number, format and
 * decimals together; a layout then rewrites the text from the number, so many tests look at the
 * text both before and after one. MakeValue carries number and settings into a value, and
 * SetFromValue or CreateDisplay bring them back. The last part compares the records of both
 * classes byte by byte, including numbers outside the range of a double. The user's locale is
 * shared state that decides the decimal separator, so guards set it and put it back.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "display/math_name_list.h"
#include "display/sym_obj.h"
#include "math/math_const_obj.h"
#include "math/math_obj.h"
#include "math/math_only_const_obj.h"
#include "math/math_only_obj.h"
#include "math/math_run.h"
#include "math_fixtures.h"
#include "persist/stream_ids.h"
#include "styles/style_list.h"
#include "support/fixed_metrics.h"
#include "text/paragraph.h"

namespace tavlin {
namespace {

using namespace test;

constexpr double Inf = std::numeric_limits<double>::infinity();
// NaN is unequal to itself, so tests that expect it compare texts, bits or std::isnan instead of
// using EXPECT_EQ on the number.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// The user's locale for the life of the guard.
class TUserLocale {
public:
  // SetUserLocale hands back the setting it replaces, and the destructor puts that back. Guards
  // may therefore be nested, provided they end in reverse order, as local variables do.
  explicit TUserLocale(const QLocale& locale) : Previous(SetUserLocale(locale)) {}
  ~TUserLocale() { SetUserLocale(Previous); }
  // A copy would restore the earlier locale a second time, and the first time too soon, while the
  // other guard is still in use.
  TUserLocale(const TUserLocale&) = delete;
  TUserLocale& operator=(const TUserLocale&) = delete;

private:
  std::optional<QLocale> Previous;
};

// Its separator is a comma, so a text such as "12,5" tells whether the code follows the user's
// locale or a fixed point.
const QLocale German(QLocale::German, QLocale::Germany);

// The plain math fixture: the real number classes, no stand-ins.
class ConstObjTest : public TMathTest {
protected:
  // The display that typing keys makes: the first key creates it.
  std::unique_ptr<TMathConstObj> Typed(std::string_view keys, std::string* refused = nullptr) const {
    // The keys must not be empty, because the first one is passed to CreateTyped without a check.
    // That first key is never reported as refused; TypeDigit judges the later ones, and a refused
    // key does not stop those after it.
    auto display = TMathConstObj::CreateTyped(keys.front(), Param());
    for (std::size_t i = 1; i < keys.size(); ++i)
      if (!display->TypeDigit(keys[i]) && refused) *refused += keys[i];
    return display;
  }

  // Every test of the fixture starts with '.' as its separator, whatever the machine is set to. A
  // guard inside a test body ends before this member does, so the nesting stays in order.
  TUserLocale Locale{QLocale::c()};
};

// ---- The user's decimal separator

TEST_F(ConstObjTest, TheSeparatorIsTheUsersLocalesWhenItIsOneCharacter) {
  EXPECT_EQ(UserDecimalSeparator(), '.');
  {
    // The inner scope ends this guard early, so that the check after it sees the point come back.
    TUserLocale german(German);
    EXPECT_EQ(UserDecimalSeparator(), ',');
  }
  EXPECT_EQ(UserDecimalSeparator(), '.');
  // Arabic writes U+066B, which model text cannot hold.
  TUserLocale arabic(QLocale(QLocale::Arabic, QLocale::Egypt));
  // Checks the premise first: if this locale wrote a plain point, the fallback to '.' on the next
  // line would prove nothing.
  ASSERT_NE(QLocale(QLocale::Arabic, QLocale::Egypt).decimalPoint(), ".");
  EXPECT_EQ(UserDecimalSeparator(), '.');
}

// ---- Typing

struct TTypingRow {
  const char* Keys;
  const char* Refused;  // the keys refused, in order
  // The text as typed, before any layout, so leading zeros are still there.
  const char* Text;
  long double Value;
  // 0 is a whole number and 1 a decimal one. Typing a separator turns 0 into 1, even when no digit
  // follows it.
  uint8_t Format;
  uint8_t Decimals;
};

TEST_F(ConstObjTest, TypingBuildsTheNumberCharacterByCharacter) {
  // A separator as the first key gets a zero before it: "." becomes "0." with no decimals, and
  // ".25" becomes "0.25" with two. Decimals count the digits typed after the separator.
  const TTypingRow rows[] = {
      {"12.5", "", "12.5", 12.5, 1, 1},
      {".", "", "0.", 0, 1, 0},
      {".25", "", "0.25", 0.25, 1, 2},
      {"7", "", "7", 7, 0, 0},
      {"0012", "", "0012", 12, 0, 0},
      // A second separator makes the text unreadable: it is rewritten from
      // the unchanged value with the grown decimals.
      {"12.5.", "", "12.50", 12.5, 1, 2},
      // Only digits and the separator are numbers.
      {"12a-5", "a-", "125", 125, 0, 0},
      {"1.a", "a", "1.", 1, 1, 0},
      // 18 characters: "0", the separator and 16 decimals fit ...
      {"0.1234567890123456", "", "0.1234567890123456", 0.1234567890123456L, 1, 16},
      // ... a 17th decimal does not, nor a 19th character.
      {"0.12345678901234567", "7", "0.1234567890123456", 0.1234567890123456L, 1, 16},
      {"1234567890123456789", "9", "123456789012345678", 123456789012345678.0L, 0, 0},
      {"1234567890123456.78", "8", "1234567890123456.7", 1234567890123456.7L, 1, 1},
  };
  for (const TTypingRow& row : rows) {
    std::string refused;
    auto display = Typed(row.Keys, &refused);
    EXPECT_EQ(refused, row.Refused) << row.Keys;
    EXPECT_EQ(display->Text(), row.Text) << row.Keys;
    // The comparison is exact and in long double. A value that passed through a double on its way
    // would differ in rows such as 0.1234567890123456L.
    EXPECT_EQ(display->Value, row.Value) << row.Keys;
    EXPECT_EQ(display->Format, row.Format) << row.Keys;
    EXPECT_EQ(display->Decimals, row.Decimals) << row.Keys;
    // An accepted key changes the text, so the old measurements must not count as valid any more.
    EXPECT_FALSE(display->IsLayoutValid()) << row.Keys;
  }
}

TEST_F(ConstObjTest, TypingFollowsTheUsersSeparator) {
  TUserLocale german(German);
  std::string refused;
  // With a comma as separator the point is a refused key like a letter, and typing goes on after
  // it: "12.,5" gives "12,5".
  auto display = Typed("12.,5", &refused);
  EXPECT_EQ(refused, ".");
  EXPECT_EQ(display->Text(), "12,5");
  EXPECT_EQ(display->Value, 12.5);
  EXPECT_EQ(Typed(",")->Text(), "0,");
}

// Every number that can be typed is an extended real exactly or to more
// digits than it has, so a layout shows the digits that were typed.
TEST_F(ConstObjTest, TypedDigitsStayAfterLayout) {
  // Whole numbers of 18 digits lie below 2^63, so a long double with a 64-bit mantissa holds them
  // exactly. A double would already change the last digits of 12345678901234567.
  const struct {
    const char* Keys;
    const char* Shown;
    long double Value;
  } rows[] = {
      {"12345678901234567", "12345678901234567", 12345678901234567.0L},
      {"123456789012345678", "123456789012345678", 123456789012345678.0L},
      {"999999999999999999", "999999999999999999", 999999999999999999.0L},
      {"0.1234567890123457", "0.1234567890123457", 0.1234567890123457L},
      {"1234567890123456.7", "1234567890123456.7", 1234567890123456.7L},
      {"98765432.98765432", "98765432.98765432", 98765432.98765432L},
      {"0012", "12", 12},
  };
  for (const auto& row : rows) {
    auto display = Typed(row.Keys);
    // The layout writes the text anew from the value. That is why "0012" turns into "12", while
    // the other rows must come back digit for digit.
    display->Layout(Surface);
    EXPECT_EQ(display->Text(), row.Shown) << row.Keys;
    EXPECT_EQ(display->Value, row.Value) << row.Keys;
  }
}

TEST_F(ConstObjTest, NumbersThatCannotGrowRefuseEveryCharacter) {
  auto other = TMathConstObj::CreateValue(0, Param(), 5);
  other->Format = 2;  // a format this program does not make
  EXPECT_FALSE(other->TypeDigit('1'));
  EXPECT_FALSE(other->TypeDigit('.'));
  // The text of these values is a word, so there is no digit to add to. A refused key must leave
  // the word as it was.
  for (double word : {Inf, -Inf, NaN}) {
    auto display = TMathConstObj::CreateValue(1, Param(), word);
    const std::string text = display->Text();
    EXPECT_FALSE(display->TypeDigit('1')) << text;
    EXPECT_EQ(display->Text(), text);
  }
}

// ---- Backspace

struct TDeleteStep {
  const char* Text;
  // What DeleteLast returns: false means that nothing is left of the number. The remaining fields
  // are not compared for such a step and may keep their defaults.
  bool Remains;
  double Value = 0;
  uint8_t Format = 0;
  uint8_t Decimals = 0;
};

// The steps run on one and the same display, so each starts from the state that the step before it
// left. A chain that ends in a step with Remains false must empty the text there.
void ExpectChain(TMathConstObj& display, const std::vector<TDeleteStep>& steps, const std::string& start) {
  for (const TDeleteStep& step : steps) {
    EXPECT_EQ(display.DeleteLast(), step.Remains) << start << " to " << step.Text;
    EXPECT_EQ(display.Text(), step.Text) << start;
    if (!step.Remains) continue;
    EXPECT_EQ(display.Value, step.Value) << start << " at " << step.Text;
    EXPECT_EQ(display.Format, step.Format) << start << " at " << step.Text;
    EXPECT_EQ(display.Decimals, step.Decimals) << start << " at " << step.Text;
    EXPECT_FALSE(display.IsLayoutValid());
  }
}

TEST_F(ConstObjTest, BackspaceChainsDownToNothing) {
  auto typed = Typed("12.5");
  // Deleting '5' leaves "12.", still format 1 with no decimals. The next Backspace takes the
  // separator and makes the number whole, format 0, and after that the digits go one by one.
  ExpectChain(*typed, {{"12.", true, 12, 1, 0}, {"12", true, 12, 0, 0}, {"1", true, 1, 0, 0}, {"", false}}, "12.5");
  // The separator stays shown while the number is decimal.
  auto decimal = Typed("12.5");
  decimal->DeleteLast();
  EXPECT_EQ(decimal->FormatText(), "12.");
  auto point = Typed(".");
  // The single key "." made the text "0.", so two Backspaces are needed: one for the separator and
  // one for the zero that was put before it.
  ExpectChain(*point, {{"0", true, 0, 0, 0}, {"", false}}, "0.");
}

TEST_F(ConstObjTest, BackspaceNeverLeavesATextThatIsNoNumber) {
  // "-" of "-5" and "IN" of "INF" would be rewritten from the value at
  // once: they go with the character before them.
  auto negative = TMathConstObj::CreateValue(0, Param(), -5);
  ExpectChain(*negative, {{"", false}}, "-5");
  auto negativeDecimal = TMathConstObj::CreateValue(1, Param(), -2.5);
  ASSERT_EQ(negativeDecimal->Text(), "-2.500");
  // The padding zeros go first and leave the value at -2.5; deleting the '5' makes it -2. At "-2"
  // the sign goes together with the last digit, so "-" is never a text of its own.
  ExpectChain(*negativeDecimal,
              {{"-2.50", true, -2.5, 1, 2},
               {"-2.5", true, -2.5, 1, 1},
               {"-2.", true, -2, 1, 0},
               {"-2", true, -2, 0, 0},
               {"", false}},
              "-2.500");
  // A word goes with a single Backspace, however many letters it has.
  for (double word : {Inf, -Inf, NaN}) {
    auto display = TMathConstObj::CreateValue(0, Param(), word);
    ExpectChain(*display, {{"", false}}, display->Text());
  }
}

// A number shown in scientific notation has more digits than typing may
// give a number, so it takes none; Backspace takes the last of its digits
// in fixed notation. Neither ever touches the exponent as text.
TEST_F(ConstObjTest, TypingAndBackspaceWorkOnTheDigitsOfAScientificNumber) {
  // Backspace works on the number written out in full: 1E+25 loses its last zero and becomes
  // 1E+24. 1E+20 becomes 1E+19, which has 20 digits and is therefore shown in fixed notation
  // again. In the last row a decimal place goes first, so the value stays the same.
  const struct {
    long double Value;
    uint8_t Format;
    const char* Shown;
    long double AfterBackspace;
    const char* ShownAfter;  // after a layout
  } rows[] = {
      {1e25L, 0, "1E+25", 1e24L, "1E+24"},
      {-1.5e25L, 0, "-1.5E+25", -1.5e24L, "-1.5E+24"},
      {12345678901234567890123.0L, 0, "1.234567890123456789E+22", 1234567890123456789000.0L,
       "1.234567890123456789E+21"},
      {1e20L, 0, "1E+20", 1e19L, "10000000000000000000"},
      // A decimal number loses its decimals first, as a fixed one does.
      {1e25L, 1, "1E+25", 1e25L, "1E+25"},
  };
  for (const auto& row : rows) {
    auto display = TMathConstObj::CreateValue(row.Format, Param(), row.Value);
    display->Layout(Surface);
    ASSERT_EQ(display->Text(), row.Shown);
    // The separator is refused like the digits, although the shown text of 1E+25 holds none yet.
    for (char c : {'0', '5', '.'}) EXPECT_FALSE(display->TypeDigit(c)) << row.Shown << " took " << c;
    EXPECT_EQ(display->Value, row.Value) << row.Shown;
    EXPECT_EQ(display->Text(), row.Shown);
    display->Layout(Surface);
    EXPECT_EQ(display->Text(), row.Shown);

    EXPECT_TRUE(display->DeleteLast()) << row.Shown;
    EXPECT_EQ(display->Value, row.AfterBackspace) << row.Shown;
    EXPECT_FALSE(display->IsLayoutValid());
    // The new text is compared after a layout, since that is where the notation is chosen again
    // for the smaller number.
    display->Layout(Surface);
    EXPECT_EQ(display->Text(), row.ShownAfter) << row.Shown;
    EXPECT_EQ(display->Value, row.AfterBackspace) << row.Shown;
  }
  // With the user's separator as well.
  TUserLocale german(German);
  auto display = TMathConstObj::CreateValue(0, Param(), 2.5e30L);
  ASSERT_EQ(display->Text(), "2,5E+30");
  EXPECT_TRUE(display->DeleteLast());
  display->Layout(Surface);
  EXPECT_EQ(display->Text(), "2,5E+29");
}

// ---- Decimals and text

TEST_F(ConstObjTest, AutoDecimalsShowsAboutFourDigits) {
  // Smaller numbers get more decimals: 1234.5 gets one, 3.14159 three and 0.0012 six. The count
  // ends at 16, as for 0 and 1e-20, and 1e6 still gets one. The sixteen decimals of 1e-20 are all
  // zeros, because its first digit comes later.
  const struct {
    double Value;
    uint8_t Decimals;
    const char* Text;
  } rows[] = {
      {1234.5, 1, "1234.5"}, {3.14159, 3, "3.142"}, {0.0012, 6, "0.001200"}, {0, 16, "0.0000000000000000"},
      {-150, 2, "-150.00"},  {999.99, 2, "999.99"}, {0.5, 4, "0.5000"},      {1e-20, 16, "0.0000000000000000"},
      {-0.25, 4, "-0.2500"}, {1e6, 1, "1000000.0"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(AutoDecimals(row.Value), row.Decimals) << row.Value;
    // CreateValue must choose the same count as AutoDecimals when the format is decimal. For a
    // whole number it leaves the decimals at 0, as the check after the loop shows.
    auto display = TMathConstObj::CreateValue(1, Param(), row.Value);
    EXPECT_EQ(display->Decimals, row.Decimals) << row.Value;
    EXPECT_EQ(display->Format, 1);
    EXPECT_EQ(display->Text(), row.Text) << row.Value;
  }
  auto whole = TMathConstObj::CreateValue(0, Param(), 7);
  EXPECT_EQ(whole->Decimals, 0);
  EXPECT_EQ(whole->Text(), "7");
}

struct TFormatRow {
  long double Value;
  // An int, so that it prints as a number in a failure message; the tests narrow it to the field's
  // type.
  int Decimals;
  uint8_t Format;
  const char* Text;
};

TEST_F(ConstObjTest, FormattingShowsTheValuesOwnDigitsAtEveryLimit) {
  // The suffix of a literal matters here. The shortest digits of 2.675L are 2.675, a tie that
  // rounds away from zero to 2.68. The double 2.675 lies a little below that, and a long double
  // shows the difference, so it rounds to 2.67. In the row with 0x1p-40 twenty digits are used up
  // after 15 decimals, and a zero fills the sixteenth.
  const TFormatRow rows[] = {
      {2.5, 3, 1, "2.500"},
      {12, 0, 1, "12."},
      {12, 0, 0, "12"},
      {7, 2, 0, "7.00"},  // a stored whole number with decimals shows them
      // Rounding is of the shortest digits that read back as the value,
      // half away from zero; the carry may add a digit.
      {2.675L, 2, 1, "2.68"},
      {-2.675L, 2, 1, "-2.68"},
      {9.9996, 3, 1, "10.000"},
      {0.0005, 3, 1, "0.001"},
      {0.00049, 3, 1, "0.000"},
      {-0.0001, 2, 1, "0.00"},  // what shows as zero has no sign
      {-0.0, 0, 0, "0"},
      // No digits beyond those of the value: zeros pad, never binary noise.
      {0.1L, 16, 1, "0.1000000000000000"},
      {1.0L / 3, 16, 1, "0.3333333333333333"},
      {1234.1L, 16, 1, "1234.1000000000000000"},
      {0.1L + 0.2L, 16, 1, "0.3000000000000000"},
      {123456789012345678.0L, 0, 0, "123456789012345678"},
      {120, 1, 1, "120.0"},
      {1e18L, 0, 0, "1000000000000000000"},
      {9223372036854775807.0L, 0, 0, "9223372036854775807"},  // 2^63 - 1
      {9223372036854775808.0L, 0, 0, "9223372036854775808"},  // 2^63
      // Up to 20 significant digits, the rest zeros.
      {9223372036854775809.0L, 0, 0, "9223372036854775809"},    // 2^63 + 1
      {18446744073709551615.0L, 0, 0, "18446744073709551615"},  // 2^64 - 1
      {12345.5L + 0x1p-40L, 16, 1, "12345.5000000000009090"},
      {10000.0L / 3, 16, 1, "3333.3333333333333333"},
      // A double from elsewhere shows its own binary digits.
      {static_cast<long double>(0.1), 16, 1, "0.1000000000000000"},
      {static_cast<long double>(2.675), 2, 1, "2.67"},
      // 20 digits before the separator at most, then scientific notation.
      {12345678901234567890.0L, 2, 1, "12345678901234567890.00"},
      {1e20L, 2, 1, "1E+20"},
      {-6.02214076e23L, 0, 0, "-6.02214076E+23"},
      {std::numeric_limits<double>::max(), 0, 0, "1.7976931348623157081E+308"},
      {std::numeric_limits<long double>::max(), 0, 0, "1.189731495357231765E+4932"},
      {std::numeric_limits<long double>::denorm_min(), 16, 1, "0.0000000000000000"},
      // Decimals beyond the limit (set by hand) count as the limit.
      {0.5, 200, 1, "0.5000000000000000"},
      // Not finite: words, never digits.
      {NaN, 3, 1, "NAN"},
      {Inf, 3, 1, "INF"},
      {-Inf, 0, 0, "-INF"},
  };
  for (const TFormatRow& row : rows) {
    auto display = TMathConstObj::CreateValue(row.Format, Param(), row.Value);
    // Written straight into the field, past the limit that SetDecimals keeps. FormatText has to
    // apply the limit itself, so 200 shows 16 decimals.
    display->Decimals = static_cast<uint8_t>(row.Decimals);
    EXPECT_EQ(display->FormatText(), row.Text) << row.Value << " with " << row.Decimals;
  }
}

TEST_F(ConstObjTest, FormattingUsesTheUsersSeparator) {
  TUserLocale german(German);
  // The separator changes inside scientific notation too, and 1234567 shows that the digits are
  // not grouped in thousands.
  const TFormatRow rows[] = {
      {2.5, 3, 1, "2,500"}, {12, 0, 1, "12,"}, {-1.5e25L, 0, 0, "-1,5E+25"}, {1234567, 1, 1, "1234567,0"}};
  for (const TFormatRow& row : rows) {
    auto display = TMathConstObj::CreateValue(row.Format, Param(), row.Value);
    display->Decimals = static_cast<uint8_t>(row.Decimals);
    EXPECT_EQ(display->FormatText(), row.Text) << row.Value;
  }
}

TEST_F(ConstObjTest, AShownNumberReadsBackAsItsValue) {
  // Values whose digits fit the 16 decimals and 20 significant digits shown.
  const long double values[] = {0.1L,  -2.5L,           10000.0L / 3, 123456.789L, 1e-16L, 12345678901234567890.0L,
                                1e25L, -6.02214076e23L, 1e300L,       1e4000L,     0};
  for (bool german : {false, true}) {
    TUserLocale locale(german ? German : QLocale::c());
    for (long double value : values) {
      auto display = TMathConstObj::CreateValue(1, Param(), value);
      // With fewer decimals the text would be rounded, and the number read from it could not equal
      // the original.
      display->SetDecimals(TMathConstObj::MaxDecimals);
      display->SetValue(value);
      // Overwrites the number but not the text, so the right value afterwards can have come from
      // ParseText alone.
      display->Value = 42;
      display->ParseText();
      EXPECT_EQ(display->Value, value) << display->Text();
    }
  }
}

TEST_F(ConstObjTest, SettersKeepDecimalsInRangeAndInvalidateTheLayout) {
  auto display = TMathConstObj::CreateValue(1, Param(), 2.5);
  // The limit has to apply to the int before it is narrowed: -1 as a uint8_t would be 255 and end
  // up as 16 instead of 0.
  const struct {
    int Set;
    uint8_t Decimals;
  } rows[] = {{5, 5}, {16, 16}, {17, 16}, {300, 16}, {-1, 0}, {0, 0}};
  for (const auto& row : rows) {
    // Makes the layout valid again, so that the check below sees what this one call of SetDecimals
    // does. The layout becomes invalid even when the count stays the same, as from 16 to a limited
    // 17.
    display->Layout(Surface);
    display->SetDecimals(row.Set);
    EXPECT_EQ(display->Decimals, row.Decimals) << row.Set;
    EXPECT_FALSE(display->IsLayoutValid());
  }
  display->SetFormat(0);
  EXPECT_EQ(display->Decimals, 0);
  display->SetDecimals(4);
  EXPECT_EQ(display->Decimals, 0);  // a whole number has none
  // Changing to the decimal format sets two decimals. CreateValue goes by the size of the number
  // instead and would give 2.5 three.
  display->SetFormat(1);
  EXPECT_EQ(display->Decimals, 2);
  display->Layout(Surface);
  display->SetValue(7.125);
  // SetValue keeps the two decimals and writes the text at once, without a layout. 7.125 is exact
  // in binary, a true tie, and rounds away from zero to 7.13.
  EXPECT_EQ(display->Text(), "7.13");
  EXPECT_FALSE(display->IsLayoutValid());
}

// ---- Display

TEST_F(ConstObjTest, LayoutShowsTheValueInItsFormatAndMeasuresIt) {
  auto display = Typed("0012.5");
  display->Scale = 2;
  EXPECT_EQ(display->Text(), "0012.5");
  // Layout returns the change in height: all of it the first time, and 0 when called again with
  // nothing changed.
  const int32_t change = display->Layout(Surface);
  EXPECT_EQ(display->Text(), "12.5");
  // The display's own scale enlarges the font, so the expected size is the style's font height
  // times 2, rounded to a whole unit.
  const int32_t em = static_cast<int32_t>(std::lround(display->StyleFontHeight() * 2.0));
  EXPECT_EQ(display->Width, FixedWidth("12.5", em));
  EXPECT_EQ(display->Height, FixedHeight(em));
  EXPECT_EQ(change, display->Height);
  EXPECT_EQ(display->BaselineOffset, display->Height / 2);
  EXPECT_TRUE(display->IsLayoutValid());
  EXPECT_EQ(display->Layout(Surface), 0);

  TPaintInfo info;
  // The format was 1 already, but setting it again still replaces the one typed decimal by two.
  // Paint then has to lay out the invalid display before drawing it.
  display->SetFormat(1);  // 2 decimals
  display->Paint(Surface, info);
  EXPECT_TRUE(display->IsLayoutValid());
  EXPECT_EQ(display->Text(), "12.50");
}

TEST_F(ConstObjTest, AClonesEditorIsItsOwn) {
  auto display = Typed("12.5");
  display->X = 30;
  auto clone = CloneOf(*display);
  EXPECT_EQ(clone->X, 30);
  EXPECT_EQ(clone->Text(), "12.5");
  EXPECT_EQ(clone->Value, 12.5);
  EXPECT_EQ(clone->Decimals, 1);
  EXPECT_EQ(clone->Format, 1);
  // Typing changes the text inside the editor. If the clone shared that editor with its source,
  // the source would read "12.57" as well.
  ASSERT_TRUE(clone->TypeDigit('7'));
  EXPECT_EQ(clone->Text(), "12.57");
  EXPECT_EQ(display->Text(), "12.5");
  EXPECT_EQ(display->Value, 12.5);
}

TEST_F(ConstObjTest, TheEditorFollowsTheDisplaysStyle) {
  // Declared before the display so that it outlives it: after RebindStyle the display points at a
  // style in this list.
  TStyleList other;
  auto display = Typed("1");
  EXPECT_EQ(display->GetEditor().Style, Param());
  TStyleObj& base = Sheet->BaseStyle();
  // Display and editor each hold a style pointer, and both must move. An editor left on the old
  // style would measure and draw the text with it.
  ASSERT_TRUE(display->ReplaceStyle(Param(), &base));
  EXPECT_EQ(display->Style, &base);
  EXPECT_EQ(display->GetEditor().Style, &base);
  // Rebinding to another sheet re-points both: the old sheet may go.
  display->RebindStyle(other);
  // The new style is found by name. This line must stay before Sheet.reset(), because base refers
  // to a style that belongs to that sheet.
  EXPECT_EQ(display->Style, other.FindByName(base.GetName()));
  EXPECT_EQ(display->GetEditor().Style, display->Style);
  // Destroys the old sheet, so the layout below fails if display or editor still reaches for one
  // of its styles.
  Sheet.reset();
  display->SetFormat(1);
  display->Layout(Surface);
  EXPECT_EQ(display->Text(), "1.00");
}

TEST_F(ConstObjTest, SameNotationIsTheSameValueInTheSameFormat) {
  auto a = TMathConstObj::CreateValue(1, Param(), 2.5);
  // Has no style and one decimal, while the first number has a style and three decimals. Only
  // value and format are left to agree.
  auto b = TMathConstObj::CreateValue(1, nullptr, 2.5);
  b->SetDecimals(1);
  auto whole = TMathConstObj::CreateValue(0, Param(), 2.5);
  auto other = TMathConstObj::CreateValue(1, Param(), 2.25);
  // Reads the same as the number but is an object of another class, and so is not the same
  // notation.
  TSymStrObj text(Param(), "2.5");
  EXPECT_TRUE(a->SameNotation(*b));  // decimals and style do not count
  EXPECT_TRUE(a->SameValue(*whole));
  EXPECT_FALSE(a->SameNotation(*whole));
  EXPECT_FALSE(a->SameNotation(*other));
  EXPECT_FALSE(a->SameValue(*other));
  EXPECT_FALSE(a->SameNotation(text));
  EXPECT_FALSE(a->TrackSelection(Surface, {0, 0}, {1000, 1000}, TSelKind{}));
}

// ---- Values

TEST_F(ConstObjTest, AValueTakesNumberAndSettingsFromItsDisplay) {
  auto display = Typed("12.5");
  TOwnedValue value = display->MakeValue();
  ASSERT_TRUE(value);
  EXPECT_EQ(value->Value, 12.5);
  EXPECT_EQ(value->Value2, 0);
  EXPECT_EQ(value->Decimals, 1);
  EXPECT_EQ(value->Format, 1);

  TOwnedValue copy = value.Content().CopyValue();
  // The copy must be an object of its own with equal content, so that changing one leaves the
  // other alone.
  EXPECT_NE(copy.get(), value.get());
  EXPECT_TRUE(copy.Content().IsEqual(value.Content()));

  // Back to a display: number, then format, then decimals.
  auto shown = TMathConstObj::CreateValue(0, Param(), 3);
  // The order matters because SetFormat sets the decimals itself and a whole number takes none.
  // Decimals set before the format would be lost.
  shown->SetFromValue(value.Content());
  EXPECT_EQ(shown->Value, 12.5);
  EXPECT_EQ(shown->Format, 1);
  EXPECT_EQ(shown->Decimals, 1);
  shown->Layout(Surface);
  EXPECT_EQ(shown->Text(), "12.5");

  // A new display picks its own decimals.
  std::unique_ptr<TMathDispObj> made = value.Content().CreateDisplay(Param());
  auto* number = dynamic_cast<TMathConstObj*>(made.get());
  ASSERT_NE(number, nullptr);
  // The value has one decimal, but the new display gets the three that CreateValue picks for a
  // number of this size.
  EXPECT_EQ(number->Text(), "12.500");
  EXPECT_EQ(number->Style, Param());
}

TEST_F(ConstObjTest, EqualValuesHaveEqualSettingsToo) {
  auto make = [](double value, double value2, uint8_t decimals, uint8_t format) {
    auto v = std::make_unique<TMathOnlyConstObj>();
    v->Value = value;
    v->Value2 = value2;
    v->Decimals = decimals;
    v->Format = format;
    return v;
  };
  const auto base = make(2.5, 0, 1, 1);
  // IsEqual needs both numbers, the decimals and the format to agree. SameValue leaves the
  // settings out but still compares Value2, as the fourth row shows.
  const struct {
    std::unique_ptr<TMathOnlyConstObj> Other;
    bool Equal;
    bool Same;
  } rows[] = {
      {make(2.5, 0, 1, 1), true, true},   {make(2.5, 0, 3, 1), false, true},  {make(2.5, 0, 1, 0), false, true},
      {make(2.5, 1, 1, 1), false, false}, {make(2.4, 0, 1, 1), false, false}, {make(NaN, 0, 1, 1), false, false},
  };
  for (const auto& row : rows) {
    // The cast makes the decimals print as a number; a uint8_t would go to the stream as a
    // character.
    EXPECT_EQ(base->IsEqual(*row.Other), row.Equal) << row.Other->Value << " " << int(row.Other->Decimals);
    EXPECT_EQ(base->SameValue(*row.Other), row.Same) << row.Other->Value << " " << int(row.Other->Decimals);
  }
}

TEST_F(ConstObjTest, NumberNodesDifferingInDecimalsAreNotEqualButTheSameValue) {
  // Builds a number node by hand around the value of a fresh display. The node's own comparisons
  // have to pass the difference in decimals on to that value.
  auto node = [&](uint8_t decimals) {
    auto display = TMathConstObj::CreateValue(1, Param(), 2.5);
    display->SetDecimals(decimals);
    TNodePtr n = TMathOnlyObj::Create(NameList->NumID);
    n->Value = display->MakeValue();
    return n;
  };
  TNodePtr one = node(1), three = node(3);
  EXPECT_FALSE(one->IsEqual(*three));
  EXPECT_TRUE(one->SameValue(*three));
  EXPECT_TRUE(one->IsEqual(*node(1)));
}

TEST_F(ConstObjTest, ANumObjectTypesIntoItsDisplay) {
  // The object starts with the key '1' and passes later characters on to the display it holds, so
  // "2.5" continues the same number up to 12.5.
  auto num = TMathObj::CreateHolding("Num", Param(), TMathConstObj::CreateTyped('1', Param()));
  for (char c : std::string("2.5")) EXPECT_TRUE(num->TypeChar(c)) << c;
  auto* display = dynamic_cast<TMathConstObj*>(num->GetNumber());
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->Value, 12.5);
  TNodePtr node = TMathOnlyObj::FromMathObj(*num);
  ASSERT_TRUE(node->Value);
  // The node gets the number together with its settings: one decimal was typed, and one arrives.
  EXPECT_EQ(node->Value->Value, 12.5);
  EXPECT_EQ(node->Value->Decimals, 1);
}

// ---- Records

const TBytes Ext2_5 = Bytes({0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0x40});
const TBytes ExtMinusPi = Bytes({0x00, 0x70, 0x33, 0xDC, 0x80, 0xCF, 0x0F, 0xC9, 0x00, 0xC0});  // -3.14159
const TBytes ExtZero = Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
const TBytes ExtNaN = Bytes({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F});
const TBytes ExtThird = Bytes({0xAB, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xFD, 0x3F});  // 1/3 in 64 bits

// A number display's record at (100, 200) without style, unscaled, then
// value, decimals and format.
TBytes DisplayRecord(const TBytes& value, uint8_t decimals, uint8_t format) {
  // The order of the fields is the file format itself. The last 12 bytes are the 10 of the value,
  // then decimals and format; other tests here cut or compare records by that tail.
  return Concat({Int16(StreamID::MathConstObj), Int32(100), Int32(200),  // X, Y
                 Bytes({0, 0}), Int16(0), Int16(0),                      // anchor, layout flag, width, height
                 Int16(BaseStyleNumber), Bytes({0}),                     // style, font flags
                 Int16(0), Bytes({0, 0, 0}),                             // baseline offset, anchors, placed
                 Int32(1000), Int16(0), Int16(0), Bytes({0}),            // scale, offsets, width percent
                 value, Bytes({decimals, format})});
}

TEST_F(ConstObjTest, ADisplaysRecordEndsWithValueDecimalsAndFormat) {
  // A display without a style is written with the number of the base style. It therefore comes
  // back pointing at the sheet's base style, and writing it again gives the same bytes.
  auto display = TMathConstObj::CreateValue(1, nullptr, 2.5);
  display->SetDecimals(3);
  display->SetPos(100, 200, TAnchor::TopLeft);
  const TBytes bytes = Written([&](TObjectStream& s) { s.Put(display.get()); });
  EXPECT_EQ(bytes, DisplayRecord(Ext2_5, 3, 1));

  auto loaded = Reader(bytes)->GetRequired<TMathConstObj>();
  EXPECT_EQ(loaded->Value, 2.5);
  EXPECT_EQ(loaded->Decimals, 3);
  EXPECT_EQ(loaded->Format, 1);
  EXPECT_EQ(loaded->Text(), "2.500");
  EXPECT_EQ(loaded->Style, &Sheet->BaseStyle());
  EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(loaded.get()); }), bytes);
}

TEST_F(ConstObjTest, ADisplayFromAFileIsKeptInItsLimits) {
  auto clamped = Reader(DisplayRecord(Ext2_5, 200, 1))->GetRequired<TMathConstObj>();
  // Too many decimals in a file do not make the record unreadable: 200 is lowered to 16 and the
  // number is kept.
  EXPECT_EQ(clamped->Decimals, 16);
  EXPECT_EQ(clamped->Text(), "2.5000000000000000");
  auto nan = Reader(DisplayRecord(ExtNaN, 2, 1))->GetRequired<TMathConstObj>();
  EXPECT_TRUE(std::isnan(nan->Value));
  EXPECT_EQ(nan->Text(), "NAN");
  const TBytes whole = DisplayRecord(Ext2_5, 3, 1);
  // Four bytes fewer take away format, decimals and the last two bytes of the value, so the data
  // ends in the middle of the number and reading must throw.
  const TBytes cut(whole.begin(), whole.end() - 4);
  EXPECT_THROW(Reader(cut)->Get(), Exception);
}

TEST_F(ConstObjTest, AValuesRecordIsBothNumbersThenDecimalsAndFormat) {
  auto value = std::make_unique<TMathOnlyConstObj>();
  value->Value = -3.14159;
  value->Decimals = 5;
  value->Format = 1;
  // Value2 was never set and is written as zero; it has its place in the record all the same.
  const TBytes golden = Concat({Int16(StreamID::MathOnlyConstObj), ExtMinusPi, ExtZero, Bytes({5, 1})});
  EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(value.get()); }), golden);
  auto loaded = Reader(golden)->GetRequired<TMathOnlyConstObj>();
  EXPECT_TRUE(loaded->IsEqual(*value));

  // Decimals are brought down to the limit here as well, while a second number that is NaN is
  // accepted and kept.
  const TBytes damaged = Concat({Int16(StreamID::MathOnlyConstObj), Ext2_5, ExtNaN, Bytes({99, 1})});
  auto clamped = Reader(damaged)->GetRequired<TMathOnlyConstObj>();
  EXPECT_EQ(clamped->Decimals, 16);
  EXPECT_TRUE(std::isnan(clamped->Value2));
}

// The 10-byte extended reals of the records, against the bytes that the
// x87 unit stores for the same numbers.
TEST_F(ConstObjTest, ExtendedRealsAreEncodedBitExactly) {
  const struct {
    double Value;
    TBytes Stored;
  } rows[] = {
      {0.0, ExtZero},
      {-0.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80})},
      {1.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
      {-1.0, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF})},
      {2.5, Ext2_5},
      {0.1, Bytes({0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F})},
      {1234.5, Bytes({0, 0, 0, 0, 0, 0, 0x50, 0x9A, 0x09, 0x40})},
      {-3.14159, ExtMinusPi},
      {1e300, Bytes({0x00, 0xE0, 0xAC, 0x03, 0x40, 0xE4, 0x21, 0xBF, 0xE3, 0x43})},
      {std::numeric_limits<double>::max(), Bytes({0x00, 0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x43})},
      {std::numeric_limits<double>::min(), Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x3C})},
      {std::numeric_limits<double>::denorm_min(), Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B})},
      {1e-310, Bytes({0x00, 0x00, 0x58, 0x31, 0x87, 0x5B, 0x44, 0x93, 0xF9, 0x3B})},
      {Inf, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F})},
      {-Inf, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF})},
      {NaN, ExtNaN},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Written([&](TObjectStream& s) { s.WriteExtended(row.Value); }), row.Stored) << row.Value;
    const auto read = static_cast<double>(Reader(row.Stored)->ReadExtended());
    // Compares bits, because == would take -0.0 for 0.0 and would never find NaN equal to itself.
    EXPECT_EQ(std::bit_cast<uint64_t>(read), std::bit_cast<uint64_t>(row.Value)) << row.Value;
  }
}

TEST_F(ConstObjTest, ExtendedRealsBeyondADoubleReadAsThemselves) {
  // A double on the way would turn 1e4000 into infinity and 1e-4000 into zero, and would cut the
  // digits of one third.
  const struct {
    TBytes Stored;
    long double Value;
    const char* Shown;  // with 16 decimals
  } rows[] = {
      {ExtThird, 1.0L / 3, "0.3333333333333333"},
      {Bytes({0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}), 0.1L, "0.1000000000000000"},
      {Bytes({0x00, 0xA7, 0x79, 0x18, 0xD3, 0xA5, 0x4D, 0xDB, 0x37, 0x40}), 123456789012345678.0L,
       "123456789012345678.0000000000000000"},
      {Bytes({0x61, 0x8C, 0x55, 0xFE, 0x23, 0x83, 0xBA, 0xD1, 0xE6, 0x73}), 1e4000L, "1E+4000"},
      {Bytes({0x61, 0x8C, 0x55, 0xFE, 0x23, 0x83, 0xBA, 0xD1, 0xE6, 0xF3}), -1e4000L, "-1E+4000"},
      {Bytes({0xC0, 0x05, 0x38, 0x4F, 0x86, 0x73, 0x3D, 0x9C, 0x17, 0x0C}), 1e-4000L, "0.0000000000000000"},
  };
  for (const auto& row : rows) {
    // Compares the number itself and not only its text: 1e-4000 shows nothing but zeros and must
    // still be read as its own value.
    EXPECT_EQ(Reader(row.Stored)->ReadExtended(), row.Value) << row.Shown;
    auto display = Reader(DisplayRecord(row.Stored, 16, 1))->GetRequired<TMathConstObj>();
    EXPECT_EQ(display->Text(), row.Shown);
  }
}

// A number from a file is saved with the bytes it came with, also after it
// was shown and laid out, and a node's value as well.
TEST_F(ConstObjTest, StoredNumbersSaveBackWithTheirOwnBytes) {
  const TBytes edges[] = {
      ExtThird,
      Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x7F}),  // the largest
      Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}),                       // the smallest normal
      Bytes({0x01, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00}),                       // the smallest denormal
      Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x80}),                          // -0
      Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}),                       // infinity
      Bytes({0x34, 0x12, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xFF}),                 // a NaN with a payload
  };
  // Takes value, decimals and format from the end of a record, which must have at least 12 bytes.
  // After a layout the fields before them, such as width and height, may differ, so whole records
  // can no longer be compared.
  auto numberOf = [](const TBytes& record) { return TBytes(record.end() - 12, record.end()); };
  for (const TBytes& value : edges) {
    const TBytes record = DisplayRecord(value, 16, 1);
    auto display = Reader(record)->GetRequired<TMathConstObj>();
    // Before a layout nothing has been measured, so the whole record must come back unchanged.
    // Comparing bytes also covers -0 and the payload of a NaN, which == on the numbers could not.
    EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(display.get()); }), record) << display->Text();
    // A layout measures the display and leaves its number alone.
    display->Layout(Surface);
    EXPECT_EQ(numberOf(Written([&](TObjectStream& s) { s.Put(display.get()); })), numberOf(record)) << display->Text();

    // The second number is one third, so that it is tested too and cannot be confused with the
    // zero that MakeValue leaves there.
    const TBytes node = Concat({Int16(StreamID::MathOnlyConstObj), value, ExtThird, Bytes({16, 1})});
    auto loaded = Reader(node)->GetRequired<TMathOnlyConstObj>();
    EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(loaded.get()); }), node) << display->Text();
    // The value that the display gives an engine, written back.
    TOwnedValue made = display->MakeValue();
    // MakeValue knows one number and sets Value2 to 0. It is filled in from the loaded value so
    // that the whole record can be compared.
    made->Value2 = loaded->Value2;
    EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(made.get()); }), node) << display->Text();
  }
}

}  // namespace
}  // namespace tavlin
