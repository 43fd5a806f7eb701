#include "math/math_const_obj.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "math/math_only_const_obj.h"
#include "persist/object_stream.h"
#include "support/color_list.h"
#include "support/number_utils.h"
#include "support/text_codec.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

std::optional<QLocale>& ScriptedLocale() {
  static std::optional<QLocale> locale;
  return locale;
}

// Independent of the locale; a Windows-1252 character above 127 is false whether char is signed or
// not.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The shortest digits that read back as magnitude, or those rounded to
// TMathConstObj::SignificantDigits places where it needs more, the first
// of them standing for 10^exponent. A number shows these and zeros after
// them, so a typed 0.1 or a 2.5e29 never shows the binary remainder of its
// extended real.
void SignificantDigitsOf(long double magnitude, std::string& digits, int& exponent) {
  // A whole number below 2^63 is its own shortest form: its neighbours lie
  // within half a unit of it, closer than any shorter decimal, so its digits
  // are those the general path below finds, at a fraction of the cost.
  if (magnitude < 0x1p63L && magnitude == static_cast<long double>(static_cast<uint64_t>(magnitude))) {
    char whole[24];
    const char* last = std::to_chars(whole, whole + sizeof whole, static_cast<uint64_t>(magnitude)).ptr;
    exponent = static_cast<int>(last - whole) - 1;
    while (last - whole > 1 && last[-1] == '0') --last;
    digits.assign(whole, static_cast<std::size_t>(last - whole));
    return;
  }
  char buffer[48];  // the longest is "1.18973149535723176502e+4932"
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific).ptr;
  auto digitsOf = [&] {
    digits.clear();
    for (const char* c = buffer; c != end && *c != 'e'; ++c)
      if (IsDigit(*c)) digits += *c;
  };
  digitsOf();
  if (digits.size() > static_cast<std::size_t>(TMathConstObj::SignificantDigits)) {
    constexpr int Precision = TMathConstObj::SignificantDigits - 1;  // digits after the first
    end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, Precision).ptr;
    digitsOf();
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  }
  const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t e = text.find('e');
  exponent = 0;
  std::string_view power = text.substr(e + 1);
  if (!power.empty() && power.front() == '+') power.remove_prefix(1);
  std::from_chars(power.data(), power.data() + power.size(), exponent);
}

// The digits of the places 10^max(exponent, 0) down to 10^-decimals,
// rounded half away from zero at the first place left out.
std::string PlaceDigits(const std::string& digits, int exponent, int decimals) {
  const int count = static_cast<int>(digits.size());
  auto digitAt = [&](int index) { return index >= 0 && index < count ? digits[index] : '0'; };
  std::string places;
  for (int place = std::max(exponent, 0); place >= -decimals; --place) places += digitAt(exponent - place);
  if (digitAt(exponent + decimals + 1) >= '5') {
    auto at = places.rbegin();
    while (at != places.rend() && *at == '9') *at++ = '0';
    if (at == places.rend())
      places.insert(places.begin(), '1');
    else
      ++*at;
  }
  return places;
}

// The number text of value (TMathConstObj::FormatText), in scientific
// notation beyond MaxFixedDigits digits before the separator unless fixed
// is asked for. Rounding the significant digits half away from zero shows
// 2.675 as 2.68, as typed.
std::string NumberText(long double value, int decimals, bool endWithSeparator, char separator, bool fixed) {
  if (std::isnan(value)) return NaNText;
  if (std::isinf(value)) return std::string(value < 0 ? "-" : "") + InfinityText;
  std::string digits;
  int exponent;
  SignificantDigitsOf(std::fabs(value), digits, exponent);
  std::string text;
  if (!fixed && exponent >= TMathConstObj::MaxFixedDigits) {
    text = digits.substr(0, 1);
    if (digits.size() > 1) text += separator + digits.substr(1);
    text += "E+" + std::to_string(exponent);
  } else {
    const std::string places = PlaceDigits(digits, exponent, decimals);
    text = places.substr(0, places.size() - decimals);
    if (decimals > 0 || endWithSeparator) text += separator;
    text += places.substr(places.size() - decimals);
  }
  // A number that shows as zero shows no sign either.
  if (value < 0 && text.find_first_of("123456789") != std::string::npos) text.insert(0, "-");
  return text;
}

// The number that text in the user's notation stands for; none for any
// other text, an infinity or a NaN among them.
std::optional<long double> ReadNumber(std::string text, char separator) {
  if (separator != '.') {
    if (text.find('.') != std::string::npos) return std::nullopt;
    std::replace(text.begin(), text.end(), separator, '.');
  }
  return DecimalValue(text);
}

}  // namespace

char UserDecimalSeparator() {
  const QLocale locale = ScriptedLocale().value_or(QLocale::system());
  const QString point = locale.decimalPoint();
  if (point.size() != 1) return '.';
  const std::optional<uint8_t> byte = Windows1252Byte(point.front().unicode());
  return byte ? static_cast<char>(*byte) : '.';
}

std::optional<QLocale> SetUserLocale(std::optional<QLocale> locale) {
  return std::exchange(ScriptedLocale(), std::move(locale));
}

uint8_t AutoDecimals(long double value) {
  long double v = std::fabs(value);
  uint8_t decimals = v >= 1000 ? 1 : v >= 100 ? 2 : 3;
  while (decimals < TMathConstObj::MaxDecimals && v < 1) {
    ++decimals;
    v *= 10;
  }
  return decimals;
}

// ---- Making and copying

TMathConstObj::TMathConstObj() {
  // Other methods use Editor without a check, so even a blank display needs one before Load makes
  // it anew.
  MakeEditor("");
}

TMathConstObj::TMathConstObj(const TMathConstObj& other)
    : TMathDispObj(other),
      Value(other.Value),
      Decimals(other.Decimals),
      Format(other.Format),
      Editor(CloneOf(*other.Editor)) {}

TMathConstObj::~TMathConstObj() = default;

std::unique_ptr<TMathConstObj> TMathConstObj::CreateTyped(char c, TStyleObj* style) {
  auto display = std::make_unique<TMathConstObj>();
  display->SetStyle(style);
  const char separator = UserDecimalSeparator();
  if (c == separator) {
    display->Format = fmDecimal;
    display->SetText(std::string("0") + separator);
  } else {
    // A character that is no number does not stay: ParseText then rewrites the text from the
    // initial Value as "0".
    display->SetText(std::string(1, c));
  }
  display->ParseText();
  return display;
}

std::unique_ptr<TMathConstObj> TMathConstObj::CreateValue(uint8_t format, TStyleObj* style, long double value) {
  auto display = std::make_unique<TMathConstObj>();
  display->SetStyle(style);
  display->Value = value;
  display->Decimals = format == fmWhole ? 0 : AutoDecimals(value);
  display->Format = format;
  display->SetText(display->FormatText());
  return display;
}

std::unique_ptr<TDisplayObj> TMathConstObj::CloneMe() const {
  return std::make_unique<TMathConstObj>(*this);
}

void TMathConstObj::MakeEditor(std::string text) {
  Editor = std::make_unique<TParagraphObj>(GetX(TAnchor::TopLeft), Style, std::move(text), GetY(TAnchor::TopLeft));
}

// ---- Records

void TMathConstObj::Load(TObjectStream& stream) {
  TMathDispObj::Load(stream);
  Value = stream.ReadExtended();
  Decimals = std::min(stream.ReadByte(), MaxDecimals);
  Format = stream.ReadByte();
  // The text is not in the record. It is built last, since it depends on the three fields just
  // read and on the style the base class loads.
  MakeEditor(FormatText());
}

void TMathConstObj::Store(TObjectStream& stream) const {
  TMathDispObj::Store(stream);
  stream.WriteExtended(Value);
  stream.WriteByte(Decimals);
  stream.WriteByte(Format);
}

// ---- Display

int32_t TMathConstObj::Layout(TDC& dc) {
  if (IsLayoutValid()) return 0;
  const int16_t oldHeight = Height;
  SetText(FormatText());
  TLSize size;
  dc.SetFont(MakeFont(1.0), ColorList->TextColor);
  dc.GetTextExtentL(Text().c_str(), static_cast<int32_t>(Text().size()), size);
  dc.ClearFont();
  Width = ClampToExtent16(size.Width);
  Height = ClampToExtent16(size.Height);
  BaselineOffset = static_cast<int16_t>(Height / 2);
  LayoutValid = 1;
  return Height - oldHeight;
}

void TMathConstObj::Paint(TDC& dc, TPaintInfo& info) {
  TMathDispObj::Paint(dc, info);
  dc.SetFont(MakeFont(dc.Zoom), ColorList->TextColorOf(info.Options | (IsSelected() ? PaintSelected : 0)));
  dc.TextOutL(GetX(TAnchor::TopLeft), GetY(TAnchor::TopLeft), static_cast<int32_t>(Text().size()), Text().c_str());
  dc.ClearFont();
}

void TMathConstObj::SetStyle(TStyleObj* style) {
  TMathDispObj::SetStyle(style);
  Editor->SetStyle(style);
}

bool TMathConstObj::SameNotation(const TMathDispObj& other) const {
  auto* number = dynamic_cast<const TMathConstObj*>(&other);
  // Decimals are left out of the comparison: 1.5 and 1.50 are the same notation.
  return number && SameValue(*number) && number->Format == Format;
}

// ---- Text

const std::string& TMathConstObj::Text() const {
  return Editor->GetText();
}

void TMathConstObj::SetText(std::string text) {
  Editor->SetText(std::move(text));
}

std::string TMathConstObj::FormatText() const {
  return NumberText(Value, std::min(Decimals, MaxDecimals), Format == fmDecimal, UserDecimalSeparator(), false);
}

std::string TMathConstObj::TypingText() const {
  if (Text().find('E') == std::string::npos) return Text();
  return NumberText(Value, std::min(Decimals, MaxDecimals), Format == fmDecimal, UserDecimalSeparator(), true);
}

void TMathConstObj::ParseText() {
  if (Text().empty()) return;
  if (std::optional<long double> value = ReadNumber(Text(), UserDecimalSeparator()))
    Value = *value;
  else
    SetValue(Value);
}

void TMathConstObj::SetValue(long double value) {
  Value = value;
  SetText(FormatText());
  LayoutValid = 0;
}

void TMathConstObj::SetDecimals(int d) {
  Decimals = Format != fmWhole ? static_cast<uint8_t>(std::clamp<int>(d, 0, MaxDecimals)) : 0;
  LayoutValid = 0;
}

void TMathConstObj::SetFormat(uint8_t f) {
  Format = f;
  // This overwrites earlier decimals, so a caller who wants another count must call SetDecimals
  // afterwards.
  Decimals = f != fmWhole ? 2 : 0;
  LayoutValid = 0;
}

// ---- Typing

bool TMathConstObj::TypeDigit(char c) {
  const char separator = UserDecimalSeparator();
  const std::string text = TypingText();
  // A number shown as a word takes no digits: none could make it readable.
  if ((!IsDigit(c) && c != separator) || !std::isfinite(Value) || text.size() >= MaxTypedText) return false;
  if (Format == fmDecimal) {
    if (Decimals >= MaxDecimals) return false;
    ++Decimals;
  } else if (Format == fmWhole) {
    if (c == separator) {
      Format = fmDecimal;
      Decimals = 0;
    }
  } else {
    return false;
  }
  SetText(text + c);
  ParseText();
  LayoutValid = 0;
  return true;
}

bool TMathConstObj::DeleteLast() {
  const char separator = UserDecimalSeparator();
  std::string text = TypingText();
  // What is left must be a number or nothing: "-" of "-5" or "IN" of "INF"
  // go as well, else the text would be rewritten from the value at once
  // and the number could never be deleted.
  while (!text.empty()) {
    if (text.back() == separator) {
      Format = fmWhole;
      Decimals = 0;
    } else if (Decimals > 0) {
      --Decimals;
    }
    text.pop_back();
    if (text.empty() || ReadNumber(text, separator)) break;
  }
  SetText(std::move(text));
  ParseText();
  LayoutValid = 0;
  return !Text().empty();
}

// ---- Values

// Each interface is implemented by one class alone (part_kinds.h).

bool TMathConstObj::SameValue(const TNumberPart& other) const {
  // The comparison is exact, without a tolerance, and a NaN equals nothing, itself included.
  return static_cast<const TMathConstObj&>(other).Value == Value;
}

TOwnedValue TMathConstObj::MakeValue() const {
  return TOwnedValue(TMathOnlyConstObj::FromConst(*this));
}

void TMathConstObj::SetFromValue(const TNodeValue& value) {
  const auto& number = static_cast<const TMathOnlyConstObj&>(value);
  SetValue(number.Value);
  // SetFormat resets the decimals to 2 or 0, so SetDecimals has to come last: a value with 5
  // decimals would otherwise show 2.
  SetFormat(number.Format);
  SetDecimals(number.Decimals);
}

}  // namespace tavlin
