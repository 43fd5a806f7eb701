// The destinations of the RTF reader: where the commands and characters
// of the text go while a group of one kind is open. The base class skips
// everything (pictures, headers, document information, "\*" groups); the
// font and style destinations build the reader's font table and style
// sheet. The text destination (rtf_text_dest.h) builds the document.
//
// A group saves the destination that was current when it opened and that
// destination's formatting in a TRTFState, and gives both back when it
// closes. Names collected by the font and style destinations never exceed
// MaxRTFName characters (a longer one is the reader's error) and never
// start with blanks: the blank that ends a control word before the name
// is the writer's, not part of the name.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "styles/font.h"
#include "styles/para_data.h"
#include "styles/style.h"

namespace tavlin {

class TRTFCmdObj;
class TRTFDestObj;
class TRTFReader;

inline constexpr std::size_t MaxRTFName = 250;

// Bold, italic and underline, in the order of the text destination's
// switches.
inline constexpr int SwitchCount = 3;

// The paragraph values of the text destination, as read (twips), and the
// alignment.
struct TRTFParaValues {
  int16_t LeftIndent = 0;
  int16_t RightIndent = 0;
  int16_t FirstIndent = 0;
  int16_t LineSpacing = 0;
  int16_t SpaceBefore = 0;
  int16_t SpaceAfter = 0;
  uint8_t Alignment = AlignLeft;
};

// The formatting of the text destination that a group keeps: the three
// switches (1: off), the paragraph values and the paragraph style.
struct TRTFTextFormat {
  std::array<uint8_t, SwitchCount> Plain{1, 1, 1};
  TRTFParaValues Values;
  TStyleObj* Style = nullptr;
};

// One open group.
class TRTFState : public TObject {
public:
  TRTFDestObj* Dest = nullptr;
  TRTFTextFormat Text;
};

// The skip destination: ignores everything.
class TRTFDestObj : public TObject {
public:
  virtual void Command(const TRTFCmdObj& cmd, TRTFReader& reader) {}
  virtual void PutChar(char c, TRTFReader& reader) {}
  // A run of characters without zero bytes, as PutChar for each.
  virtual void PutText(std::string_view text, TRTFReader& reader);
  virtual void EndGroup() {}
  // Records this destination as the state's.
  virtual void SaveState(TRTFState& state) { state.Dest = this; }
  virtual void RestoreState(const TRTFState& state) {}
  // Forgets everything of an earlier read.
  virtual void Reset() {}
};

// A font of the RTF font table.
class TRTFFont : public TFont {
public:
  int16_t FontNumber = 0;
  // 1: the default character set.
  uint8_t CharSet = 1;
  // 0 default, 1 fixed, 2 variable.
  uint8_t Pitch = 0;
};

class TRTFFontDestObj : public TRTFDestObj {
public:
  // Every command starts a font when none is being defined.
  void Command(const TRTFCmdObj& cmd, TRTFReader& reader) override;
  // ";" ends the font; anything else joins its name.
  void PutChar(char c, TRTFReader& reader) override;
  void Reset() override;

  std::string NameText;
  std::unique_ptr<TRTFFont> Font;
};

class TRTFStyleDestObj : public TRTFDestObj {
public:
  // The first command of an entry starts its style: 12 points, a leading
  // of 288 twips, no flags.
  void Command(const TRTFCmdObj& cmd, TRTFReader& reader) override;
  // ";" ends the style; anything else joins its name.
  void PutChar(char c, TRTFReader& reader) override;
  void Reset() override;

  std::string NameText;
  std::unique_ptr<TStyleObj> Style;
  // Bold 1, italic 2, underline 4.
  uint8_t Flags = 0;
};

// Parameters held to the width of their fields: a 16-bit value, an indent
// or spacing that is never negative, a line spacing (|N|, as word
// processors read "\sl": negative means exactly |N|).
int16_t RTFValue16(int32_t param);
int16_t RTFDistance(int32_t param);
int16_t RTFLineSpacing(int32_t param);
// Right and centred as given, anything else left.
uint8_t RTFAlignment(int32_t param);

}  // namespace tavlin
