// The text destination of the RTF reader: builds the paragraphs of the
// document with their attribute runs, styles, indents and spacing, and
// adds page breaks and sections between them.
//
// What always holds:
// - an attribute run is open exactly while a paragraph is open and the
//   switch differs from the paragraph style's font (runs toggle the
//   style's bold, italic and underline), also after a group closes: the
//   group closes its runs and the runs that the enclosing group's switches
//   ask for open again where the group ended;
// - a paragraph never holds more than MaxParagraphText characters: the
//   text goes on in a new paragraph with the same formatting;
// - a page break or section inside a paragraph ends the text before it, so
//   what stood before the break stays before it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/attr_obj.h"
#include "interchange/rtf_destinations.h"
#include "text/paragraph.h"

namespace tavlin {

class TRTFTextDestObj : public TRTFDestObj {
public:
  void Command(const TRTFCmdObj& cmd, TRTFReader& reader) override;
  void PutChar(char c, TRTFReader& reader) override;
  void PutText(std::string_view text, TRTFReader& reader) override;
  // Closes the runs: formatting set inside a group ends with it.
  void EndGroup() override;
  void SaveState(TRTFState& state) override;
  // The switches, paragraph values and style of the enclosing group.
  void RestoreState(const TRTFState& state) override;
  void Reset() override;
  // The end of the text: an open paragraph joins the document and the
  // style is forgotten.
  void Finish(TRTFReader& reader);

  // The paragraph style (a reader style), or none.
  TStyleObj* Style = nullptr;
  // The paragraph being built, or none.
  std::unique_ptr<TParagraphObj> Para;
  TRTFParaValues Values;
  // Bold, italic, underline: 1 = off.
  std::array<uint8_t, SwitchCount> Plain{1, 1, 1};
  std::unique_ptr<TAttrObj> BoldRun;
  std::unique_ptr<TAttrObj> ItalicRun;
  std::unique_ptr<TAttrObj> UnderlineRun;

private:
  std::unique_ptr<TAttrObj>& Run(int which);
  // Opens the runs that the switches ask for and closes the others, at
  // the end of the text so far.
  void SyncRuns();
  void CloseRun(int which);
  void CloseRuns();
  void StartParagraph(TRTFReader& reader);
  // The paragraph joins the document with the values read; the values and
  // the style stay for the text that continues it.
  void AddParagraph(TRTFReader& reader);
  // "\par".
  void EndParagraph(TRTFReader& reader);
  void PageBreak(TRTFReader& reader);

  // The characters of Para so far, and its closed runs: both are given to
  // the paragraph when it is added, so that each character costs the same
  // however long the paragraph grows.
  std::string Text;
  std::vector<std::unique_ptr<TAttrObj>> Closed;
};

}  // namespace tavlin
