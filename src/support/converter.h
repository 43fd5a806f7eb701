// Measurement converters: a length held in twips and shown, parsed and
// limited in points or inches, and the binding of such a length to a
// dialog's edit box.
//
// `TConverterObj` holds the value; `TValidConverterObj` adds limits, which
// clamp the value and, while CheckRange is on, report the limit in an error
// box and leave Valid false; `TParaDataObj` keeps an edit box showing the
// value (or nothing, while Blank) and reads back what the user typed. Valid
// is true after every accepted value, so a dialog refuses to close while
// any converter's Validate answers false. Messages go through the message
// box seam; the edit box is reached through `TConverterEdit`, so that this
// code needs no widgets.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "persist/object.h"

namespace tavlin {

class TConverterObj : public TObject {
public:
  explicit TConverterObj(int32_t value = 0);

  virtual int32_t GetValue();
  virtual void SetValue(int32_t v);
  // Answers whether the value was valid; an invalid one is set once more,
  // so that what is shown is the last accepted value.
  virtual bool Validate();

  int32_t GetLogical();
  void SetLogical(int32_t n);
  double GetPoints();
  void SetPoints(double x);
  double GetInches();
  void SetInches(double x);

  // "12.0 pts" and 1.00 followed by a double quote, with the decimals below.
  std::string PointText();
  std::string InchText();

  // Any trailing characters other than digits are ignored (units as typed:
  // "12 pts", "12pt", 1.5 with a double quote). A text that is no number, or
  // one whose twips do not fit 32 bits, shows "<text> is not a valid value"
  // and leaves Valid false and the value unchanged.
  void ParsePoints(std::string_view text);
  void ParseInches(std::string_view text);

  bool Valid = true;
  int32_t Value;
  int16_t PointDecimals = 1;
  int16_t InchDecimals = 2;

protected:
  static std::string PointTextOf(int32_t twips, int decimals);
  static std::string InchTextOf(int32_t twips, int decimals);

private:
  void Parse(std::string_view text, int twipsPerUnit, void (TConverterObj::*set)(double));
};

class TValidConverterObj : public TConverterObj {
public:
  enum : uint8_t { UnitInches = 0, UnitPoints = 1 };
  // The current limit in twips.
  using TLimitSource = std::function<int32_t()>;

  explicit TValidConverterObj(int32_t value = 0);

  // Stores v, then clamps it to the minimum, or else to the maximum.
  void SetValue(int32_t v) override;
  virtual std::string MinMessage(int32_t limit) const;
  virtual std::string MaxMessage(int32_t limit) const;

  uint8_t Units = UnitInches;
  // Names the value in messages; empty: "Value".
  std::string Caption;
  // Off: limits clamp without a message and the value stays valid.
  bool CheckRange = true;
  // No limit while a bound is nil and its source unset; a set source
  // refreshes its bound before every check.
  std::unique_ptr<TConverterObj> MinValue;
  std::unique_ptr<TConverterObj> MaxValue;
  TLimitSource OnGetMax;
  TLimitSource OnGetMin;

protected:
  bool InPoints() const { return Units == UnitPoints; }
  // The value as this converter shows it.
  std::string UnitText(int32_t twips) const;

private:
  void Clamp(int32_t limit, std::string (TValidConverterObj::*message)(int32_t) const);
  std::string LimitMessage(int32_t limit, const char* bare, const char* captioned) const;
};

// The edit box that a `TParaDataObj` drives; the dialogs adapt their line
// edits to it. Text is model text (Windows-1252 bytes).
class TConverterEdit {
public:
  virtual ~TConverterEdit() = default;
  virtual std::string GetText() const = 0;
  // Setting the text is not an edit by the user, whether or not the edit's
  // change event calls Changed for it.
  virtual void SetText(const std::string& text) = 0;
  virtual void SetFocus() = 0;
};

class TParaDataObj : public TValidConverterObj {
public:
  // edit (not owned, may be nil) shows the value from the start.
  explicit TParaDataObj(TConverterEdit* edit);

  // Reads what the user typed, when anything was; a refused text puts the
  // focus back on the edit.
  int32_t GetValue() override;
  void SetValue(int32_t v) override;
  void SetBlank(bool b);
  // One step of a spin button (1 point or 0.1 inch) that stops at a limit
  // without a message.
  void Increment();
  void Decrement();
  // The edit's change event.
  void Changed();

  bool Blank = false;
  bool Edited = false;
  TConverterEdit* Edit;

private:
  void Step(int direction);
  void ShowValue();
};

}  // namespace tavlin
