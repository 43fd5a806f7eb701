/*
 * Holds a length in twips, converts it to and from points, inches and logical units, and keeps it
 * within limits and in step with an edit box. Typed text goes through Parse and a unit setter into
 * the virtual SetValue, so parsed and stepped numbers meet the same limits and display refresh as
 * values set directly. Storing a value sets Valid; a reported limit or a refused text clears it
 * afterwards. TParaDataObj only marks typing in Changed and parses it at the next GetValue, so
 * reading a value can itself show an error box and move the focus.
 */
#include "support/converter.h"

#include <limits>
#include <optional>

#include "support/message_box.h"
#include "support/number_utils.h"
#include "support/units.h"

namespace tavlin {

namespace {

constexpr double PointStep = 1;
constexpr double InchStep = 0.1;

void ShowError(const std::string& text) {
  MessageDlg(text, TMsgKind::Error, mbOK, 0);
}

// Whether x units round to twips within 32 bits.
bool FitsTwips(double x, int twipsPerUnit) {
  // The test stays in floating point, so a product too large for int32_t is never cast to it:
  // 1500000 inches make 2160000000 twips, above 2147483647, and are refused.
  long double twips = RoundHalfEven(static_cast<long double>(x * twipsPerUnit));
  return twips >= std::numeric_limits<int32_t>::min() && twips <= std::numeric_limits<int32_t>::max();
}

// The bound that applies now: refreshed from its source when one is set.
std::optional<int32_t> CurrentLimit(const TValidConverterObj::TLimitSource& source,
                                    std::unique_ptr<TConverterObj>& bound) {
  if (source) {
    if (!bound) bound = std::make_unique<TConverterObj>();
    bound->SetValue(source());
  }
  if (!bound) return std::nullopt;
  return bound->GetValue();
}

// Spin steps run with CheckRange off and always end with it on again.
class TSilentRange {
public:
  explicit TSilentRange(bool& checkRange) : CheckRange(checkRange) { CheckRange = false; }
  ~TSilentRange() { CheckRange = true; }
  TSilentRange(const TSilentRange&) = delete;
  TSilentRange& operator=(const TSilentRange&) = delete;

private:
  bool& CheckRange;
};

}  // namespace

// TConverterObj

TConverterObj::TConverterObj(int32_t value) : Value(value) {}

int32_t TConverterObj::GetValue() {
  return Value;
}

void TConverterObj::SetValue(int32_t v) {
  Value = v;
  Valid = true;
}

// GetValue must run before Valid is read, because in TParaDataObj it parses pending text and may
// change the flag.
bool TConverterObj::Validate() {
  int32_t v = GetValue();
  bool found = Valid;
  if (!found) SetValue(v);
  return found;
}

int32_t TConverterObj::GetLogical() {
  return RoundToInt32(GetValue() * double(LogicalPerInch) / TwipsPerInch);
}

void TConverterObj::SetLogical(int32_t n) {
  SetValue(RoundToInt32(n * double(TwipsPerInch) / LogicalPerInch));
}

double TConverterObj::GetPoints() {
  return GetValue() * 0.05;
}

void TConverterObj::SetPoints(double x) {
  SetValue(RoundToInt32(x * TwipsPerPoint));
}

double TConverterObj::GetInches() {
  return double(GetValue()) / TwipsPerInch;
}

void TConverterObj::SetInches(double x) {
  SetValue(RoundToInt32(x * TwipsPerInch));
}

std::string TConverterObj::PointText() {
  return PointTextOf(GetValue(), PointDecimals);
}

std::string TConverterObj::InchText() {
  return InchTextOf(GetValue(), InchDecimals);
}

std::string TConverterObj::PointTextOf(int32_t twips, int decimals) {
  return NumToStr(decimals, twips * 0.05) + " pts";
}

std::string TConverterObj::InchTextOf(int32_t twips, int decimals) {
  return NumToStr(decimals, static_cast<long double>(twips) / TwipsPerInch) + "\"";
}

void TConverterObj::ParsePoints(std::string_view text) {
  Parse(text, TwipsPerPoint, &TConverterObj::SetPoints);
}

void TConverterObj::ParseInches(std::string_view text) {
  Parse(text, TwipsPerInch, &TConverterObj::SetInches);
}

void TConverterObj::Parse(std::string_view text, int twipsPerUnit, void (TConverterObj::*set)(double)) {
  std::string_view number = text;
  while (!number.empty() && !(number.back() >= '0' && number.back() <= '9')) number.remove_suffix(1);
  std::optional<long double> x = ParseDecimal(number);
  // The range is tested before the setter runs, because a refused number must leave Value alone.
  // An accepted one can still be clamped by the limits in SetValue.
  if (x && FitsTwips(double(*x), twipsPerUnit)) {
    (this->*set)(double(*x));
    return;
  }
  ShowError(std::string(text) + " is not a valid value");
  Valid = false;
}

// TValidConverterObj

TValidConverterObj::TValidConverterObj(int32_t value) : TConverterObj(value) {}

void TValidConverterObj::SetValue(int32_t v) {
  // The base call sets Valid, so it has to precede Clamp, which may clear it. The maximum is
  // consulted only if the minimum did not clamp.
  TConverterObj::SetValue(v);
  if (std::optional<int32_t> min = CurrentLimit(OnGetMin, MinValue); min && v < *min)
    Clamp(*min, &TValidConverterObj::MinMessage);
  else if (std::optional<int32_t> max = CurrentLimit(OnGetMax, MaxValue); max && v > *max)
    Clamp(*max, &TValidConverterObj::MaxMessage);
}

void TValidConverterObj::Clamp(int32_t limit, std::string (TValidConverterObj::*message)(int32_t) const) {
  // Value is written directly, since going through the virtual SetValue would run the limit checks
  // again.
  Value = limit;
  if (!CheckRange) return;
  ShowError((this->*message)(limit));
  Valid = false;
}

std::string TValidConverterObj::MinMessage(int32_t limit) const {
  return LimitMessage(limit, "Value must be >=", " must be >= ");
}

std::string TValidConverterObj::MaxMessage(int32_t limit) const {
  return LimitMessage(limit, "Value must be <=", " must be <= ");
}

std::string TValidConverterObj::LimitMessage(int32_t limit, const char* bare, const char* captioned) const {
  return (Caption.empty() ? std::string(bare) : Caption + captioned) + UnitText(limit);
}

std::string TValidConverterObj::UnitText(int32_t twips) const {
  return InPoints() ? PointTextOf(twips, PointDecimals) : InchTextOf(twips, InchDecimals);
}

// TParaDataObj

TParaDataObj::TParaDataObj(TConverterEdit* edit) : Edit(edit) {
  ShowValue();
}

int32_t TParaDataObj::GetValue() {
  // Typed text is parsed once: Edited is cleared first, and later reads return the stored Value.
  // An empty text keeps the old value.
  if (!Edited) return Value;
  Edited = false;
  if (!Edit) return Value;
  std::string text = Edit->GetText();
  if (text.empty()) return Value;
  if (InPoints())
    ParsePoints(text);
  else
    ParseInches(text);
  if (!Valid) Edit->SetFocus();
  return Value;
}

void TParaDataObj::SetValue(int32_t v) {
  // Clamping comes first, so the edit shows the limited value and not the one passed in.
  TValidConverterObj::SetValue(v);
  ShowValue();
}

void TParaDataObj::SetBlank(bool b) {
  Blank = b;
  ShowValue();
}

void TParaDataObj::Increment() {
  Step(1);
}

void TParaDataObj::Decrement() {
  Step(-1);
}

// GetPoints and GetInches take in pending typed text first, so a step starts from what the user
// typed. In inches, 1440 twips step up to 1.1 inches, or 1584 twips.
void TParaDataObj::Step(int direction) {
  TSilentRange silent(CheckRange);
  if (InPoints())
    SetPoints(GetPoints() + direction * PointStep);
  else
    SetInches(GetInches() + direction * InchStep);
}

void TParaDataObj::Changed() {
  Edited = true;
  Blank = Edit && Edit->GetText().empty();
}

void TParaDataObj::ShowValue() {
  if (!Edit) return;
  Edit->SetText(Blank ? std::string() : UnitText(Value));
  // Cleared only after SetText, whose change event may have called Changed and marked the
  // program's own text as typed.
  Edited = false;
}

}  // namespace tavlin
