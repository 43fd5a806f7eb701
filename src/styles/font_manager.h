// The font cache: one list of created fonts per face, shared by every style
// of the run.
//
// `FontManager` holds one `THandleList` per face name (compared exactly);
// a list, once made, lives as long as the manager, so styles keep plain
// references to theirs. A list hands out one `TFontSpec` per height, width
// and style bits and owns it until `ReleaseAll`, which the shell calls when
// a document window closes and when the application is deactivated. A font
// that cannot be created is never cached: the next request tries again.
// Fonts are made through the manager's factory, which tests replace to
// count or refuse creations.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "persist/collection.h"
#include "support/font_spec.h"

namespace tavlin {

// Makes the font of a logical-font record; nullptr when it cannot.
using TFontFactory = std::function<std::unique_ptr<TFontSpec>(const TLogFont&)>;
std::unique_ptr<TFontSpec> CreatePlatformFont(const TLogFont& logFont);

class TFontHandleObj : public TObject {
public:
  TFontHandleObj(std::unique_ptr<TFontSpec> handle, int16_t fontHeight, int16_t charWidth, uint8_t flags)
      : Handle(std::move(handle)), FontHeight(fontHeight), CharWidth(charWidth), Flags(flags) {}

  std::unique_ptr<TFontSpec> Handle;
  int16_t FontHeight;
  int16_t CharWidth;
  // Bit 0 bold, bit 1 italic, bit 2 underline, bit 3 strike-out.
  uint8_t Flags;
};

class THandleList : public TCollection {
public:
  THandleList(std::string faceName, const TFontFactory& factory);

  // The font of |height| logical units (the character height) whose
  // average character width is widthPercent of it (0: the face's own),
  // with the style bits of flags; nullptr when it cannot be created.
  const TFontSpec* GetFont(int32_t height, int32_t widthPercent, uint8_t flags);

  const std::string FaceName;
  // The record every font of the face starts from.
  TLogFont Template;

private:
  const TFontFactory& Factory;
};

class TFontManager : public TCollection {
public:
  explicit TFontManager(TFontFactory factory = CreatePlatformFont);

  THandleList& GetFaceCache(std::string_view face);
  // Frees every created font; the face lists stay.
  void ReleaseAll();

private:
  TFontFactory Factory;
};

inline TRunGlobal<TFontManager> FontManager("FontManager");

}  // namespace tavlin
