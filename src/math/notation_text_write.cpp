// Writing notations in their text form (notation_text.h): every key that
// differs from its default, in one fixed order, so that equal notations
// give equal text.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "display/sym_obj.h"
#include "math/expr_text.h"
#include "math/matrix_obj.h"
#include "math/notation_text.h"
#include "math/notation_text_keys.h"
#include "styles/style.h"

namespace tavlin {

namespace {

// Turns notations back into text that TReader can read. WriteNotations gathers the styles in use,
// declares those that the reader cannot find by itself, then has a TEntryWriter write each
// notation: its own line, a line for each part but the rule marker, and the baseline. Parts refer
// to each other by their place among the written parts, which Number works out from pointers. A
// default left out here must equal the one the reader fills in, or the text would read back as a
// different notation.
std::string FlagsText(uint8_t flags) {
  std::string text;
  if (flags & ffBold) text += 'b';
  if (flags & ffItalic) text += 'i';
  if (flags & ffUnderline) text += 'u';
  return text.empty() ? "none" : text;
}

std::string ScaleText(double scale) {
  // Scales are stored in thousandths; three decimals keep them exactly.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", scale);
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  // Stripping zeros stops at the point, so 1.500 becomes 1.5, while 10.000 becomes "10." and loses
  // the point here, keeping the zero of its whole number.
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string Pair(int32_t a, int32_t b) {
  return std::to_string(a) + "," + std::to_string(b);
}

class TEntryWriter {
public:
  explicit TEntryWriter(const TMathObj& notation) : Notation(notation) {}

  std::string Write() {
    Text = "notation " + QuotedName(Notation.Name);
    StyleKey(Notation.Style, NotationStyleName);
    if (Notation.FontFlags != ffItalic) Key("flags", FlagsText(Notation.FontFlags));
    Text += '\n';
    int number = 0;
    for (int i = 0; i < Notation.PartCount(); ++i)
      if (!(Notation.Part(i) == Notation.FindRuleMarker())) Part(*Notation.Part(i), ++number);
    // Part 1 is what the reader assumes, so it is left out. A notation without a baseline part
    // gives 0, written as none.
    const int baseline = Number(Notation.BaselinePart);
    if (baseline != 1) Text += "  baseline " + (baseline == 0 ? std::string("none") : std::to_string(baseline)) + "\n";
    return Text;
  }

private:
  // The 1-based number of a part among the written ones; 0 for none.
  int Number(const TDisplayObj* part) const {
    int number = 0;
    for (int i = 0; i < Notation.PartCount(); ++i) {
      // The marker is passed over before the count goes up, just as in Write: with the marker
      // second of three parts, the last one is number 2 in both.
      if ((Notation.Part(i) == Notation.FindRuleMarker())) continue;
      ++number;
      if (Notation.Part(i) == part) return number;
    }
    return 0;
  }

  void Key(const char* key, const std::string& value) { Text += std::string(" ") + key + "=" + value; }

  void StyleKey(const TStyleObj* style, const char* defaultName) {
    // A missing style and the default one look the same in the text: neither gets a key.
    if (style && style->GetName() != defaultName) Key("style", QuotedName(style->GetName()));
  }

  void Part(const TMathDispObj& part, int number) {
    Text += "  " + std::to_string(number);
    const auto* string = dynamic_cast<const TSymStrObj*>(&part);
    const auto* line = dynamic_cast<const TSymLineObj*>(&part);
    const auto* slot = dynamic_cast<const TMathObj*>(&part);
    if (string) {
      Text += " string " + QuotedText(string->Text);
      StyleKey(part.Style, StringStyleName);
      // No flags is the default for a string, while notations and slots default to italic; an
      // italic string therefore gets a key and an italic slot none.
      if (part.FontFlags != 0) Key("flags", FlagsText(part.FontFlags));
      if (string->FollowsObject) Text += " follows";
    } else if (line) {
      Text += " line " + Pair(line->DX, line->DY);
      StyleKey(part.Style, LineStyleName);
      if (line->PenWidth != DefaultPen) Key("pen", std::to_string(line->PenWidth));
    } else if (slot) {
      Text += " slot";
      StyleKey(part.Style, SlotStyleName);
      if (part.FontFlags != ffItalic) Key("flags", FlagsText(part.FontFlags));
      if (slot->BaseScale != 1.0) Key("scale", ScaleText(slot->BaseScale));
    } else if (dynamic_cast<const TMatrixObj*>(&part)) {
      Text += " matrix";
      StyleKey(part.Style, SlotStyleName);
    } else {
      throw ENotationText("Notation " + Notation.Name + ": part " + std::to_string(number) +
                          " is neither a string, a line, a parameter slot nor a matrix display");
    }
    if (part.WidthPercent != 0) Key("width", std::to_string(part.WidthPercent));
    if (part.OwnAnchor != TAnchor::TopLeft) Key("own", std::to_string(static_cast<int>(part.OwnAnchor)));
    const int parent = Number(part.Parent);
    if (parent != 0) Key("parent", std::to_string(parent) + ":" + std::to_string(static_cast<int>(part.ParentAnchor)));
    if (part.OffsetX != 0 || part.OffsetY != 0) Key("offset", Pair(part.OffsetX, part.OffsetY));
    // The reader puts a first part without a parent at 0,0, so others are written relative to it:
    // with the first at 100,50 and this one at 140,50 the key is pos=40,0.
    if (parent == 0 && number != 1) Key("pos", Pair(part.X - Origin().X, part.Y - Origin().Y));
    if (const auto* symbol = dynamic_cast<const TSymObj*>(&part)) Links(*symbol);
    Text += '\n';
  }

  // Positions of parts without a parent are kept from the first part's.
  TLPoint Origin() const {
    for (int i = 0; i < Notation.PartCount(); ++i)
      if (!(Notation.Part(i) == Notation.FindRuleMarker())) return {Notation.Part(i)->X, Notation.Part(i)->Y};
    return {};
  }

  void Links(const TSymObj& symbol) {
    if (symbol.LinkCount() > 0) {
      std::string links;
      for (int i = 0; i < symbol.LinkCount(); ++i) {
        if (i > 0) links += ',';
        links += std::to_string(Number(symbol.Link(i)->Target));
        links += symbol.Link(i)->Direction == TSymScaleObj::Vertical ? 'v' : 'h';
      }
      Key("links", links);
      // Written even when it is 0,0, because the reader measures a linked part without min anew
      // and could arrive at other extents.
      Key("min", Pair(symbol.MinWidth, symbol.MinHeight));
    }
    if (symbol.StretchMode != TSymObj::StretchByExtra) Key("stretch", std::to_string(symbol.StretchMode));
  }

  const TMathObj& Notation;
  std::string Text;
};

// By name, so that the declarations come in one order.
void CollectStyles(const TMathObj& notation, std::map<std::string, const TStyleObj*>& styles) {
  // Since emplace keeps the first style met under a name, each name is declared once. Only the
  // notation and its direct parts are looked at.
  if (notation.Style) styles.emplace(notation.Style->GetName(), notation.Style);
  for (int i = 0; i < notation.PartCount(); ++i)
    if (const TStyleObj* style = notation.Part(i)->Style) styles.emplace(style->GetName(), style);
}

std::string StyleLine(const TStyleObj& style) {
  std::string text = "style " + QuotedName(style.GetName()) + " face=" + QuotedText(style.GetFace()) +
                     " size=" + std::to_string(style.GetSize());
  if (style.GetStyle() & fsBold) text += " bold";
  if (style.GetStyle() & fsItalic) text += " italic";
  return text + "\n";
}

}  // namespace

// The result is printable ASCII without raw line breaks, which the line-based reader depends on: a
// line feed becomes \x0A and a quote becomes \". The unsigned byte matters for printing, as a
// negative char 0x80 would come out as FFFFFF80.
std::string QuotedText(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string QuotedName(std::string_view name) {
  return IsPlainName(name) ? std::string(name) : QuotedText(name);
}

// Judges by the classes of the parts alone. The marker is accepted because the writer leaves it
// out.
bool CanWriteNotation(const TMathObj& notation) {
  for (int i = 0; i < notation.PartCount(); ++i) {
    const TMathDispObj* part = notation.Part(i);
    if (part != notation.FindRuleMarker() && !dynamic_cast<const TSymObj*>(part) &&
        !dynamic_cast<const TMathObj*>(part) && !dynamic_cast<const TMatrixObj*>(part))
      return false;
  }
  return true;
}

std::string WriteNotation(const TMathObj& notation) {
  return TEntryWriter(notation).Write();
}

std::string WriteNotations(const std::vector<const TMathObj*>& notations) {
  std::map<std::string, const TStyleObj*> used;
  for (const TMathObj* notation : notations) CollectStyles(*notation, used);
  std::string text;
  for (const auto& [name, style] : used)
    if (!IsSpecialStyleName(name)) text += StyleLine(*style);
  for (const TMathObj* notation : notations) {
    // Puts a blank line between blocks; without style declarations the text starts directly with
    // the first notation.
    if (!text.empty()) text += '\n';
    text += WriteNotation(*notation);
  }
  return text;
}

}  // namespace tavlin
