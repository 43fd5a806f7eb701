// A paragraph as RTF, HTML and plain text.
//
// Runs are taken by the stored formatting only (bold, underline, italic,
// tab, jump), so the current lines and selection never split them and the
// export leaves the layout as it was.
#include <string>

#include "persist/object_stream.h"
#include "styles/rtf_style_sheet.h"
#include "styles/style.h"
#include "support/number_utils.h"
#include "support/units.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

// The number follows the word without a space, as RTF expects: "\fs" and 24 give "\fs24".
std::string Keyword(const char* word, int32_t value) {
  return word + std::to_string(value);
}

}  // namespace

std::string TParagraphObj::RunText(int32_t start, int32_t end) const {
  return GetText().substr(start, end - start);
}

void TParagraphObj::WriteRTF(TExportStream& stream, TRTFContext& context) {
  // RTF counts font sizes in half points, so 12 points are written as 24.
  const std::string size = Keyword("\\fs", RoundToInt32(2 * LogicalToPoints(FontHeight)));
  stream.WriteText("\\pard");
  if (Style) Style->WriteStyleRef(stream);
  stream.WriteText(size);
  // Format holds these values in twips, the unit RTF uses, so they go out unconverted.
  stream.WriteText(Keyword("\\fi", Format.GetFirstIndent()) + Keyword("\\li", Format.GetLeftIndent()) +
                   Keyword("\\ri", Format.GetRightIndent()) + Keyword("\\sb", Format.GetSpaceBefore()) +
                   Keyword("\\sa", Format.GetSpaceAfter()) + Keyword("\\sl", Format.GetLineSpacing()));
  // Other alignments need no keyword, as \pard has reset the paragraph to left.
  if (Format.GetAlignment() == AlignCentre) stream.WriteText("\\qc");
  if (Format.GetAlignment() == AlignRight) stream.WriteText("\\qr");
  if (Bulleted()) {
    stream.WriteText("{\\pntext\\pard\\plain");
    if (Style) Style->WriteStyleRef(stream);
    stream.WriteText(size + " \\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnhang{\\pntxtb \\bullet}}");
  }
  const int32_t length = TextLength();
  for (int32_t p = 0; p < length;) {
    int32_t end = 0;
    // The run ends where a stored range ends or begins, or at the end of the text; it covers at
    // least one character, so the loop advances.
    const uint16_t bits = RunBits(p, length, StoredKinds, end);
    if (bits & KindBit(akTab)) {
      // One keyword for each tab character. What follows is a backslash, a brace or a line break,
      // which ends the keyword without a space.
      for (int32_t i = p; i < end; ++i) stream.WriteText("\\tab");
    } else {
      // Ranges toggle the style's flags, so the combined flags decide: a bold range in a bold
      // style comes out plain.
      const uint8_t flags = EffectiveFlags(bits);
      std::string run = "{";
      if (flags & ffBold) run += "\\b";
      if (flags & ffItalic) run += "\\i";
      if (flags & ffUnderline) run += "\\ul";
      // The space ends the last keyword; without it "\b" before "old" would read as "\bold". The
      // braces keep the formatting to this run.
      if (flags) run += ' ';
      stream.WriteText(run + RTFEscaped(RunText(p, end)) + "}");
    }
    p = end;
  }
  stream.WriteText("\r\n\\par");
  context.Origin.Y = GetY(TAnchor::BottomLeft);
}

void TParagraphObj::WriteHTML(TExportStream& stream, TDC&, const THTMLEquData&) {
  stream.WriteText("<p>");
  const int32_t length = TextLength();
  for (int32_t p = 0; p < length;) {
    int32_t end = 0;
    const uint16_t bits = RunBits(p, length, StoredKinds, end);
    // A tab run gives one space, whatever its length.
    if (bits & KindBit(akTab)) {
      // A tab keeps the words around it apart.
      stream.WriteText(" ");
    } else {
      const uint8_t flags = EffectiveFlags(bits);
      std::string run;
      if (flags & ffBold) run += "<strong>";
      if (flags & ffItalic) run += "<i>";
      if (flags & ffUnderline) run += "<u>";
      run += HTMLEscaped(RunText(p, end));
      // Tags close in the reverse of their opening order, so that they nest: a bold italic run
      // becomes <strong><i>x</i></strong>.
      if (flags & ffUnderline) run += "</u>";
      if (flags & ffItalic) run += "</i>";
      if (flags & ffBold) run += "</strong>";
      stream.WriteText(run);
    }
    p = end;
  }
  stream.WriteText("</p>\r\n");
}

void TParagraphObj::WriteText(TExportStream& stream) {
  // The characters are handed over unescaped, tabs included, unlike in the other two formats.
  stream.WriteText(GetText());
  stream.WriteText("\r\n");
}

}  // namespace tavlin
