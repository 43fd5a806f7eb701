// The parts of a user-defined notation: text strings and straight lines
// placed around parameter slots, and the scale links that make a part grow
// with the parts it follows.
//
// A link makes its part follow a target's width (direction 0) or height
// (direction 1). `MinWidth` and `MinHeight` are the unscaled extents of the
// targets when the links were last set; a layout compares the targets'
// current extents with them. Targets are referred to, never owned; the
// owning object re-links them after loading. A part that follows itself,
// directly or through other parts, is measured once per layout instead of
// recursing: the walk through links stops at a part already being visited.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display/math_disp_obj.h"
#include "persist/collection.h"

namespace tavlin {

class TSymScaleObj : public TStreamObject {
public:
  static constexpr uint8_t Horizontal = 0;
  static constexpr uint8_t Vertical = 1;

  TSymScaleObj() = default;
  TSymScaleObj(TMathDispObj* target, uint8_t direction) : Target(target), Direction(direction) {}

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;
  // Two double-headed arrows along the target's edges in the direction.
  virtual void DrawMarker(TDC& dc) const;

  TMathDispObj* Target = nullptr;
  uint8_t Direction = Horizontal;
};

class TSymObj : public TMathDispObj {
public:
  static constexpr uint8_t StretchProportional = 0;
  static constexpr uint8_t StretchByExtra = 1;
  // No part is drawn thinner than this in either direction (unscaled).
  static constexpr int32_t MinimumThickness = 5;

  TSymObj() = default;
  explicit TSymObj(TStyleObj* style) : TMathDispObj(style) {}
  TSymObj(const TSymObj& other);

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;
  // Only the concrete part kinds can be copied: "Call to TSymObj.CloneMe".
  std::unique_ptr<TDisplayObj> CloneMe() const override;
  // Parts are not picked up by a selection band.
  bool TrackSelection(TDC& dc, TLPoint p, TLPoint q, TSelKind mode) override { return false; }
  // Valid only while every link target's layout is valid too.
  bool IsLayoutValid() override;

  virtual void DrawLinkMarkers(TDC& dc) const;

  void ComputeMinExtent();
  // Cycles a link to target through horizontal, vertical and none.
  void ToggleLink(TMathDispObj* target);
  // The extent the links ask for at the part's scale.
  void NeededExtent(TDC& dc, int32_t& w, int32_t& h);
  int LinkCount() const { return Links.GetCount(); }
  TSymScaleObj* Link(int index) const { return Links.At<TSymScaleObj>(index); }

  int16_t MinWidth = 0;
  int16_t MinHeight = 0;
  TCollection Links;
  uint8_t StretchMode = StretchByExtra;

protected:
  // Ends a layout: valid, not placed, and invalid when the extent is not
  // usable (usable again when it is). Returns the change of Height.
  int32_t FinishLayout(int16_t oldHeight);
  // Set while the part's links are walked.
  bool Visiting = false;
};

class TSymStrObj : public TSymObj {
public:
  static constexpr std::size_t MaxText = 30;

  TSymStrObj() = default;
  TSymStrObj(TStyleObj* style, std::string text) : TSymObj(style), Text(std::move(text)) {}

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;
  std::unique_ptr<TDisplayObj> CloneMe() const override;
  int32_t Layout(TDC& dc) override;
  void Paint(TDC& dc, TPaintInfo& info) override;
  // Height round(factor × CurFontHeight), width CurWidthPercent.
  const TFontSpec* MakeFont(double factor) const override;
  bool SameNotation(const TMathDispObj& other) const override;
  bool SamePlacement(const TMathDispObj& other) const override;

  void SetText(std::string text);
  void AppendChar(char c);
  // Takes text, style, FollowsObject and font flags of other, which ends.
  void TakeFrom(std::unique_ptr<TSymStrObj> other);

  int16_t CurWidthPercent = 0;
  int16_t CurFontHeight = 0;
  std::string Text;
  uint8_t FollowsObject = 0;
};

class TSymLineObj : public TSymObj {
public:
  TSymLineObj() = default;
  // A zero-length line at (x, y).
  TSymLineObj(TStyleObj* style, int32_t x, int32_t y);

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;
  void ScaleBy(double factor) override;
  std::unique_ptr<TDisplayObj> CloneMe() const override;
  // A line's anchor is always its centre: SetPos moves the line so that
  // point a of its box lands on (x, y) and sets the Centre anchor.
  void SetPos(int32_t x, int32_t y, TAnchor anchor) override;
  int32_t GetX(TAnchor anchor) const override;
  int32_t GetY(TAnchor anchor) const override;
  int32_t Layout(TDC& dc) override;
  void Paint(TDC& dc, TPaintInfo& info) override;
  // Also the same direction (lengths are not compared).
  bool SamePlacement(const TMathDispObj& other) const override;

  void SetEnds(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  int32_t MidX() const;
  int32_t MidY() const;

  double ScaleX = 1.0;
  double ScaleY = 1.0;
  int32_t DX = 0;
  int32_t DY = 0;
  uint8_t PenWidth = 2;
};

}  // namespace tavlin
