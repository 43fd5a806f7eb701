// The toolkit's font object: face, size, colour and style bits, as a style
// and the font dialog hold them.
//
// Fonts run at 254 pixels per inch, so `Height` is in logical units (0.1
// mm): negative for the character height, positive for the cell height, as
// in the platform's logical-font record. `Size` is derived from it in whole
// points, with the opposite sign (a 12-point font has height -42). Every
// property change calls `Changed`, which a style uses to refresh its font
// cache. Style bits outside `FontStyleMask` are never kept.
#pragma once

#include <cstdint>
#include <string>

#include "persist/object.h"
#include "support/color_list.h"

namespace tavlin {

inline constexpr uint8_t fsBold = 1;
inline constexpr uint8_t fsItalic = 2;
inline constexpr uint8_t fsUnderline = 4;
inline constexpr uint8_t fsStrikeOut = 8;
inline constexpr uint8_t FontStyleMask = fsBold | fsItalic | fsUnderline | fsStrikeOut;

inline constexpr char DefaultFaceName[] = "Times New Roman";
inline constexpr int32_t DefaultPointSize = 12;

class TFont : public TObject {
public:
  // "Times New Roman", 12 points, black, no style bits.
  TFont();
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  // Copies face, height, colour and style bits.
  virtual void Assign(const TFont& source);

  const std::string& GetFace() const { return Face; }
  void SetFace(std::string face);
  int32_t GetHeight() const { return Height; }
  void SetHeight(int32_t height);
  int32_t GetSize() const;
  void SetSize(int32_t points);
  TColor GetColor() const { return Color; }
  void SetColor(TColor color);
  uint8_t GetStyle() const { return Style; }
  void SetStyle(uint8_t bits);

protected:
  virtual void Changed() {}

private:
  std::string Face = DefaultFaceName;
  int32_t Height;
  TColor Color = ColorBlack;
  uint8_t Style = 0;
};

}  // namespace tavlin
