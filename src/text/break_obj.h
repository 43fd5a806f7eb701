// Page breaks: the common break object, the soft breaks that pagination
// makes and the hard breaks that the user inserts.
//
// A break spans the whole width of the page: it contains every point and
// meets every rectangle of its vertical band, whatever x. Soft breaks are
// transient: pagination removes and recreates them, and they are never
// copied or selected. AssignBreak consumes the break it is given, so that a
// page setup can take over another's controls without copying them. A
// loaded break carries less than a page (ReadCarry).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "display/char_disp_obj.h"
#include "display/paint_info.h"

namespace tavlin {

// The kinds of BreakKind, stored as this byte.
enum class TBreakKind : uint8_t { SoftPage = 0, HardPage = 1, NewPageSection = 2, ContinuousSection = 3 };

// Gap between a break's caption and its dotted lines: 10 points.
inline constexpr int32_t CaptionGap = 35;

// Reads the Carry of a break record (reader names the class in the
// message). A carry is what the page's last line puts on the next page, so
// it is less than a page: 0 to TallestPage - 1; anything else is
// ObjStrError.
int16_t ReadCarry(TObjectStream& stream, const TStreamObject& reader);

class TBreakObj : public TCharDispObj {
public:
  // At X 0, anchored at the middle of its left edge, 4 units high, laid out.
  TBreakObj() : TBreakObj(nullptr) {}
  explicit TBreakObj(TStyleObj* style);

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  // Takes over BreakKind, Carry, PaperY and ObjIndex of other, which is
  // destroyed.
  virtual void AssignBreak(std::unique_ptr<TBreakObj> other);

  bool ContainsPoint(int32_t x, int32_t y) override;
  bool IntersectsRect(const TLRect& r) override;
  bool IsBreak() const override { return true; }
  int32_t Layout(TDC& dc) override;
  // "\softpage" or "\page" for page breaks, nothing for section breaks;
  // the writer continues from the break's middle (context.Origin.Y).
  void WriteRTF(TExportStream& stream, TRTFContext& context) override;

  TBreakKind BreakKind = TBreakKind::SoftPage;
  // How far above the break the object that straddles it begins.
  int16_t Carry = 0;
  // Index in the display collection of the object that straddles it.
  int16_t ObjIndex = 0;
  // The top of the following page in the preview's stacked pages.
  int32_t PaperY = 0;

protected:
  // The leading of the style in logical units; 0 without a style.
  int16_t StyleLineHeight() const;
  // The colour of captions: the selection's mark colour, else the one the
  // paint options ask for.
  TColor CaptionColor(const TPaintInfo& info) const;
  // Draws caption from x with its middle at y, and dotted lines from the
  // clip rectangle's left edge to CaptionGap before it and from CaptionGap
  // after it to the right edge, each only when it has positive length.
  static void DrawCaption(TDC& dc, const TLRect& clip, std::string_view caption, int32_t x, int32_t y,
                          const TLSize& size, TColor color);
  // Page breaks show with flag poPageBreaks, and never in the page preview.
  static bool ShowsPageBreaks(const TPaintInfo& info);
};

// Selects an object's style font in a colour for a caption and measures the
// caption with it; the font is put back when the guard ends. Without a font
// nothing is selected and the size is 0.
class TCaptionFont {
public:
  TCaptionFont(TDC& dc, const TCharDispObj& owner, std::string_view caption, TColor color);
  ~TCaptionFont();
  TCaptionFont(const TCaptionFont&) = delete;
  TCaptionFont& operator=(const TCaptionFont&) = delete;

  TLSize Size;

private:
  TDC& Surface;
  bool Selected = false;
};

class TSoftPageBrkObj : public TBreakObj {
public:
  TSoftPageBrkObj() = default;
  TSoftPageBrkObj(TStyleObj* style, int32_t y, int32_t paperY);

  bool IsSelected() const override { return false; }
  void SetSelected(bool on) override {}
  std::unique_ptr<TDisplayObj> CloneMe() const override { return nullptr; }
  // A dashed navy line across the clip rectangle at the break's middle.
  void Paint(TDC& dc, TPaintInfo& info) override;
};

class THardPageBrkObj : public TBreakObj {
public:
  THardPageBrkObj() = default;
  // Anchored at its top-left, one line of its style high.
  THardPageBrkObj(TStyleObj* style, TBreakKind kind, int32_t paperY, int32_t y);

  std::unique_ptr<TDisplayObj> CloneMe() const override;
  // Height becomes the style's line height; returns the change.
  int32_t Layout(TDC& dc) override;
  // "(Page break)" centred on the page of the paint information, between
  // dotted lines; the break takes that page's width as its Width.
  void Paint(TDC& dc, TPaintInfo& info) override;
};

}  // namespace tavlin
