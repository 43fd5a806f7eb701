// A display object placed relative to a parent part, with its own scale:
// the base of every piece of math notation.
//
// A part is attached at its `OwnAnchor` point to its parent's
// `ParentAnchor` point, `OffsetX`, `OffsetY` away in unscaled units; `Place`
// derives the position from the parent, `MoveTo` derives the offsets from a
// position, so the two reproduce each other. Anchors 9 and 10 are the
// baseline here. A scale of 0 or less (a damaged file) makes the part
// invalid but never divides by zero, and a cycle of parents is cut instead
// of recursed into.
#pragma once

#include <memory>
#include <vector>

#include "display/char_disp_obj.h"
#include "display/paint_info.h"

namespace tavlin {

class TMathDispObj : public TCharDispObj {
public:
  // Scales are compared with this tolerance.
  static constexpr double ScaleTolerance = 1e-9;
  // How close to an attachment point a hit must be, in logical units.
  static constexpr int32_t ConnectionReach = 10;

  TMathDispObj() = default;
  explicit TMathDispObj(TStyleObj* style) : TCharDispObj(style) {}

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  // Also scales the offsets and the baseline.
  void ScaleBy(double factor) override;
  void MoveTo(int32_t x, int32_t y, TAnchor anchor) override;
  bool IsValid() const override;
  // Height round(font height × factor × Scale), width WidthPercent.
  const TFontSpec* MakeFont(double factor) const override;

  // which = 0 near the own attachment point, 1 near the parent-side point.
  virtual bool HitConnection(int32_t x, int32_t y, int& which);
  // True when this part is neither obj nor any parent of obj.
  virtual bool NotAncestorOf(const TDisplayObj* obj) const;
  virtual bool IsPlaced() { return IsLayoutValid() && Placed; }
  virtual void Place();
  virtual void SetScale(double scale);
  virtual int32_t GetBaseline() const { return GetY(TAnchor::TopLeft) + Height / 2; }
  // SetPos at the point of its own anchor moved by (dx, dy); composites
  // that move their parts in SetPos measure that point once.
  virtual void MoveBy(int32_t dx, int32_t dy) { SetPos(GetX(Anchor) + dx, GetY(Anchor) + dy, Anchor); }
  // Composites give the innermost part at the point.
  virtual bool HitTest(int32_t x, int32_t y, TMathDispObj*& found);
  virtual std::unique_ptr<THilightLoc> FindHighlight(TDisplayState state) { return nullptr; }
  virtual TMathDispObj* SelectAt(const THilightLoc* loc);
  virtual void CollectInState(std::vector<TMathDispObj*>& list, TDisplayState state);
  virtual bool SameNotation(const TMathDispObj& other) const { return SamePlacement(other); }
  virtual bool SamePlacement(const TMathDispObj& other) const;
  virtual TMathDispObj* FindOwnerOf(const TMathDispObj* part) { return nullptr; }

  TDisplayObj* Parent = nullptr;
  int16_t BaselineOffset = 0;
  TAnchor OwnAnchor = TAnchor::TopLeft;
  TAnchor ParentAnchor = TAnchor::TopLeft;
  int16_t OffsetX = 0;
  int16_t OffsetY = 0;
  double Scale = 1.0;
  uint8_t WidthPercent = 0;

protected:
  int32_t TopEdge() const override;
  int32_t BaselineY(int32_t top) const override { return GetBaseline(); }
  // Scale as a divisor: 1 when the scale is not usable.
  double DivisorScale() const { return Scale > ScaleTolerance ? Scale : 1.0; }

private:
  bool Placing = false;
};

}  // namespace tavlin
