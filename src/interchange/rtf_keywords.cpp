/*
 * Holds the fixed table of control words and turns each word met in the text into a command. The
 * list's constructor makes one entry object per row, adds the skipped destinations, and then
 * indexes them all by name. The reader calls Find with a word and, if there is an entry, builds a
 * TRTFCmdObj from it, which settles the parameter once so that destinations need not look at the
 * table.
 */
#include "interchange/rtf_keywords.h"

namespace tavlin {

namespace {

// One row of the table. Default counts when UseDefault is 1; with 0, a word without a number gets
// parameter 0 and HasParam 0.
struct TEntry {
  const char* Name;
  int16_t Default;
  uint8_t UseDefault;
  TRTFAction Action;
  TRTFKeywordKind Kind;
};

// Groups whose text the reader skips: pictures, headers and footers,
// footnotes, document information, index and table-of-contents entries,
// and the number text of list and bulleted paragraphs (the reader takes
// the paragraph, not the bullet or number its writer drew before it).
constexpr const char* SkippedDestinations[] = {
    "author",  "buptim",   "colortbl", "comment",  "creatim", "doccomm", "footer",  "footerf",  "footerl",
    "footerr", "footnote", "ftncn",    "ftnsep",   "ftnsepc", "header",  "headerf", "headerl",  "headerr",
    "info",    "keywords", "listtext", "operator", "pict",    "pntext",  "printim", "privatel", "revtim",
    "rxe",     "subject",  "tc",       "title",    "txe",     "xe",
};

using enum TRTFAction;
using enum TRTFKeywordKind;

// Several words can share an action and differ in their default: "ul" gives Underline 1 and
// "ulnone" gives Underline 0. The "'" row has no default because the reader passes the value of
// the two hex digits itself. Find goes through the name index, so the order of rows here does not
// affect lookup.
constexpr TEntry Entries[] = {
    {"fonttbl", 0, 0, FontTable, ChangeDest},
    {"stylesheet", 0, 0, StyleSheet, ChangeDest},
    {"*", 0, 0, SkipStarred, ChangeDest},
    {"deff", 0, 0, DefaultFont, Reader},
    {"bin", 0, 0, Binary, Reader},
    {"par", 0, 0, Par, Dest},
    {"\\", 92, 1, Char, Dest},
    {"{", 123, 1, Char, Dest},
    {"}", 125, 1, Char, Dest},
    {"tab", 9, 1, Char, Dest},
    {"lquote", 145, 1, Char, Dest},
    {"rquote", 146, 1, Char, Dest},
    {"ldblquote", 147, 1, Char, Dest},
    {"rdblquote", 148, 1, Char, Dest},
    {"bullet", 149, 1, Char, Dest},
    {"endash", 150, 1, Char, Dest},
    {"emdash", 151, 1, Char, Dest},
    {"'", 0, 0, Char, Dest},
    {"f", 0, 1, Font, Dest},
    {"fcharset", 1, 1, CharSet, Dest},
    {"fprq", 0, 1, Pitch, Dest},
    {"fs", 0, 0, FontSize, Dest},
    {"s", 0, 1, Style, Dest},
    {"sbasedon", 0, 0, BasedOn, Dest},
    {"snext", 0, 1, NextStyle, Dest},
    {"pard", 0, 0, Pard, Dest},
    {"sect", 0, 0, Sect, Dest},
    {"sectd", 0, 0, Sectd, Dest},
    {"sbknone", 0, 0, BreakNone, Dest},
    {"sbkcol", 0, 0, BreakColumn, Dest},
    {"sbkpage", 0, 0, BreakPage, Dest},
    {"sbkeven", 0, 0, BreakEven, Dest},
    {"sbkodd", 0, 0, BreakOdd, Dest},
    {"marglsxn", 0, 0, MarginLeft, Dest},
    {"margrsxn", 0, 0, MarginRight, Dest},
    {"margtsxn", 0, 0, MarginTop, Dest},
    {"margbsxn", 0, 0, MarginBottom, Dest},
    {"page", 0, 0, Page, Dest},
    {"pagebb", 0, 0, PageBefore, Dest},
    {"plain", 0, 0, Plain, Dest},
    {"b", 1, 1, Bold, Dest},
    {"i", 1, 1, Italic, Dest},
    {"ul", 1, 1, Underline, Dest},
    {"ulnone", 0, 1, Underline, Dest},
    {"li", 0, 0, LeftIndent, Dest},
    {"ri", 0, 0, RightIndent, Dest},
    {"fi", 0, 0, FirstIndent, Dest},
    {"sb", 0, 0, SpaceBefore, Dest},
    {"sa", 0, 0, SpaceAfter, Dest},
    {"sl", 0, 0, LineSpacing, Dest},
    {"smult", 0, 0, LineMultiple, Dest},
    {"ql", 0, 1, Alignment, Dest},
    {"qj", 0, 1, Alignment, Dest},
    {"qr", 1, 1, Alignment, Dest},
    {"qc", 2, 1, Alignment, Dest},
    {"tb", 0, 0, TabStop, Dest},
};

}  // namespace

// Key must view the member Name, not the parameter, which is moved from. This relies on Name being
// declared before Key in the class, since members are initialized in that order.
TRTFCmdListObj::TRTFCmdListObj(std::string name, int16_t defaultParam, uint8_t useDefault, TRTFAction action,
                               TRTFKeywordKind kind)
    : Name(std::move(name)), Key(Name), Default(defaultParam), UseDefault(useDefault), Action(action), Kind(kind) {}

TRTFCmdList::TRTFCmdList() {
  for (const TEntry& entry : Entries)
    Add(std::make_unique<TRTFCmdListObj>(entry.Name, entry.Default, entry.UseDefault, entry.Action, entry.Kind));
  for (const char* name : SkippedDestinations) Add(std::make_unique<TRTFCmdListObj>(name, 0, 0, Skip, ChangeDest));
  // The index stores views into the entries' names and plain pointers to the entries, so an entry
  // must not leave the collection while the index is in use.
  for (TObject* item : *this) {
    const auto* entry = static_cast<const TRTFCmdListObj*>(item);
    ByName.emplace(entry->Key, entry);
  }
}

// Keys are addresses of string views, as KeyOf returns them. A name that is a prefix of another
// sorts first: "sect" comes before "sectd".
int TRTFCmdList::Compare(TKey key1, TKey key2) const {
  return static_cast<const std::string_view*>(key1)->compare(*static_cast<const std::string_view*>(key2));
}

TSortedCollection::TKey TRTFCmdList::KeyOf(const TObject* item) const {
  return &static_cast<const TRTFCmdListObj*>(item)->Key;
}

// Matching is exact and case-sensitive. Null means that the word is unknown, and the reader then
// drops it.
const TRTFCmdListObj* TRTFCmdList::Find(std::string_view name) const {
  const auto found = ByName.find(name);
  return found == ByName.end() ? nullptr : found->second;
}

// A number in the text wins over the table's default. For "b", whose default is 1, "\b0" gives
// Param 0 and "\b" gives Param 1, both with HasParam 1; "\par" gives 0 and 0.
TRTFCmdObj::TRTFCmdObj(const TRTFCmdListObj& entry, bool hasParam, int32_t param)
    : Param(hasParam           ? param
            : entry.UseDefault ? entry.Default
                               : 0),
      HasParam(hasParam || entry.UseDefault ? 1 : 0),
      Action(entry.Action),
      Kind(entry.Kind) {}

}  // namespace tavlin
