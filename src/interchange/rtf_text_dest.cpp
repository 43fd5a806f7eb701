/*
 * Collects characters and formatting into paragraphs and passes them to the reader, which places
 * them. The first character opens a paragraph; text and bold, italic and underline runs gather
 * beside it until AddParagraph joins them and hands it over. Switches, paragraph values and the
 * style are saved and restored with groups, but the open paragraph and its text are not, so one
 * paragraph can span many groups.
 */
#include "interchange/rtf_text_dest.h"

#include <algorithm>

#include "display/format_cmd.h"
#include "interchange/rtf_keywords.h"
#include "interchange/rtf_reader.h"
#include "styles/style_list.h"
#include "support/number_utils.h"
#include "support/units.h"
#include "text/attr_list.h"
#include "text/break_obj.h"
#include "text/control_obj.h"
#include "text/page_setup.h"

namespace tavlin {

namespace {

// Both tables, Plain, Run and SwitchOf use the same index: 0 bold, 1 italic, 2 underline. Change
// the order in all of them or in none.
constexpr uint8_t SwitchKinds[SwitchCount] = {akBold, akItalic, akUnderline};
constexpr uint8_t SwitchFlags[SwitchCount] = {fsBold, fsItalic, fsUnderline};

int SwitchOf(TRTFAction action) {
  return action == TRTFAction::Bold ? 0 : action == TRTFAction::Italic ? 1 : 2;
}

int16_t MarginUnits(int32_t twips) {
  // Multiplying in floating point before dividing avoids integer overflow and rounds once, at the
  // end. One inch, 1440 twips, comes to LogicalPerInch before RTFDistance.
  return RTFDistance(RoundToInt32(static_cast<long double>(twips) * LogicalPerInch / TwipsPerInch));
}

}  // namespace

std::unique_ptr<TAttrObj>& TRTFTextDestObj::Run(int which) {
  return which == 0 ? BoldRun : which == 1 ? ItalicRun : UnderlineRun;
}

void TRTFTextDestObj::CloseRun(int which) {
  std::unique_ptr<TAttrObj>& run = Run(which);
  if (!run) return;
  // A run opened at 5 and closed when the text has 9 characters gets length 4. One that covers no
  // text, as in "{\b}", is dropped.
  run->Length = static_cast<int16_t>(Text.size() - static_cast<std::size_t>(run->Start));
  if (run->Length > 0) Closed.push_back(std::move(run));
  run.reset();
}

void TRTFTextDestObj::CloseRuns() {
  for (int which = 0; which < SwitchCount; ++which) CloseRun(which);
}

void TRTFTextDestObj::SyncRuns() {
  const uint8_t styleFlags = Para && Para->Style ? Para->Style->GetStyle() : 0;
  for (int which = 0; which < SwitchCount; ++which) {
    const bool on = Plain[which] == 0;
    // A run marks where text differs from its paragraph's style, not where a switch is on. In a
    // bold style "\b" needs no run, while "\b0" opens one. Plain holds 1 for off, the reverse of
    // the keyword's parameter.
    const bool wanted = Para && on != ((styleFlags & SwitchFlags[which]) != 0);
    if (!wanted)
      CloseRun(which);
    else if (!Run(which))
      Run(which) = std::make_unique<TAttrObj>(static_cast<int16_t>(Text.size()), 0, SwitchKinds[which]);
  }
}

void TRTFTextDestObj::EndGroup() {
  // In "{\b a{\i b}c}" the inner brace closes the bold run at length 2, and RestoreState opens
  // another at 2 because bold is still on.
  CloseRuns();
}

void TRTFTextDestObj::SaveState(TRTFState& state) {
  TRTFDestObj::SaveState(state);
  state.Text.Plain = Plain;
  state.Text.Values = Values;
  state.Text.Style = Style;
}

void TRTFTextDestObj::RestoreState(const TRTFState& state) {
  Plain = state.Text.Plain;
  Values = state.Text.Values;
  // This is the style for the next paragraph. An open one keeps the style it has, and SyncRuns
  // compares against that.
  Style = state.Text.Style;
  SyncRuns();
}

void TRTFTextDestObj::Reset() {
  Para.reset();
  Text.clear();
  Closed.clear();
  BoldRun.reset();
  ItalicRun.reset();
  UnderlineRun.reset();
  Style = nullptr;
  Values = {};
  Plain = {1, 1, 1};
}

void TRTFTextDestObj::Finish(TRTFReader& reader) {
  // Text that ends without "\par" still becomes a paragraph.
  if (Para) AddParagraph(reader);
  Style = nullptr;
}

// ---------------------------------------------------------------------------
// Paragraphs

void TRTFTextDestObj::StartParagraph(TRTFReader& reader) {
  const TRTFDocObj& doc = reader.Document();
  TStyleObj* style = Style ? Style : &reader.DocumentStyles().TextStyle();
  Para = std::make_unique<TParagraphObj>(doc.X, style, std::string(), doc.Y);
  Text.clear();
  // Must follow the creation of Para and the clearing of Text, so that switches already on get
  // runs starting at 0.
  SyncRuns();
}

void TRTFTextDestObj::PutChar(char c, TRTFReader& reader) {
  // Zero characters, from "\'00" or binary data, are dropped.
  if (c != '\0') PutText(std::string_view(&c, 1), reader);
}

void TRTFTextDestObj::PutText(std::string_view text, TRTFReader& reader) {
  constexpr auto Longest = static_cast<std::size_t>(MaxParagraphText);
  while (!text.empty()) {
    // A full paragraph is handed over when more text arrives, not when it fills up, so text of
    // exactly the limit makes one paragraph. Values and Style are kept, and the rest continues
    // with the same formatting.
    if (Para && Text.size() >= Longest) AddParagraph(reader);
    if (!Para) StartParagraph(reader);
    const std::size_t taken = std::min(text.size(), Longest - Text.size());
    Text.append(text.substr(0, taken));
    text.remove_prefix(taken);
  }
}

void TRTFTextDestObj::AddParagraph(TRTFReader& reader) {
  // Run lengths are measured from Text, so this must come before Text is moved away.
  CloseRuns();
  TParagraphObj& para = *Para;
  para.SetText(std::move(Text));
  // A moved-from string has no guaranteed content, so it is cleared explicitly.
  Text.clear();
  // Code 8 merges a range into the paragraph's attributes.
  for (std::unique_ptr<TAttrObj>& run : Closed) para.ApplyFormat(TFormatCmdObj::RemoveAttr(std::move(run)));
  Closed.clear();
  // Until here the style may belong to the reader's own list, which does not go to the caller with
  // the document.
  para.RebindStyle(reader.DocumentStyles());
  TParaData& format = para.EditFormat();
  format.SetLeftIndent(Values.LeftIndent);
  format.SetRightIndent(Values.RightIndent);
  format.SetFirstIndent(Values.FirstIndent);
  format.SetSpaceBefore(Values.SpaceBefore);
  format.SetSpaceAfter(Values.SpaceAfter);
  if (Values.LineSpacing != 0) format.SetLineSpacing(Values.LineSpacing);
  format.SetAlignment(Values.Alignment);
  // The move leaves Para null, which is how the other methods see that no paragraph is open.
  reader.AddToDocument(std::move(Para));
}

void TRTFTextDestObj::EndParagraph(TRTFReader& reader) {
  // An empty paragraph makes no object: it moves the next place down and leaves Values and Style
  // as they were.
  if (!Para) {
    reader.AddEmptyLine();
    return;
  }
  AddParagraph(reader);
  Values = {};
  // Without a style the next paragraph has none either.
  if (Style) Style = reader.StyleNumbered(Style->RTFNextNumber);
}

void TRTFTextDestObj::PageBreak(TRTFReader& reader) {
  TStyleObj* style = &reader.DocumentStyles().TextStyle();
  reader.AddToDocument(std::make_unique<THardPageBrkObj>(style, TBreakKind::HardPage, 0, reader.Document().Y));
}

// ---------------------------------------------------------------------------
// Commands

void TRTFTextDestObj::Command(const TRTFCmdObj& cmd, TRTFReader& reader) {
  switch (cmd.Action) {
    case TRTFAction::Par: EndParagraph(reader); break;
    case TRTFAction::Char: PutChar(static_cast<char>(cmd.Param), reader); break;
    case TRTFAction::Style:
      Style = reader.StyleNumbered(cmd.Param);
      // An unknown number leaves the open paragraph's style alone, though Style becomes null for
      // the next one. A new style may have other flags, so the runs are compared again.
      if (Para && Style) {
        Para->SetStyle(Style);
        SyncRuns();
      }
      break;
    case TRTFAction::Pard: Values = {}; break;
    case TRTFAction::Sect:
      // The open paragraph has to be placed first, or it would land after the new section.
      if (Para) AddParagraph(reader);
      reader.NewSection();
      break;
    case TRTFAction::Sectd: reader.ResetSection(); break;
    case TRTFAction::BreakNone:
    // Column breaks are treated as continuous, and the even and odd page kinds below as an
    // ordinary new page.
    case TRTFAction::BreakColumn: reader.Section().BreakKind = TBreakKind::ContinuousSection; break;
    case TRTFAction::BreakPage:
    case TRTFAction::BreakEven:
    case TRTFAction::BreakOdd: reader.Section().BreakKind = TBreakKind::NewPageSection; break;
    case TRTFAction::MarginLeft: reader.SectionMargins().LeftMargin = MarginUnits(cmd.Param); break;
    case TRTFAction::MarginRight: reader.SectionMargins().RightMargin = MarginUnits(cmd.Param); break;
    case TRTFAction::MarginTop: reader.SectionMargins().TopMargin = MarginUnits(cmd.Param); break;
    case TRTFAction::MarginBottom: reader.SectionMargins().BottomMargin = MarginUnits(cmd.Param); break;
    case TRTFAction::Page:
      if (Para) AddParagraph(reader);
      PageBreak(reader);
      break;
    case TRTFAction::PageBefore:
      // The open paragraph joins the document after the break.
      PageBreak(reader);
      break;
    case TRTFAction::Plain:
      Plain = {1, 1, 1};
      // Affects the next paragraph; the open one is not restyled.
      if (TStyleObj* plain = reader.PlainStyle()) Style = plain;
      SyncRuns();
      break;
    case TRTFAction::Bold:
    case TRTFAction::Italic:
    case TRTFAction::Underline:
      // Other parameters, such as "\b2", leave the switch as it was.
      if (cmd.Param == 0 || cmd.Param == 1) {
        Plain[SwitchOf(cmd.Action)] = cmd.Param == 1 ? 0 : 1;
        SyncRuns();
      }
      break;
    case TRTFAction::LeftIndent: Values.LeftIndent = RTFDistance(cmd.Param); break;
    case TRTFAction::RightIndent: Values.RightIndent = RTFDistance(cmd.Param); break;
    case TRTFAction::FirstIndent: Values.FirstIndent = RTFValue16(cmd.Param); break;
    case TRTFAction::SpaceBefore: Values.SpaceBefore = RTFDistance(cmd.Param); break;
    case TRTFAction::SpaceAfter: Values.SpaceAfter = RTFDistance(cmd.Param); break;
    case TRTFAction::LineSpacing: Values.LineSpacing = RTFLineSpacing(cmd.Param); break;
    case TRTFAction::Alignment: Values.Alignment = RTFAlignment(cmd.Param); break;
    // Font, size and tab stop commands, among others, end here and have no effect on the text.
    default: break;
  }
}

}  // namespace tavlin
