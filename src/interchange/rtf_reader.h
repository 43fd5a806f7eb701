// The RTF reader: turns Rich Text Format, as word processors and the
// program's own writer produce it, into a new display collection of
// paragraphs, hard page breaks and section page setups.
//
// A small table-driven state machine: the keyword table maps control words
// to actions, a stack of saved states implements groups, and the current
// destination receives the actions and characters. The reader understands
// text, bold, italic and underline, paragraph indents, spacing, alignment
// and styles, fonts, page breaks and sections; pictures, headers, footers,
// footnotes and document information are skipped, so equations do not come
// back.
//
// What always holds:
// - every read starts from the tables of its own text: fonts, styles and
//   the partly defined font and style are those of this text only;
// - malformed RTF is an ERTFError, which ends the walk: the document read
//   so far is kept and the message stays in Failure. Other errors pass on
//   and the reader keeps nothing of that read;
// - groups nest at most MaxGroupDepth deep, the style sheet holds at most
//   MaxStyles styles; every value is held to the width of its field, and
//   no line height is ever 0 or negative;
// - the returned collection owns a copy of the defaults it was read
//   against (OwnDefaults): the styles of its objects are that copy's, into
//   which the styles the text uses are copied.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "interchange/rtf_destinations.h"
#include "interchange/rtf_keywords.h"
#include "interchange/rtf_text_dest.h"
#include "persist/errors.h"

namespace tavlin {

class TDefaults;
class TDisplayCollection;
class TDisplayObj;
class TMarginCtrlObj;
class TPageSetupObj;
class TStyleList;

// Malformed RTF: "Stack underflow", "Stack overflow", "Invalid keyword",
// "Invalid hex digit", "Font name overflow", "Illegal font in font table",
// "Style name overflow", "Illegal style in style sheet".
class ERTFError : public Exception {
public:
  using Exception::Exception;
};

// The document being built: where the next object goes and the height of
// an empty line there (logical units).
class TRTFDocObj : public TObject {
public:
  explicit TRTFDocObj(const TDefaults& defaults);

  int32_t X = 0;
  int32_t Y = 0;
  int32_t LineHeight = 0;
  std::unique_ptr<TDisplayCollection> Collection;
};

class TRTFReader : public TObject {
public:
  // Deeper groups are the reader's error.
  static constexpr int MaxGroupDepth = 4096;
  // Styles beyond these are ignored: a style sheet does its work by name in
  // linear steps, and no real text needs more.
  static constexpr int MaxStyles = 500;
  // The control word's letters and digits.
  static constexpr int MaxWordLetters = 30;
  static constexpr int MaxParamDigits = 30;

  // Builds the keyword table and the destinations.
  TRTFReader();
  ~TRTFReader() override;

  // Reads text up to its end or a zero byte into a new display collection
  // on a copy of defaults; none without defaults.
  std::unique_ptr<TDisplayCollection> Read(std::string_view text, const TDefaults* defaults);

  // The message of the error that ended the last read; empty when it read
  // to the end.
  const std::string& Failure() const { return FailureText; }
  // The last read ended inside a group (the text was cut short).
  bool EndedInGroup() const { return Unclosed; }

  // ---- For the destinations
  // The reader style that "\s" names (numbers held to 16 bits, as the
  // style sheet holds them); none when the text has none.
  TStyleObj* StyleNumbered(int32_t number) const;
  // The style of "\plain": number 0, else "Normal", else the first; none
  // without styles.
  TStyleObj* PlainStyle() const;
  void AddStyle(std::unique_ptr<TStyleObj> style);
  TRTFFont* FontNumbered(int32_t number) const;
  void AddFont(std::unique_ptr<TRTFFont> font);
  // The style sheet of the document being built.
  TStyleList& DocumentStyles() const;
  // Where the objects of the document go.
  TRTFDocObj& Document() const { return *Doc; }
  // Takes obj into the document at the next place, one empty line high,
  // at x (the left margin there when x is negative).
  void AddToDocument(std::unique_ptr<TDisplayObj> obj, int32_t x = -1);
  // Moves the next place down by an empty line.
  void AddEmptyLine();
  // The page setup of the current section; the document's own before the
  // first "\sect".
  TPageSetupObj& Section() const { return *Setup; }
  // A new section at the next place, which becomes the current one.
  void NewSection();
  // The current section goes back to the document's page setup and
  // starts a new page.
  void ResetSection();
  // The current section's own margin control, made from the one in force.
  TMarginCtrlObj& SectionMargins();

  std::vector<TRTFState> States;
  TRTFCmdList Keywords;
  TRTFDestObj SkipDest;
  TRTFTextDestObj TextDest;
  TRTFFontDestObj FontDest;
  TRTFStyleDestObj StyleDest;
  TRTFDestObj* Current = &TextDest;
  std::map<int16_t, std::unique_ptr<TRTFFont>> Fonts;
  std::unique_ptr<TStyleList> Styles;
  std::unique_ptr<TRTFDocObj> Doc;
  TPageSetupObj* Setup = nullptr;
  int32_t BinaryLeft = 0;

private:
  void Walk(std::string_view text);
  // After the backslash at text[at]; returns the position after the word.
  std::size_t ControlWord(std::string_view text, std::size_t at);
  void Perform(const TRTFCmdListObj& entry, bool hasParam, int32_t param);
  void OpenGroup();
  void CloseGroup();

  // The first style defined with each "\s" number.
  std::unordered_map<int16_t, TStyleObj*> StylesByNumber;
  std::string FailureText;
  bool Unclosed = false;
};

}  // namespace tavlin
