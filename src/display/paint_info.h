// The small records that travel with painting and hit-testing: the paint
// context, a location inside a nested object, and the last mouse event.
#pragma once

#include <cstdint>
#include <memory>

#include "display/display_obj.h"

namespace tavlin {

// Display-option bits of TPaintInfo::Options.
inline constexpr uint16_t poSectionMarks = 0x01;
inline constexpr uint16_t poPageBreaks = 0x02;
inline constexpr uint16_t poFormatMarks = 0x20;
inline constexpr uint16_t poPagePreview = 0x80;
inline constexpr uint16_t poHighlightText = PaintSelected;
inline constexpr uint16_t poReplaceColor = PaintReplaceable;
inline constexpr uint16_t poBandOnly = 0x8000;
// The options of the document window and of picture export.
inline constexpr uint16_t poDocumentWindow = 127;
inline constexpr uint16_t poPictureExport = 220;

class TPaintInfo : public TObject {
public:
  int32_t PageWidth = 2159;   // 8.5 inches
  int32_t PageHeight = 2794;  // 11 inches
  uint16_t Options = 0;
  TLRect ClipRect;
  uint8_t ShowRuleMarks = 1;
  int32_t BandTop = 0;
  int32_t BandBottom = 0;

  // The text colour that the options ask for.
  TColor TextColor() const;
};

// The position of a part inside its owner, and the location inside that
// part; -1 when unset.
class THilightLoc : public TObject {
public:
  explicit THilightLoc(int32_t index = -1, std::unique_ptr<THilightLoc> inner = nullptr)
      : Index(index), Inner(std::move(inner)) {}

  int32_t Index;
  std::unique_ptr<THilightLoc> Inner;
};

// The last mouse event of a window.
class TMouseObj : public TPointObj {
public:
  // Records a device point as a logical position; Inside tells whether it
  // lay in Area.
  void Record(TDC& dc, int32_t deviceX, int32_t deviceY, uint8_t button, uint8_t shift);

  uint8_t Button = 0;
  uint8_t Shift = 0;
  uint8_t Inside = 0;
  TLRect Area;
};

}  // namespace tavlin
