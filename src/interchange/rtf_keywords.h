// The RTF reader's keyword table: the control words and symbols it acts on,
// each with its action, the kind of that action and the parameter a word
// takes when the text gives none.
//
// The table is sorted by name with a case-sensitive byte-wise comparison
// and holds each name once; a word that is not in it is ignored by the
// reader. A parameter always fits 32 bits: the reader saturates longer
// digit runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "persist/collection.h"

namespace tavlin {

// What an action is for.
enum class TRTFKeywordKind : uint8_t {
  Dest = 1,        // an action for the current destination
  ChangeDest = 3,  // selects another destination
  Reader = 4,      // an action of the reader itself
};

// The actions.
enum class TRTFAction : uint8_t {
  Par = 0,
  Char = 1,
  DefaultFont = 3,
  Font = 4,
  CharSet = 5,
  Pitch = 6,
  FontSize = 8,
  Style = 9,
  BasedOn = 10,
  NextStyle = 11,
  Pard = 12,
  Sect = 13,
  Sectd = 14,
  BreakNone = 15,
  BreakColumn = 16,
  BreakPage = 17,
  BreakEven = 18,
  BreakOdd = 19,
  MarginLeft = 20,
  MarginRight = 21,
  MarginTop = 22,
  MarginBottom = 23,
  Page = 24,
  Plain = 25,
  Bold = 26,
  Italic = 27,
  Underline = 28,
  LeftIndent = 29,
  RightIndent = 30,
  FirstIndent = 31,
  SpaceBefore = 32,
  SpaceAfter = 33,
  LineSpacing = 34,
  LineMultiple = 35,
  TabStop = 40,
  FontTable = 41,
  StyleSheet = 42,
  SkipStarred = 43,
  Skip = 44,
  Binary = 45,
  // A page break before the paragraph ("\pagebb", as LibreOffice and Word
  // write a paragraph that starts a page).
  PageBefore = 46,
  // The alignment of the parameter: "\ql" and "\qj" 0, "\qr" 1, "\qc" 2.
  Alignment = 47,
};

class TRTFCmdListObj : public TObject {
public:
  TRTFCmdListObj(std::string name, int16_t defaultParam, uint8_t useDefault, TRTFAction action, TRTFKeywordKind kind);
  // Key refers into Name.
  TRTFCmdListObj(const TRTFCmdListObj&) = delete;
  TRTFCmdListObj& operator=(const TRTFCmdListObj&) = delete;

  const std::string Name;
  // The key the table is sorted by: Name.
  const std::string_view Key;
  int16_t Default;
  uint8_t UseDefault;
  TRTFAction Action;
  TRTFKeywordKind Kind;
};

class TRTFCmdList : public TSortedCollection {
public:
  // The whole table.
  TRTFCmdList();

  int Compare(TKey key1, TKey key2) const override;
  TKey KeyOf(const TObject* item) const override;

  // The entry of a control word or symbol; none when it is not in the table.
  const TRTFCmdListObj* Find(std::string_view name) const;

private:
  // Every entry by name: the reader looks up each word it meets.
  std::unordered_map<std::string_view, const TRTFCmdListObj*> ByName;
};

// One occurrence of a keyword in the text. A word without a parameter
// whose entry has UseDefault takes the entry's Default as its parameter.
class TRTFCmdObj : public TObject {
public:
  TRTFCmdObj(const TRTFCmdListObj& entry, bool hasParam, int32_t param);

  int32_t Param = 0;
  uint8_t HasParam = 0;
  TRTFAction Action = TRTFAction::Par;
  TRTFKeywordKind Kind{};
};

}  // namespace tavlin
