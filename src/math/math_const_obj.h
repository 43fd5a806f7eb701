// Number displays: the part of a "Num" object that shows its number, takes
// the digits the user types and gives the display-free value to engines.
//
// The display keeps the number as `Value`, an extended real (long double,
// as the files store it), with two display settings, `Decimals` (0 to
// MaxDecimals) and `Format` (fmWhole or fmDecimal), and the characters
// shown in its `Editor`, which always exists. While the user
// types, `Value` follows the text after every character; a layout rewrites
// the text from `Value`, so after it the text is always FormatText. Number
// text is the user's notation: digits, a leading '-', the user's decimal
// separator (UserDecimalSeparator) and no digit grouping; numbers in files
// and in the program's own text formats always use '.'. A number that is
// not finite shows as one of the words NaNText, InfinityText; one of more
// than MaxFixedDigits digits before the separator in scientific notation,
// while typing and Backspace work on its digits in fixed notation, so that
// no key ever changes its exponent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QLocale>

#include "display/math_disp_obj.h"
#include "math/part_kinds.h"

namespace tavlin {

class TParagraphObj;

// The decimal separator of the numbers the user types and reads: that of
// the user's locale (QLocale::system()) when it is one Windows-1252
// character, else '.'.
char UserDecimalSeparator();
// The locale that UserDecimalSeparator reads from now on (none: the
// system's); returns the one it replaces. For tests that script a locale.
std::optional<QLocale> SetUserLocale(std::optional<QLocale> locale);

// The number of decimals a new decimal number shows: 1 from 1000 on, 2
// from 100 on, else 3, and one more for every power of ten that a value
// below 1 lies under 1, up to MaxDecimals.
uint8_t AutoDecimals(long double value);

inline constexpr const char* NaNText = "NAN";
inline constexpr const char* InfinityText = "INF";

class TMathConstObj : public TMathDispObj, public TNumberPart {
public:
  static constexpr uint8_t fmWhole = 0;
  static constexpr uint8_t fmDecimal = 1;
  // Stored, never typed: a number that the evaluator's normal form writes
  // as "SciNum". It shows as a decimal number and takes no typing.
  static constexpr uint8_t fmScientific = 2;
  static constexpr uint8_t MaxDecimals = 16;
  // Typing stops at this many characters: room for "0", the separator
  // and MaxDecimals digits.
  static constexpr std::size_t MaxTypedText = 18;
  // Numbers with more digits before the separator are shown in scientific
  // notation ("1E+25").
  static constexpr int MaxFixedDigits = 20;
  // The digits a number shows at most; the rest are zeros.
  static constexpr int SignificantDigits = 20;

  // The blank display that loading fills.
  TMathConstObj();
  // A copy with its own Editor.
  TMathConstObj(const TMathConstObj& other);
  ~TMathConstObj() override;
  TMathConstObj& operator=(const TMathConstObj&) = delete;

  // The display that the first typed character c makes: the separator
  // starts the text "0" and a separator, anything else starts it with c.
  static std::unique_ptr<TMathConstObj> CreateTyped(char c, TStyleObj* style);
  // A display of value; fmDecimal picks its decimals by AutoDecimals.
  static std::unique_ptr<TMathConstObj> CreateValue(uint8_t format, TStyleObj* style, long double value);

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;
  std::unique_ptr<TDisplayObj> CloneMe() const override;
  // A number is selected only through its object.
  bool TrackSelection(TDC& dc, TLPoint p, TLPoint q, TSelKind mode) override { return false; }
  int32_t Layout(TDC& dc) override;
  void Paint(TDC& dc, TPaintInfo& info) override;
  // The Editor takes every style the display takes, so that it never
  // refers to a style of another sheet or one that was replaced; this
  // covers RebindStyle and ReplaceStyle as well.
  void SetStyle(TStyleObj* style) override;
  // Another number display of the same value and format.
  bool SameNotation(const TMathDispObj& other) const override;

  // ---- TNumberPart
  bool TypeDigit(char c) override;
  bool DeleteLast() override;
  bool SameValue(const TNumberPart& other) const override;
  TOwnedValue MakeValue() const override;
  // SetValue, SetFormat, SetDecimals from value.
  void SetFromValue(const TNodeValue& value) override;

  // Value in fixed notation with exactly Decimals digits after the
  // separator; with fmDecimal and no decimals the separator ends the text.
  std::string FormatText() const;
  // Value from a non-empty text; a text that is no number is rewritten
  // from the unchanged Value.
  void ParseText();
  void SetValue(long double value);
  // d limited to 0..MaxDecimals, and 0 for a whole number.
  void SetDecimals(int d);
  // 2 decimals for a decimal number, none for a whole one.
  void SetFormat(uint8_t f);
  const std::string& Text() const;
  const TParagraphObj& GetEditor() const { return *Editor; }

  long double Value = 0;
  uint8_t Decimals = 0;
  uint8_t Format = fmWhole;

private:
  // The text that typing extends and Backspace shortens: the text shown,
  // or the digits in fixed notation of a number shown in scientific
  // notation, which are what its value has to grow or lose a digit of.
  std::string TypingText() const;
  // The Editor at the display's top-left, holding text.
  void MakeEditor(std::string text);
  void SetText(std::string text);

  std::unique_ptr<TParagraphObj> Editor;
};

}  // namespace tavlin
