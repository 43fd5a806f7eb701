// The control objects that a page setup lists for its section: page margins
// and orientation, the font, tab spacing, the position of rule identifiers
// and equation numbering.
//
// Every control is a small streamable record that starts with UseDefaults.
// Measures are logical units (0.1 mm) in memory and in current files; files
// below version 1053 measured margins, tab spacing and the rule-identifier
// position in 1/192 inch, and loading converts them. A converted value that
// does not fit 16 bits is clamped and reported to the diagnostic hook, so a
// damaged record never wraps around. The control classes are final: a page
// setup holds at most one control of each class, and "the same class" is
// always the exact class.
//
// The controls reach the objects they govern through two small interfaces
// that the governed classes implement (text paragraphs, math objects with a
// rule display), so this file needs neither class.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "display/display_obj.h"
#include "persist/collection.h"
#include "persist/stream_list.h"

namespace tavlin {

class TStyleObj;
class TTabCtrlObj;

// What the margin and tab controls set in a text paragraph.
class TColumnHolder {
public:
  virtual ~TColumnHolder() = default;
  // The document x of the column's left and right edges.
  virtual void SetMargins(int16_t left, int16_t right) = 0;
  // The tab control in force; not owned.
  virtual void SetTabCtrl(const TTabCtrlObj* control) = 0;
};

// A math object whose rule label the rule-identifier control places.
class TRuleDisplayHolder {
public:
  virtual ~TRuleDisplayHolder() = default;
  // None when the object carries no rule display.
  virtual TDisplayObj* RuleDisplay() = 0;
};

class TControlObj : public TStreamObject {
public:
  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  // A copy of the same class.
  virtual std::unique_ptr<TControlObj> Clone() const = 0;
  // Copies other's fields when other is of the same class; else nothing.
  virtual void Assign(const TControlObj& other) = 0;
  virtual void ApplyTo(TDisplayObj& obj) = 0;
  virtual void WriteRTF(TExportStream& stream, TRTFContext& context) const {}

  // 1 when a section's control follows the document's defaults.
  uint8_t UseDefaults = 0;
};

// Clone and Assign for a final control class T, by its copy operations.
template <class T>
class TControlOf : public TControlObj {
public:
  std::unique_ptr<TControlObj> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
  void Assign(const TControlObj& other) override {
    if (auto* same = dynamic_cast<const T*>(&other)) static_cast<T&>(*this) = *same;
  }
};

// A measure of a record older than version 1053, in 1/192 inch, in logical
// units: round(v × 254 / 192), clamped to 16 bits with a diagnostic naming
// `where` when it does not fit.
int16_t OldUnitsToLogical(int16_t value, const char* where);

// Reads a control list: a plain collection (not a sorted one) of controls,
// without nil items; anything else is ObjStrError naming `where`. A second
// control of a class already listed is dropped with a diagnostic.
std::unique_ptr<TCollection> ReadControls(TObjectStream& stream, const char* where);
// The index of the first control of exactly that class in a control list;
// -1 when there is none.
int IndexOfControl(const TCollection& list, const std::type_info& type);

inline constexpr int16_t DefaultMargin = 127;      // half an inch
inline constexpr int16_t DefaultTabSpacing = 127;  // half an inch
inline constexpr int16_t DefaultRuleIDPos = 1524;  // six inches

class TMarginCtrlObj final : public TControlOf<TMarginCtrlObj> {
public:
  TMarginCtrlObj() = default;
  TMarginCtrlObj(int16_t left, int16_t right, int16_t top, int16_t bottom, bool landscape);

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;
  // A paragraph moves to the left margin (keeping its top, anchored top-left) and
  // takes the column between the margins; other objects stay as they are.
  void ApplyTo(TDisplayObj& obj) override;
  // Mode 2 writes the document's paper and margins, any other mode the
  // section's, all in twips.
  void WriteRTF(TExportStream& stream, TRTFContext& context) const override;

  // 8.5 by 11 inches, turned in landscape.
  int32_t PageWidth() const;
  int32_t PageHeight() const;
  int32_t ColumnRight() const { return PageWidth() - RightMargin; }
  // False when the margins leave no printable width or height. Such a
  // control is kept as stored (a damaged file, an old program's values);
  // pagination asks here and must not lay pages out with it.
  bool UsableMargins() const;

  int16_t LeftMargin = DefaultMargin;
  int16_t RightMargin = DefaultMargin;
  int16_t TopMargin = DefaultMargin;
  int16_t BottomMargin = DefaultMargin;
  uint8_t Landscape = 0;
};

// Stored without fields; it holds the style of the section, applies
// nothing and writes nothing.
class TFontCtrlObj final : public TControlOf<TFontCtrlObj> {
public:
  TFontCtrlObj() = default;
  explicit TFontCtrlObj(TStyleObj* style) : Style(style) {}

  // The style is not stored: a loaded control refers to the current style
  // sheet's base style (none without a current sheet).
  void Load(TObjectStream& stream) override;
  void ApplyTo(TDisplayObj& obj) override {}

  TStyleObj* Style = nullptr;  // not owned
};

class TTabCtrlObj final : public TControlOf<TTabCtrlObj> {
public:
  TTabCtrlObj() = default;
  TTabCtrlObj(bool tabsOn, int16_t spacing) : TabsOn(tabsOn ? 1 : 0), TabSpacing(spacing) {}

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;
  // A paragraph takes this control and must be laid out again.
  void ApplyTo(TDisplayObj& obj) override;

  // The count-th regular stop after x for a column that starts at origin:
  // origin when origin ≥ x, else origin + (trunc((x - origin) / spacing) +
  // count) × spacing. Without a control, with tabs off, or with a spacing
  // below 1 (a damaged file) a tab advances x by 100.
  static int32_t TabStop(const TTabCtrlObj* control, int32_t origin, int32_t x, int32_t count);

  uint8_t TabsOn = 1;
  int16_t TabSpacing = DefaultTabSpacing;
};

// The two option bytes are stored and copied but change nothing.
class TRuleIDCtrlObj final : public TControlOf<TRuleIDCtrlObj> {
public:
  TRuleIDCtrlObj() = default;
  TRuleIDCtrlObj(uint8_t option1, int16_t pos, uint8_t option2) : Option1(option1), RuleIDPos(pos), Option2(option2) {}

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;
  // The rule display of a math object moves to x = RuleIDPos, keeping its
  // y and anchor, and must be laid out again.
  void ApplyTo(TDisplayObj& obj) override;

  uint8_t Option1 = 1;
  int16_t RuleIDPos = DefaultRuleIDPos;
  uint8_t Option2 = 0;
};

// Equation numbering: every field is stored and copied, none has an effect
// on layout, painting or export.
class TEquNumCtrlObj final : public TControlOf<TEquNumCtrlObj> {
public:
  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;
  void ApplyTo(TDisplayObj& obj) override {}

  std::string Prefix = " ";
  std::string Suffix = " ";
  int16_t Position = DefaultRuleIDPos;
  int16_t Format = 2;
  uint8_t Option = 0;
  int16_t StartNumber = 1;
};

}  // namespace tavlin
