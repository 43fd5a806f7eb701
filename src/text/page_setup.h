// The page setup that starts a section: a section break with the list of
// the controls that govern the section's objects.
//
// A page setup owns its controls, at most one of each class; a section
// lists only the controls that differ from the document's defaults, and
// lookups fall through to Parent, the defaults' page setup (not owned; none
// for the defaults' own). The list is never none and holds only controls;
// one read from a file is checked by ReadControls.
#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>

#include "persist/collection.h"
#include "text/break_obj.h"
#include "text/control_obj.h"

namespace tavlin {

// The distance of the margin marks from the column's edges.
inline constexpr int32_t MarginMarkGap = 24;

class TPageSetupObj : public TBreakObj {
public:
  // A continuous section break, with no controls and no height, anchored
  // and laid out as every new break is; loading anchors it at its top-left
  // and lays it out anew.
  TPageSetupObj() : TPageSetupObj(nullptr, nullptr, 0) {}
  TPageSetupObj(TStyleObj* style, TPageSetupObj* parent, int32_t y);
  // The copy shares Parent and clones every control.
  TPageSetupObj(const TPageSetupObj& other);
  TPageSetupObj& operator=(const TPageSetupObj&) = delete;

  // The document defaults' page setup: a font control with style, and a
  // margin, tab, rule-identifier and equation-number control, each with
  // UseDefaults 1 and the default values.
  static std::unique_ptr<TPageSetupObj> CreateDefaults(TStyleObj* style);

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  // Also takes over other's Parent and, for a page setup, its controls.
  void AssignBreak(std::unique_ptr<TBreakObj> other) override;

  // The first control of exactly that class here, else Parent's, else
  // none.
  TControlObj* FindControl(const std::type_info& type) const;
  template <class T>
  T* FindControl() const {
    return static_cast<T*>(FindControl(typeid(T)));
  }
  // Frees every control of the same class here and appends control.
  void SetControl(std::unique_ptr<TControlObj> control);
  // Removes the first control of that class from this list (never from
  // Parent's) and returns it; none when there is none.
  std::unique_ptr<TControlObj> TakeControl(const std::type_info& type);

  // Applies the margin, font, tab, rule-identifier and equation-number
  // controls in force, in that order, to obj.
  void ApplyControls(TDisplayObj& obj) const;
  // For each control of other's own list, the control of that class that
  // FindControl finds here (Parent's when this list has none) takes its
  // values.
  void AssignControls(const TPageSetupObj& other);

  std::unique_ptr<TDisplayObj> CloneMe() const override;
  bool InSelectionBand(const TLRect& band, TSelKind mode) override;
  // Width is the page width of the margins in force (0 without); Height
  // the style's line height. Returns the change of Height.
  int32_t Layout(TDC& dc) override;
  // With paint option poSectionMarks: the caption between dotted lines
  // over the column, with a mark at each margin.
  void Paint(TDC& dc, TPaintInfo& info) override;
  // Unless in the document header (mode 2), the section keywords; then the
  // RTF of this section's own controls, in list order.
  void WriteRTF(TExportStream& stream, TRTFContext& context) override;

  // "(Section break - continuous)" or "(Section break - new page)".
  const char* Caption() const;

  const TCollection& Controls() const { return *ControlList; }

  TPageSetupObj* Parent = nullptr;

private:
  std::unique_ptr<TCollection> ControlList;
};

}  // namespace tavlin
