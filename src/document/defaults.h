// What every document has once: its style sheet, the page setup that is
// the parent of every section's page setup, and two template equations
// (the placeholder box of a new equation and the "Space" template).
//
// All four always exist. The templates and the page setup draw with styles
// of this sheet; the page setup holds one control of each class, so every
// section finds each control here when it lacks its own. Loading makes the
// loaded sheet the current style sheet and leaves it so, since the records
// that follow in a document file resolve their style numbers against it.
#pragma once

#include <cstdint>
#include <memory>

#include "persist/stream_list.h"

namespace tavlin {

class TMathObj;
class TPageSetupObj;
class TStyleList;
class TStyleObj;

// Files from this version on store the style sheet and the page setup.
inline constexpr int16_t FirstDefaultsSheetVersion = 1050;
// Files before this version store an old format control for the page setup.
inline constexpr int16_t FirstPageSetupVersion = 1056;
// The second box of the "Space" template stands this far from its anchor.
inline constexpr int16_t SpaceBoxOffset = 20;

class TDefaults : public TStreamObject {
public:
  // A new sheet, DefBox, Space and the default page setup.
  TDefaults();
  ~TDefaults() override;
  TDefaults(const TDefaults&) = delete;
  TDefaults& operator=(const TDefaults&) = delete;

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  // A copy of the sheet, with clones of the three objects drawn in it.
  std::unique_ptr<TDefaults> Copy() const;

  // The style of plain text, whose leading is the document's line grid.
  TStyleObj& DefaultStyle() const;

  // Declared first so that it outlives the objects drawn in it.
  std::unique_ptr<TStyleList> Styles;
  std::unique_ptr<TMathObj> Space;
  std::unique_ptr<TMathObj> DefBox;
  std::unique_ptr<TPageSetupObj> PageSetup;

private:
  struct TBlank {};
  explicit TDefaults(TBlank);
};

// Adds to a document's page setup a default control of each class it
// lacks (an old format control or a damaged file may hold fewer).
void CompleteDefaultControls(TPageSetupObj& pageSetup, TStyleObj* style);

// Points a page setup, its style and its font control's style, at the
// styles of the same names in sheet (copied in when missing).
void RebindPageSetup(TPageSetupObj& pageSetup, TStyleList& sheet);

}  // namespace tavlin
