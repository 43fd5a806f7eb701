/*
 * Checks the two-level font cache: the manager keeps a list per face name, and a list keeps the
 * fonts made for its face by height, width and style flags. Requested records the creation
 * attempts and RefuseFonts makes them fail, so the tests can tell a cached answer from a new font.
 * Styles draw on the same lists through their current face.
 */
#include "styles/font_manager.h"

#include <gtest/gtest.h>

#include "styles/font.h"
#include "styles/style.h"
#include "styles_fixtures.h"

namespace tavlin::test {
namespace {

using FontCacheTest = TStylesTest;

TEST_F(FontCacheTest, FaceListsAreMadeOncePerExactFaceName) {
  THandleList& times = FontManager->GetFaceCache("Times New Roman");
  EXPECT_EQ(&FontManager->GetFaceCache("Times New Roman"), &times);
  // Faces are matched letter by letter, so the lower-case spelling gets a list of its own and the
  // count becomes 2.
  EXPECT_NE(&FontManager->GetFaceCache("times new roman"), &times);
  EXPECT_EQ(FontManager->GetCount(), 2);
  EXPECT_EQ(times.Template, (TLogFont{.FaceName = "Times New Roman"}));
}

TEST_F(FontCacheTest, TheSameRequestCreatesOneFont) {
  THandleList& cache = FontManager->GetFaceCache("Arial");
  const TFontSpec* first = cache.GetFont(42, 0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.GetFont(42, 0, 0), first);
  // The sign of the height does not matter to the cache: 42 and -42 share one font. Another weight
  // or width needs a new one, which brings the requests to 3.
  EXPECT_EQ(cache.GetFont(-42, 0, 0), first);
  EXPECT_EQ(Requested.size(), 1u);
  EXPECT_NE(cache.GetFont(42, 0, fsBold), first);
  EXPECT_NE(cache.GetFont(42, 50, 0), first);
  EXPECT_EQ(Requested.size(), 3u);
}

struct TFontRequest {
  int32_t Height;
  int32_t WidthPercent;
  uint8_t Flags;
  TLogFont Expected;
};

TEST_F(FontCacheTest, RequestsBecomeLogicalFonts) {
  // Heights come out negative whichever sign was asked for. The width is a percentage of the
  // height, rounded: 33 percent of 35 is 11.55 and gives 12, while 0 leaves the width at 0. Flag
  // bits outside the known styles, as in 0xF0, are ignored.
  const TFontRequest rows[] = {
      {42, 0, 0, {.Height = -42, .FaceName = "Arial"}},
      {-42, 50, 0, {.Height = -42, .Width = 21, .FaceName = "Arial"}},
      {35, 33, 0, {.Height = -35, .Width = 12, .FaceName = "Arial"}},
      {42, 0, fsBold, {.Height = -42, .Weight = FontWeightBold, .FaceName = "Arial"}},
      {42, 0, fsItalic | fsUnderline, {.Height = -42, .Italic = true, .Underline = true, .FaceName = "Arial"}},
      {42, 0, fsStrikeOut | 0xF0, {.Height = -42, .StrikeOut = true, .FaceName = "Arial"}},
  };
  THandleList& cache = FontManager->GetFaceCache("Arial");
  for (const TFontRequest& row : rows) {
    const TFontSpec* font = cache.GetFont(row.Height, row.WidthPercent, row.Flags);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->LogFont(), row.Expected) << row.Height << " " << row.WidthPercent << " " << int(row.Flags);
  }
}

TEST_F(FontCacheTest, AFontThatCannotBeCreatedIsNotCached) {
  THandleList& cache = FontManager->GetFaceCache("Arial");
  RefuseFonts = true;
  EXPECT_EQ(cache.GetFont(42, 0, 0), nullptr);
  EXPECT_EQ(cache.GetCount(), 0);
  RefuseFonts = false;
  EXPECT_NE(cache.GetFont(42, 0, 0), nullptr);
  // The failure was not remembered, so the same request was tried a second time.
  EXPECT_EQ(Requested.size(), 2u);
  EXPECT_EQ(cache.GetCount(), 1);
}

TEST_F(FontCacheTest, ReleaseAllFreesTheFontsAndKeepsTheFaces) {
  THandleList& arial = FontManager->GetFaceCache("Arial");
  THandleList& times = FontManager->GetFaceCache("Times New Roman");
  arial.GetFont(42, 0, 0);
  times.GetFont(42, 0, fsItalic);
  // The lists survive while their fonts go. References to a list, such as a style's FontCache,
  // therefore stay good, but font pointers obtained earlier do not.
  FontManager->ReleaseAll();
  EXPECT_EQ(arial.GetCount(), 0);
  EXPECT_EQ(times.GetCount(), 0);
  EXPECT_EQ(&FontManager->GetFaceCache("Arial"), &arial);
  arial.GetFont(42, 0, 0);
  EXPECT_EQ(Requested.size(), 3u);
}

TEST_F(FontCacheTest, AStyleMakesFontsFromTheCacheOfItsCurrentFace) {
  TStyleObj style;
  EXPECT_EQ(style.FontCache, &FontManager->GetFaceCache("Times New Roman"));
  // Changing the face must switch FontCache as well, or the style would go on making fonts of the
  // old face.
  style.SetFace("Courier New");
  EXPECT_EQ(style.FontCache, &FontManager->GetFaceCache("Courier New"));
  EXPECT_EQ(style.FontTemplate().FaceName, "Courier New");
  const TFontSpec* font = style.MakeFont(style.GetHeight(), 0, fsBold);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->LogFont().FaceName, "Courier New");
  EXPECT_EQ(font->LogFont().Height, -42);
  EXPECT_EQ(style.FontCache->GetCount(), 1);
}

}  // namespace
}  // namespace tavlin::test
