/*
 * Turns a list of generated items into one flat XML text document, with prose items as escaped
 * paragraphs and equation items as MathML formulas inside paragraphs. WriteFlatOdt opens a
 * temporary file and WriteFlat streams header, items and footer into it. For each equation a fresh
 * TMathMLWriter parses the item's text recursively and returns the markup as a string.
 */
#include "flat_odt.h"

#include <filesystem>
#include <fstream>
#include <string_view>

namespace tavlin {
namespace {

// Works one character at a time, so an ampersand it has just written is not escaped again: a<b
// becomes a&lt;b. Quotes pass through unchanged, so the result fits element content but not
// attribute values.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// The MathML of one generated expression, read from its text form: names
// with operands in parentheses, numbers and variables.
class TMathMLWriter {
public:
  explicit TMathMLWriter(std::string_view text) : Text(text) {}

  // Pos is not rewound, so a writer serves one call.
  std::string Write() {
    std::string out;
    Node(out);
    return out;
  }

private:
  // Recursive descent on the shared Pos: each call consumes one expression and leaves Pos just
  // after it. For Add(a, b) the name ends at 3, operand a at 5, the separator moves Pos to 7, b
  // ends at 8, and the closing parenthesis leaves 9.
  void Node(std::string& out) {
    std::size_t end = Pos;
    while (end < Text.size() && Text[end] != '(' && Text[end] != ',' && Text[end] != ')') ++end;
    const std::string_view name = Text.substr(Pos, end - Pos);
    Pos = end;
    // Only the first character decides, so 12 is a number and x1 an identifier.
    const bool number = !name.empty() && name[0] >= '0' && name[0] <= '9';
    if (Pos >= Text.size() || Text[Pos] != '(') {
      out += number ? "<mn>" : "<mi>";
      out += Escaped(name);
      out += number ? "</mn>" : "</mi>";
      return;
    }
    out += "<mrow><mi mathvariant=\"normal\">" + Escaped(name) + "</mi><mo stretchy=\"false\">(</mo>";
    ++Pos;
    for (bool first = true; Pos < Text.size() && Text[Pos] != ')'; first = false) {
      if (!first) {
        out += "<mo>,</mo>";
        // Operands must be separated by exactly a comma and one space, or the next name would
        // start at the wrong character.
        Pos += 2;  // ", "
      }
      Node(out);
    }
    ++Pos;
    out += "<mo stretchy=\"false\">)</mo></mrow>";
  }

  // A view, not a copy: the string behind it must outlive the writer.
  std::string_view Text;
  std::size_t Pos = 0;
};

// Leaves office:body and office:text open for FlatFooter to close; the style name fr1 must match
// the one WriteFlat gives each frame.
constexpr const char* FlatHeader = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:font-face-decls>
 <style:font-face style:name="Times New Roman" svg:font-family="'Times New Roman'" style:font-family-generic="roman"/>
</office:font-face-decls>
<office:styles>
 <style:default-style style:family="paragraph">
  <style:paragraph-properties fo:margin-top="0in" fo:margin-bottom="0.1665in"/>
  <style:text-properties style:font-name="Times New Roman" fo:font-size="12pt"/>
 </style:default-style>
</office:styles>
<office:automatic-styles>
 <style:style style:name="fr1" style:family="graphic">
  <style:graphic-properties style:vertical-pos="middle" style:vertical-rel="text"/>
 </style:style>
 <style:page-layout style:name="pm1">
  <style:page-layout-properties fo:page-width="8.5in" fo:page-height="11in" fo:margin-top="1in"
   fo:margin-bottom="1in" fo:margin-left="1in" fo:margin-right="1in"/>
 </style:page-layout>
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Standard" style:page-layout-name="pm1"/>
</office:master-styles>
<office:body>
<office:text>
)";

constexpr const char* FlatFooter = "</office:text>\n</office:body>\n</office:document>\n";

void WriteFlat(const std::vector<TGeneratedItem>& items, std::ostream& out) {
  out << FlatHeader;
  int formulas = 0;
  for (const TGeneratedItem& item : items) {
    if (!item.Equation) {
      out << "<text:p>" << Escaped(item.Text) << "</text:p>\n";
      continue;
    }
    // Counts equations only, so frames are named Formula1, Formula2 and so on without gaps.
    ++formulas;
    out << "<text:p><draw:frame draw:style-name=\"fr1\" draw:name=\"Formula" << formulas
        << "\" text:anchor-type=\"as-char\"><draw:object>"
        << "<math xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\"><semantics>"
        << TMathMLWriter(item.Text).Write() << "</semantics></math>"
        << "</draw:object></draw:frame></text:p>\n";
  }
  out << FlatFooter;
}

}  // namespace

bool WriteFlatOdt(const std::vector<TGeneratedItem>& items, const std::string& path) {
  const std::filesystem::path temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    WriteFlat(items, out);
    // Pushes buffered bytes out first, so that the check below also sees a late write error.
    out.flush();
    if (!out) {
      std::filesystem::remove(temporary);
      return false;
    }
  }
  std::error_code error;
  // The inner block has closed the stream by now, so the complete file is what takes the final
  // name.
  std::filesystem::rename(temporary, path, error);
  return !error;
}

}  // namespace tavlin
