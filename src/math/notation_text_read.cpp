// Reading the text form of notations (notation_text.h): line by line, each
// entry gathered as descriptions of its parts and assembled into a notation
// once the entry ends, when every part it refers to is known.
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/sym_obj.h"
#include "math/math_obj_list.h"
#include "math/matrix_obj.h"
#include "math/notation_text.h"
#include "math/notation_text_keys.h"
#include "styles/style.h"
#include "styles/style_list.h"
#include "support/fixed_metrics.h"
#include "support/symbol_font.h"

namespace tavlin {

namespace {

// Turns notation text into TMathObj instances and, for a file, hands them to MathObjList. TReader
// splits each line into words and lets the first one pick the handler: a style line changes the
// style sheet at once, while notation, baseline and part lines fill the one open TEntry. Finish
// closes that entry: it checks the part numbers, turns them into pointers and measures linked
// parts that came without extents. The next notation line or the end of the text triggers it, so
// an entry needs no closing mark. Errors in the text are thrown as ENotationText with source and
// line.
struct TLinkSpec {
  int Target = 0;
  uint8_t Direction = TSymScaleObj::Horizontal;
};

// One part line, with the parts it refers to by number.
struct TPartSpec {
  std::unique_ptr<TMathDispObj> Part;
  // Counted from 1 as in the text; 0 means that the part has no parent.
  int Parent = 0;
  std::optional<TLPoint> Position;
  std::vector<TLinkSpec> Links;
  // Set by the min key even for min=0,0, since the values alone cannot tell given extents from
  // absent ones.
  bool HasMin = false;
  int Line = 0;
};

struct TEntry {
  std::string Name;
  TStyleObj* Style = nullptr;
  uint8_t Flags = ffItalic;
  std::vector<TPartSpec> Parts;
  // Empty without a baseline line, which selects part 1; 0 for 'baseline none'; otherwise a part's
  // number.
  std::optional<int> Baseline;
  int Line = 0;
};

// A carriage return counts as blank, so lines ending in CR LF read like those ending in LF alone.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Words separated by blanks; a double quote opens a quoted stretch (with
// '\' escapes) inside which blanks belong to the word.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string word;
    bool quoted = false;
    for (; i < line.size() && (quoted || !IsBlank(line[i])); ++i) {
      // An escape is copied with its backslash, for Unquoted to decode later; taking both
      // characters together keeps \" from closing the quoted stretch.
      if (quoted && line[i] == '\\' && i + 1 < line.size()) {
        word += line[i];
        word += line[++i];
        continue;
      }
      // Quotes stay in the word and may open in its middle: face="Two Words" is one word, and its
      // value can still be told from a bare one.
      if (line[i] == '"') quoted = !quoted;
      word += line[i];
    }
    words.push_back(std::move(word));
  }
  return words;
}

// Reads one text. Source is a view and Sheet a reference, so both must outlive the reader; the
// line counter is not reset, so each text needs its own reader.
class TReader {
public:
  TReader(std::string_view source, TStyleList& sheet) : Source(source), Sheet(sheet) {}

  std::vector<std::unique_ptr<TMathObj>> Read(std::string_view text) {
    std::size_t start = 0;
    // With <=, an empty text or the empty stretch after a final line break passes through Line
    // once as a blank line; start then exceeds the size and the loop ends.
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      ++LineNumber;
      Line(text.substr(start, end - start));
      start = end + 1;
    }
    Finish();
    return std::move(Notations);
  }

private:
  [[noreturn]] void Fail(const std::string& problem, int line = 0) const {
    throw ENotationText(std::string(Source) + ":" + std::to_string(line ? line : LineNumber) + ": " + problem);
  }

  void Line(std::string_view line) {
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] == '#') return;
    if (words[0] == "style") return StyleLine(words);
    if (words[0] == "notation") return NotationLine(words);
    if (!Entry) Fail("expected 'notation NAME' or 'style NAME ...' before '" + words[0] + "'");
    if (words[0] == "baseline") return BaselineLine(words);
    PartLine(words);
  }

  // ---- values

  std::string Unquoted(const std::string& word) const {
    if (word.empty() || word[0] != '"') return word;
    if (word.size() < 2 || word.back() != '"') Fail("unterminated quoted text " + word);
    std::string text;
    for (std::size_t i = 1; i + 1 < word.size(); ++i) {
      if (word[i] != '\\') {
        text += word[i];
      } else if (i + 1 < word.size() - 1 && word[i + 1] == 'x') {
        int byte = 0;
        const char* first = word.data() + i + 2;
        // The range stops at the closing quote, so an escape cut short by it fails. For \x41,
        // first points at the 4, both digits are consumed and give 65, and i += 3 leaves i on the
        // 1 for the loop to step past.
        const auto [end, error] = std::from_chars(first, std::min(first + 2, word.data() + word.size() - 1), byte, 16);
        if (error != std::errc() || end != first + 2) Fail("bad escape in " + word);
        text += static_cast<char>(byte);
        i += 3;
      } else {
        text += word[++i];
      }
    }
    return text;
  }

  // The whole text must be consumed, so 12x and an empty text fail; a number too large for 32 bits
  // fails through the error code. Both limits are allowed values.
  int32_t Integer(std::string_view text, int32_t low, int32_t high, const char* what) const {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
      Fail(std::string(what) + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
           ", not '" + std::string(text) + "'");
    return value;
  }

  // "a,b" (or "a:b" with separator ':').
  std::pair<int32_t, int32_t> Pair(std::string_view text, int32_t low, int32_t high, const char* what,
                                   char separator = ',') const {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos)
      Fail(std::string(what) + " must be two numbers joined by '" + separator + "', not '" + std::string(text) + "'");
    return {Integer(text.substr(0, at), low, high, what), Integer(text.substr(at + 1), low, high, what)};
  }

  // The text bi gives ffBold | ffItalic, while bb fails because the bit is already set. The word
  // none is needed since callers treat an empty value as no value.
  uint8_t Flags(std::string_view text) const {
    if (text == "none") return 0;
    uint8_t flags = 0;
    for (char c : text) {
      const uint8_t bit = c == 'b' ? ffBold : c == 'i' ? ffItalic : c == 'u' ? ffUnderline : 0;
      if (bit == 0 || (flags & bit))
        Fail("flags are 'none' or some of b, i, u once each, not '" + std::string(text) + "'");
      flags |= bit;
    }
    return flags;
  }

  // The range test is negated as a whole so that nan, which from_chars accepts, fails it too.
  double ScaleValue(const std::string& text) const {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value >= 0.001 && value <= 100))
      Fail("scale must be a number from 0.001 to 100, not '" + text + "'");
    return value;
  }

  // The sheet is searched first, so a sheet style bearing one of the special names wins. The names
  // tested below must match IsSpecialStyleName, because the writer leaves those styles undeclared.
  TStyleObj* Style(const std::string& word) const {
    const std::string name = Unquoted(word);
    if (TStyleObj* style = Sheet.FindByName(name)) return style;
    if (name == "Param") return &Sheet.ParamStyle();
    if (name == "Symbols") return &Sheet.SymbolsStyle();
    if (name == "Lines") return &Sheet.LinesStyle();
    if (name == "Text") return &Sheet.TextStyle();
    if (name == SymbolFaceName) return &Sheet.MathStyle();
    Fail("unknown style " + name + " (declare it with a style line first)");
  }

  // Cuts at the first =, so later ones stay in the value. A bare word and key= both give an empty
  // value, which is why callers test for a value and compare words such as bold whole.
  static std::pair<std::string, std::string> KeyValue(const std::string& word) {
    const std::size_t at = word.find('=');
    if (at == std::string::npos) return {word, std::string()};
    return {word.substr(0, at), word.substr(at + 1)};
  }

  // ---- lines

  void StyleLine(const std::vector<std::string>& words) {
    if (words.size() < 2) Fail("expected 'style NAME face=\"FACE\" size=POINTS'");
    const std::string name = Unquoted(words[1]);
    if (name.empty() || name.size() > 30) Fail("a style name has 1 to 30 characters");
    std::string face;
    int32_t size = 0;
    uint8_t bits = 0;
    for (std::size_t i = 2; i < words.size(); ++i) {
      const auto [key, value] = KeyValue(words[i]);
      if (key == "face" && !value.empty())
        face = Unquoted(value);
      else if (key == "size" && !value.empty())
        size = Integer(value, 1, 400, "size");
      else if (words[i] == "bold")
        bits |= fsBold;
      else if (words[i] == "italic")
        bits |= fsItalic;
      else
        Fail("unexpected '" + words[i] + "' in a style line");
    }
    if (face.empty() || size == 0) Fail("a style line needs face=\"FACE\" and size=POINTS");
    TStyleObj* style = Sheet.FindByName(name);
    // An existing style of that name is changed in place, so notations already pointing to it see
    // the change too.
    if (!style) style = Sheet.AddCopy(name, Sheet.BaseStyle());
    style->SetFace(face);
    style->SetSize(size);
    style->SetStyle(bits);
  }

  void NotationLine(const std::vector<std::string>& words) {
    // Must come before Entry.emplace, which would otherwise discard the previous entry
    // unassembled. Errors in that entry are therefore reported before this line is examined.
    Finish();
    if (words.size() < 2) Fail("expected 'notation NAME'");
    Entry.emplace();
    Entry->Line = LineNumber;
    Entry->Name = Unquoted(words[1]);
    if (Entry->Name.empty() || Entry->Name.size() > TMathObj::MaxName)
      Fail("a notation's name has 1 to " + std::to_string(TMathObj::MaxName) + " characters");
    Entry->Style = Style(NotationStyleName);
    for (std::size_t i = 2; i < words.size(); ++i) {
      const auto [key, value] = KeyValue(words[i]);
      if (key == "style" && !value.empty())
        Entry->Style = Style(value);
      else if (key == "flags" && !value.empty())
        Entry->Flags = Flags(value);
      else
        Fail("unexpected '" + words[i] + "' after the notation's name");
    }
  }

  void BaselineLine(const std::vector<std::string>& words) {
    if (words.size() != 2) Fail("expected 'baseline PART' or 'baseline none'");
    // The part may come later in the entry, so its existence is left to CheckReferences. 'none' is
    // stored as 0, while a written 0 is refused.
    Entry->Baseline = words[1] == "none" ? 0 : Integer(words[1], 1, MaxParts, "the baseline part");
  }

  void PartLine(const std::vector<std::string>& words) {
    const int number = Integer(words[0], 1, MaxParts, "a part's number");
    // Numbers run without gaps, so that a part's number is its index in Parts plus one: after two
    // parts only 3 is accepted.
    if (number != static_cast<int>(Entry->Parts.size()) + 1)
      Fail("part " + words[0] + " should be numbered " + std::to_string(Entry->Parts.size() + 1));
    if (words.size() < 2) Fail("expected a kind of part: string, line, slot or matrix");
    TPartSpec spec;
    spec.Line = LineNumber;
    std::size_t keys = 2;
    const std::string& kind = words[1];
    if (kind == "string") {
      if (words.size() < 3 || words[2][0] != '"') Fail("expected the string's text in double quotes");
      std::string text = Unquoted(words[2]);
      if (text.empty() || text.size() > TSymStrObj::MaxText)
        Fail("a string has 1 to " + std::to_string(TSymStrObj::MaxText) + " characters");
      spec.Part = std::make_unique<TSymStrObj>(Style(StringStyleName), std::move(text));
      keys = 3;
    } else if (kind == "line") {
      if (words.size() < 3) Fail("expected the line's vector DX,DY");
      const auto [dx, dy] = Pair(words[2], -MaxExtent, MaxExtent, "a line's vector");
      auto line = std::make_unique<TSymLineObj>(Style(LineStyleName), 0, 0);
      line->SetEnds(0, 0, dx, dy);
      spec.Part = std::move(line);
      keys = 3;
    } else if (kind == "slot") {
      spec.Part = std::make_unique<TMathObj>("a", Style(SlotStyleName));
    } else if (kind == "matrix") {
      // The display that a matrix's elements go into; it holds one
      // placeholder element until then.
      TStyleObj* style = Style(SlotStyleName);
      spec.Part = std::make_unique<TMatrixObj>(1, style, TMathObj("a", style), 1);
    } else {
      Fail("unknown kind of part '" + kind + "' (string, line, slot or matrix)");
    }
    for (std::size_t i = keys; i < words.size(); ++i) Key(spec, kind, words[i]);
    Entry->Parts.push_back(std::move(spec));
  }

  // Applies one key to a part just built. A known key without a value, or one that does not suit
  // the kind, falls through to the final error. The static_casts rest on kind, which PartLine
  // matched with the object's class.
  void Key(TPartSpec& spec, const std::string& kind, const std::string& word) {
    TMathDispObj& part = *spec.Part;
    auto* symbol = dynamic_cast<TSymObj*>(&part);
    const auto [key, value] = KeyValue(word);
    const bool has = !value.empty();
    if (key == "style" && has) {
      part.SetStyle(Style(value));
    } else if (key == "flags" && has && kind != "line") {
      part.FontFlags = Flags(value);
    } else if (word == "follows" && kind == "string") {
      static_cast<TSymStrObj&>(part).FollowsObject = 1;
    } else if (key == "width" && has) {
      part.WidthPercent = static_cast<uint8_t>(Integer(value, 0, 250, "width"));
    } else if (key == "own" && has) {
      part.OwnAnchor = static_cast<TAnchor>(Integer(value, 0, static_cast<int32_t>(MaxAnchor), "an anchor"));
    } else if (key == "parent" && has) {
      // Pair tests both halves against one range, which must start at 0 for the anchor's sake;
      // parent=0:3 therefore gets through here and is refused by the next test.
      const auto [parent, anchor] = Pair(value, 0, MaxParts, "parent", ':');
      if (parent < 1 || anchor > static_cast<int32_t>(MaxAnchor))
        Fail("parent must be PART:ANCHOR with an anchor from 0 to 10");
      spec.Parent = parent;
      part.ParentAnchor = static_cast<TAnchor>(anchor);
    } else if (key == "offset" && has) {
      const auto [x, y] = Pair(value, INT16_MIN, INT16_MAX, "an offset");
      part.OffsetX = static_cast<int16_t>(x);
      part.OffsetY = static_cast<int16_t>(y);
    } else if (key == "pos" && has) {
      const auto [x, y] = Pair(value, -MaxExtent, MaxExtent, "a position");
      spec.Position = TLPoint{x, y};
    } else if (key == "scale" && has && kind == "slot") {
      static_cast<TMathObj&>(part).SetBaseScale(ScaleValue(value));
    } else if (key == "pen" && has && kind == "line") {
      static_cast<TSymLineObj&>(part).PenWidth = static_cast<uint8_t>(Integer(value, 0, 255, "pen"));
    } else if (key == "links" && has && symbol) {
      Links(spec, value);
    } else if (key == "min" && has && symbol) {
      const auto [w, h] = Pair(value, 0, INT16_MAX, "min");
      symbol->MinWidth = static_cast<int16_t>(w);
      symbol->MinHeight = static_cast<int16_t>(h);
      spec.HasMin = true;
    } else if (key == "stretch" && has && symbol) {
      symbol->StretchMode = static_cast<uint8_t>(Integer(value, 0, 1, "stretch"));
    } else {
      Fail("unexpected '" + word + "' for a " + kind);
    }
  }

  // For 2h,3v the first pass takes 2h and moves start to 3; the second takes 3v and moves it to 6,
  // past the size of 5. Because of <=, a trailing comma yields an empty link, which is refused
  // instead of ignored.
  void Links(TPartSpec& spec, const std::string& value) {
    std::size_t start = 0;
    while (start <= value.size()) {
      std::size_t end = value.find(',', start);
      if (end == std::string::npos) end = value.size();
      const std::string_view link = std::string_view(value).substr(start, end - start);
      if (link.size() < 2 || (link.back() != 'h' && link.back() != 'v'))
        Fail("a link is a part's number and h or v, not '" + std::string(link) + "'");
      spec.Links.push_back({Integer(link.substr(0, link.size() - 1), 1, MaxParts, "a link's part"),
                            link.back() == 'v' ? TSymScaleObj::Vertical : TSymScaleObj::Horizontal});
      start = end + 1;
    }
  }

  // ---- assembly

  void CheckReferences(const TEntry& entry) const {
    const int count = static_cast<int>(entry.Parts.size());
    if (count == 0) Fail("notation " + entry.Name + " has no parts", entry.Line);
    for (int i = 0; i < count; ++i) {
      const TPartSpec& spec = entry.Parts[i];
      // A parent of 0 passes as none. Naming itself is refused, which also lets Finish use a part
      // that is its own parent as a temporary mark.
      if (spec.Parent > count || spec.Parent == i + 1)
        Fail("part " + std::to_string(i + 1) + " has no part " + std::to_string(spec.Parent) + " for parent",
             spec.Line);
      // Parts may link to each other in both directions; a link is refused for naming its own part
      // or a number beyond the last one.
      for (const TLinkSpec& link : spec.Links)
        if (link.Target > count || link.Target == i + 1)
          Fail("part " + std::to_string(i + 1) + " links to no part " + std::to_string(link.Target), spec.Line);
      // Following the parents must end within count steps.
      int at = i + 1;
      for (int steps = 0; at != 0; ++steps) {
        if (steps > count) Fail("the parents of part " + std::to_string(i + 1) + " form a cycle", spec.Line);
        at = entry.Parts[at - 1].Parent;
      }
    }
    if (entry.Baseline && *entry.Baseline > count)
      Fail("notation " + entry.Name + " has no part " + std::to_string(*entry.Baseline) + " for its baseline",
           entry.Line);
  }

  void Finish() {
    if (!Entry) return;
    TEntry entry = std::move(*Entry);
    Entry.reset();
    CheckReferences(entry);
    auto notation = std::make_unique<TMathObj>(entry.Name, entry.Style);
    notation->FontFlags = entry.Flags;
    std::vector<TMathDispObj*> parts;
    // Collected before the loop below moves the parts away: moving a unique_ptr leaves the
    // object's address unchanged, and a parent or link may name a part that comes later.
    for (TPartSpec& spec : entry.Parts) parts.push_back(spec.Part.get());
    std::vector<TSymObj*> unmeasured;
    for (std::size_t i = 0; i < entry.Parts.size(); ++i) {
      TPartSpec& spec = entry.Parts[i];
      TMathDispObj& part = *spec.Part;
      // A part without a parent stands where its position puts it; while
      // the parts are added it is its own parent, so that adding does not
      // chain it to the part before.
      part.Parent = spec.Parent ? parts[spec.Parent - 1] : &part;
      const TLPoint at = spec.Position.value_or(TLPoint{});
      part.X = at.X;
      part.Y = at.Y;
      if (auto* symbol = dynamic_cast<TSymObj*>(&part)) {
        for (const TLinkSpec& link : spec.Links)
          symbol->Links.Add(std::make_unique<TSymScaleObj>(parts[link.Target - 1], link.Direction));
        if (!spec.Links.empty() && !spec.HasMin) unmeasured.push_back(symbol);
      }
      notation->AddPart(std::move(spec.Part));
    }
    // Takes back the temporary self-parents, leaving those parts without a parent.
    for (TMathDispObj* part : parts)
      if (part->Parent == part) part->Parent = nullptr;
    const int baseline = entry.Baseline.value_or(1);
    notation->SetBaselinePart(baseline == 0 ? nullptr : parts[baseline - 1]);
    // Comes last because the layout it runs needs the parents, links and baseline in place. Parts
    // with a min key are not in the list and keep the extents from the text.
    if (!unmeasured.empty()) MeasureLinks(*notation, unmeasured);
    Notations.push_back(std::move(notation));
  }

  // The reference extents of linked parts, from the placeholder slots once
  // every part is laid out.
  static void MeasureLinks(TMathObj& notation, const std::vector<TSymObj*>& parts) {
    TFixedMetricsContext metrics;
    TDC surface(nullptr);
    surface.BeginDraw(&metrics);
    notation.Layout(surface);
    surface.EndDraw();
    for (TSymObj* part : parts) {
      part->ComputeMinExtent();
      // The layout above served only for measuring; clearing LayoutValid here and on the notation
      // keeps it from counting as current.
      part->LayoutValid = 0;
    }
    notation.LayoutValid = 0;
  }

  // Bounds the numbers of parts, parents, links and baselines, and through the gapless numbering
  // also the size of an entry.
  static constexpr int MaxParts = 200;
  static constexpr int32_t MaxExtent = 100000;

  std::string_view Source;
  TStyleList& Sheet;
  int LineNumber = 0;
  // Empty until the first notation line and again after Finish, so calling Finish without an open
  // entry does nothing.
  std::optional<TEntry> Entry;
  std::vector<std::unique_ptr<TMathObj>> Notations;
};

}  // namespace

// Must list the same names that TReader::Style resolves by itself: a name added only here would be
// written without a declaration and then be unknown on reading.
bool IsSpecialStyleName(std::string_view name) {
  return name == "Param" || name == "Symbols" || name == "Lines" || name == "Text" || name == SymbolFaceName;
}

// The first line that is neither blank nor a comment decides, by its first word alone, so the text
// may still fail to parse. Without such a line the answer is false.
bool IsNotationText(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::vector<std::string> words = Words(text.substr(start, end - start));
    if (!words.empty() && words[0][0] != '#') return words[0] == "notation" || words[0] == "style";
    start = end + 1;
  }
  return false;
}

std::vector<std::unique_ptr<TMathObj>> ParseNotations(std::string_view text, std::string_view source,
                                                      TStyleList& sheet) {
  return TReader(source, sheet).Read(text);
}

// False means that the path is not a regular file, is too large, cannot be read or does not start
// like notation text; an error further inside is thrown as ENotationText.
bool ReadNotationFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > MaxNotationTextSize) return false;
  std::ifstream file(path, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  if (!file || !file.read(text.data(), static_cast<std::streamsize>(text.size()))) return false;
  if (!IsNotationText(text)) return false;
  // The whole text is parsed before the loop starts, so an error in a later entry throws before
  // any notation of the file reaches MathObjList.
  for (const std::unique_ptr<TMathObj>& notation : ParseNotations(text, path, *MathObjList->Styles))
    MathObjList->GetVersion(*notation);
  return true;
}

}  // namespace tavlin
