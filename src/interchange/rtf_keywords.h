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
inline constexpr uint8_t rkDest = 1;        // an action for the current destination
inline constexpr uint8_t rkChangeDest = 3;  // selects another destination
inline constexpr uint8_t rkReader = 4;      // an action of the reader itself

// The actions.
enum TRTFAction : uint8_t {
  raPar = 0,
  raChar = 1,
  raDefaultFont = 3,
  raFont = 4,
  raCharSet = 5,
  raPitch = 6,
  raFontSize = 8,
  raStyle = 9,
  raBasedOn = 10,
  raNextStyle = 11,
  raPard = 12,
  raSect = 13,
  raSectd = 14,
  raBreakNone = 15,
  raBreakColumn = 16,
  raBreakPage = 17,
  raBreakEven = 18,
  raBreakOdd = 19,
  raMarginLeft = 20,
  raMarginRight = 21,
  raMarginTop = 22,
  raMarginBottom = 23,
  raPage = 24,
  raPlain = 25,
  raBold = 26,
  raItalic = 27,
  raUnderline = 28,
  raLeftIndent = 29,
  raRightIndent = 30,
  raFirstIndent = 31,
  raSpaceBefore = 32,
  raSpaceAfter = 33,
  raLineSpacing = 34,
  raLineMultiple = 35,
  raTabStop = 40,
  raFontTable = 41,
  raStyleSheet = 42,
  raSkipStarred = 43,
  raSkip = 44,
  raBinary = 45,
  // A page break before the paragraph ("\pagebb", as LibreOffice and Word
  // write a paragraph that starts a page).
  raPageBefore = 46,
  // The alignment of the parameter: "\ql" and "\qj" 0, "\qr" 1, "\qc" 2.
  raAlignment = 47,
};

class TRTFCmdListObj : public TObject {
public:
  TRTFCmdListObj(std::string name, int16_t defaultParam, uint8_t useDefault, uint8_t action, uint8_t kind);
  // Key refers into Name.
  TRTFCmdListObj(const TRTFCmdListObj&) = delete;
  TRTFCmdListObj& operator=(const TRTFCmdListObj&) = delete;

  const std::string Name;
  // The key the table is sorted by: Name.
  const std::string_view Key;
  int16_t Default;
  uint8_t UseDefault;
  uint8_t Action;
  uint8_t Kind;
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
  uint8_t Action = 0;
  uint8_t Kind = 0;
};

}  // namespace tavlin
