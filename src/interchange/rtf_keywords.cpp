#include "interchange/rtf_keywords.h"

namespace tavlin {

namespace {

struct TEntry {
  const char* Name;
  int16_t Default;
  uint8_t UseDefault;
  uint8_t Action;
  uint8_t Kind;
};

// Groups whose text the reader skips: pictures, headers and footers,
// footnotes, document information, index and table-of-contents entries,
// and the number text of list and bulleted paragraphs (the reader takes
// the paragraph, not the bullet or number its writer drew before it).
constexpr const char* SkippedDestinations[] = {
    "author",   "buptim",  "colortbl", "comment",  "creatim",  "doccomm",  "footer",  "footerf",  "footerl",
    "footerr",  "footnote", "ftncn",   "ftnsep",   "ftnsepc",  "header",   "headerf", "headerl",  "headerr",
    "info",     "keywords", "listtext", "operator", "pict",    "pntext",   "printim", "privatel", "revtim",
    "rxe",      "subject",  "tc",      "title",    "txe",      "xe",
};

constexpr TEntry Entries[] = {
    {"fonttbl", 0, 0, raFontTable, rkChangeDest},
    {"stylesheet", 0, 0, raStyleSheet, rkChangeDest},
    {"*", 0, 0, raSkipStarred, rkChangeDest},
    {"deff", 0, 0, raDefaultFont, rkReader},
    {"bin", 0, 0, raBinary, rkReader},
    {"par", 0, 0, raPar, rkDest},
    {"\\", 92, 1, raChar, rkDest},
    {"{", 123, 1, raChar, rkDest},
    {"}", 125, 1, raChar, rkDest},
    {"tab", 9, 1, raChar, rkDest},
    {"lquote", 145, 1, raChar, rkDest},
    {"rquote", 146, 1, raChar, rkDest},
    {"ldblquote", 147, 1, raChar, rkDest},
    {"rdblquote", 148, 1, raChar, rkDest},
    {"bullet", 149, 1, raChar, rkDest},
    {"endash", 150, 1, raChar, rkDest},
    {"emdash", 151, 1, raChar, rkDest},
    {"'", 0, 0, raChar, rkDest},
    {"f", 0, 1, raFont, rkDest},
    {"fcharset", 1, 1, raCharSet, rkDest},
    {"fprq", 0, 1, raPitch, rkDest},
    {"fs", 0, 0, raFontSize, rkDest},
    {"s", 0, 1, raStyle, rkDest},
    {"sbasedon", 0, 0, raBasedOn, rkDest},
    {"snext", 0, 1, raNextStyle, rkDest},
    {"pard", 0, 0, raPard, rkDest},
    {"sect", 0, 0, raSect, rkDest},
    {"sectd", 0, 0, raSectd, rkDest},
    {"sbknone", 0, 0, raBreakNone, rkDest},
    {"sbkcol", 0, 0, raBreakColumn, rkDest},
    {"sbkpage", 0, 0, raBreakPage, rkDest},
    {"sbkeven", 0, 0, raBreakEven, rkDest},
    {"sbkodd", 0, 0, raBreakOdd, rkDest},
    {"marglsxn", 0, 0, raMarginLeft, rkDest},
    {"margrsxn", 0, 0, raMarginRight, rkDest},
    {"margtsxn", 0, 0, raMarginTop, rkDest},
    {"margbsxn", 0, 0, raMarginBottom, rkDest},
    {"page", 0, 0, raPage, rkDest},
    {"pagebb", 0, 0, raPageBefore, rkDest},
    {"plain", 0, 0, raPlain, rkDest},
    {"b", 1, 1, raBold, rkDest},
    {"i", 1, 1, raItalic, rkDest},
    {"ul", 1, 1, raUnderline, rkDest},
    {"ulnone", 0, 1, raUnderline, rkDest},
    {"li", 0, 0, raLeftIndent, rkDest},
    {"ri", 0, 0, raRightIndent, rkDest},
    {"fi", 0, 0, raFirstIndent, rkDest},
    {"sb", 0, 0, raSpaceBefore, rkDest},
    {"sa", 0, 0, raSpaceAfter, rkDest},
    {"sl", 0, 0, raLineSpacing, rkDest},
    {"smult", 0, 0, raLineMultiple, rkDest},
    {"ql", 0, 1, raAlignment, rkDest},
    {"qj", 0, 1, raAlignment, rkDest},
    {"qr", 1, 1, raAlignment, rkDest},
    {"qc", 2, 1, raAlignment, rkDest},
    {"tb", 0, 0, raTabStop, rkDest},
};

}  // namespace

TRTFCmdListObj::TRTFCmdListObj(std::string name, int16_t defaultParam, uint8_t useDefault, uint8_t action,
                               uint8_t kind)
    : Name(std::move(name)), Key(Name), Default(defaultParam), UseDefault(useDefault), Action(action), Kind(kind) {}

TRTFCmdList::TRTFCmdList() {
  for (const TEntry& entry : Entries)
    Add(std::make_unique<TRTFCmdListObj>(entry.Name, entry.Default, entry.UseDefault, entry.Action, entry.Kind));
  for (const char* name : SkippedDestinations) Add(std::make_unique<TRTFCmdListObj>(name, 0, 0, raSkip, rkChangeDest));
  for (TObject* item : *this) {
    const auto* entry = static_cast<const TRTFCmdListObj*>(item);
    ByName.emplace(entry->Key, entry);
  }
}

int TRTFCmdList::Compare(TKey key1, TKey key2) const {
  return static_cast<const std::string_view*>(key1)->compare(*static_cast<const std::string_view*>(key2));
}

TSortedCollection::TKey TRTFCmdList::KeyOf(const TObject* item) const {
  return &static_cast<const TRTFCmdListObj*>(item)->Key;
}

const TRTFCmdListObj* TRTFCmdList::Find(std::string_view name) const {
  const auto found = ByName.find(name);
  return found == ByName.end() ? nullptr : found->second;
}

TRTFCmdObj::TRTFCmdObj(const TRTFCmdListObj& entry, bool hasParam, int32_t param)
    : Param(hasParam ? param : entry.UseDefault ? entry.Default : 0),
      HasParam(hasParam || entry.UseDefault ? 1 : 0),
      Action(entry.Action),
      Kind(entry.Kind) {}

}  // namespace tavlin
