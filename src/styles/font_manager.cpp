/*
 * Finds a font in two linear searches, first by face and then by height, width and style bits, and
 * creates one only when the second finds nothing. Each list refers to the manager's factory, so it
 * must not outlive the manager. Pointers from GetFont dangle after ReleaseAll and have to be
 * requested again.
 */
#include "styles/font_manager.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "styles/font.h"
#include "support/number_utils.h"

namespace tavlin {

std::unique_ptr<TFontSpec> CreatePlatformFont(const TLogFont& logFont) {
  return std::make_unique<TFontSpec>(logFont);
}

THandleList::THandleList(std::string faceName, const TFontFactory& factory)
    : FaceName(std::move(faceName)), Factory(factory) {
  Template.FaceName = FaceName;
}

// The request is normalised before the search, so heights 42 and -42 share one entry. Widening to
// 64 bits lets even the lowest int32_t have a magnitude.
const TFontSpec* THandleList::GetFont(int32_t height, int32_t widthPercent, uint8_t flags) {
  // A whole number needs no rounding, only the 16-bit limit.
  const auto fontHeight = static_cast<int16_t>(std::min<int64_t>(std::abs(int64_t{height}), INT16_MAX));
  // Height 42 at 50 percent gives width 21.
  const int16_t width = widthPercent != 0 ? RoundToInt16(widthPercent * (fontHeight * 0.01L)) : 0;
  flags &= FontStyleMask;
  for (TObject* item : *this) {
    const auto* cached = static_cast<const TFontHandleObj*>(item);
    if (cached->FontHeight == fontHeight && cached->CharWidth == width && cached->Flags == flags)
      return cached->Handle.get();
  }

  TLogFont logFont = Template;
  // Negative asks for the character height rather than the cell height.
  logFont.Height = -fontHeight;
  logFont.Width = width;
  logFont.Weight = flags & fsBold ? FontWeightBold : FontWeightNormal;
  logFont.Italic = (flags & fsItalic) != 0;
  logFont.Underline = (flags & fsUnderline) != 0;
  logFont.StrikeOut = (flags & fsStrikeOut) != 0;
  std::unique_ptr<TFontSpec> created = Factory(logFont);
  if (!created) return nullptr;
  auto entry = std::make_unique<TFontHandleObj>(std::move(created), fontHeight, width, flags);
  // Taken before Add receives the entry; moving the entry's owner does not move the font.
  const TFontSpec* handle = entry->Handle.get();
  Add(std::move(entry));
  return handle;
}

TFontManager::TFontManager(TFontFactory factory) : Factory(std::move(factory)) {}

THandleList& TFontManager::GetFaceCache(std::string_view face) {
  for (TObject* item : *this) {
    auto* list = static_cast<THandleList*>(item);
    if (list->FaceName == face) return *list;
  }
  auto list = std::make_unique<THandleList>(std::string(face), Factory);
  THandleList& added = *list;
  Add(std::move(list));
  return added;
}

void TFontManager::ReleaseAll() {
  for (TObject* item : *this) static_cast<THandleList*>(item)->FreeAll();
}

}  // namespace tavlin
