/*
 * Walks RTF text once from front to back and builds a display collection from it. Walk splits the
 * text into groups, control words and plain runs; Perform sends each known word to the reader
 * itself, to a change of destination, or to the current destination. Destinations call back into
 * the reader to look up styles and fonts, place objects and change sections. Braces save and
 * restore the destination with its state, so a change made inside a group ends with it.
 */
#include "interchange/rtf_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "document/defaults.h"
#include "document/display_collection.h"
#include "document/undo_records.h"
#include "styles/style_list.h"
#include "text/control_obj.h"
#include "text/page_setup.h"

namespace tavlin {

namespace {

// The next place never goes further down than this, so that no run of
// empty paragraphs can carry a position beyond what layout can add to.
constexpr int32_t MaxDocumentY = 1 << 28;

// Digits beyond this add nothing: the value already saturates 32 bits.
constexpr int64_t ParamCeiling = int64_t{1} << 40;

// Where a stretch of skipped text ends: the first control word, group or
// zero byte at or after at, else the end. Skipped groups are mostly
// picture data, so the search goes by the block, one pass per character
// it looks for, each pass no further than the nearest hit so far.
std::size_t SkippedUntil(std::string_view text, std::size_t at) {
  constexpr std::size_t Block = 4096;
  for (; at < text.size(); at += Block) {
    const char* start = text.data() + at;
    const char* end = start + std::min(Block, text.size() - at);
    const char* const blockEnd = end;
    // Each hit moves end back, so the later searches cover less. In "ab}c\" the backslash sets end
    // to 4, then the closing brace sets it to 2, the nearest stop.
    for (const char c : {'\\', '{', '}', '\0'})
      if (const void* hit = std::memchr(start, c, static_cast<std::size_t>(end - start)))
        end = static_cast<const char*>(hit);
    // memchr never reports blockEnd itself, so an unchanged end means that the block holds none of
    // the four characters.
    if (end != blockEnd) return static_cast<std::size_t>(end - text.data());
  }
  return text.size();
}

// Where a run of plain characters ends: at the first character the walk
// treats apart.
std::size_t PlainUntil(std::string_view text, std::size_t at) {
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\\' || c == '{' || c == '}' || c == '\0' || c == '\r' || c == '\n') break;
    ++at;
  }
  return at;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

TRTFDocObj::TRTFDocObj(const TDefaults& defaults) : Collection(std::make_unique<TDisplayCollection>()) {
  // The collection owns the copy, and Defaults is a plain pointer to it, so the copy must be
  // stored before its address is taken.
  Collection->OwnDefaults = defaults.Copy();
  Collection->Defaults = Collection->OwnDefaults.get();
}

TRTFReader::TRTFReader() = default;

// The objects being built draw in the reader's styles: they go first.
TRTFReader::~TRTFReader() {
  Doc.reset();
  TextDest.Reset();
  StyleDest.Reset();
}

// ---------------------------------------------------------------------------
// Reading

std::unique_ptr<TDisplayCollection> TRTFReader::Read(std::string_view text, const TDefaults* defaults) {
  FailureText.clear();
  Unclosed = false;
  // Without defaults the result is null while Failure is empty and EndedInGroup is false, so
  // callers must test the pointer as well.
  if (!defaults) return nullptr;
  BinaryLeft = 0;
  States.clear();
  Doc.reset();
  TextDest.Reset();
  FontDest.Reset();
  StyleDest.Reset();
  Fonts.clear();
  // The map holds plain pointers into Styles and must be emptied before that list is replaced
  // below.
  StylesByNumber.clear();
  Styles = std::make_unique<TStyleList>();
  Doc = std::make_unique<TRTFDocObj>(*defaults);
  // Until the first section, margin and break commands act on the document's own page setup.
  Setup = Doc->Collection->GetDefaults().PageSetup.get();
  Current = &TextDest;
  try {
    Walk(text);
    // Reached when Walk ends without an error. After a failure Unclosed stays false, and Failure
    // tells what happened.
    Unclosed = !States.empty();
  } catch (const ERTFError& e) {
    FailureText = e.what();
  }
  States.clear();
  // Runs after a failure too, so that an open paragraph is kept. It still needs Doc, hence its
  // place before the collection is moved out.
  TextDest.Finish(*this);
  std::unique_ptr<TDisplayCollection> collection = std::move(Doc->Collection);
  Doc.reset();
  // The page setup belongs to the collection handed to the caller, so the pointer must not outlive
  // this call.
  Setup = nullptr;
  return collection;
}

void TRTFReader::Walk(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    // Binary data is tested before the switch because its bytes may be braces, backslashes or
    // zeros. After "\bin3 " the bytes "{}x" count as three characters and open no group.
    if (BinaryLeft > 0) {
      if (Current == &SkipDest) {
        // The count may exceed what is left: with 300 announced and 100 present, the walk moves
        // 100 and ends at the end of the text.
        const std::size_t skipped = std::min<std::size_t>(static_cast<std::size_t>(BinaryLeft), text.size() - at);
        at += skipped;
        BinaryLeft -= static_cast<int32_t>(skipped);
        continue;
      }
      Current->PutChar(c, *this);
      --BinaryLeft;
      ++at;
      continue;
    }
    switch (c) {
      case '\0': return;
      // Line ends in the source are layout of the RTF file, not text; paragraphs end at "\par".
      case '\r':
      case '\n': ++at; break;
      case '\\': at = ControlWord(text, at + 1); break;
      case '{':
        OpenGroup();
        ++at;
        break;
      case '}':
        CloseGroup();
        ++at;
        break;
      default: {
        // Here c is not one of the characters that SkippedUntil or PlainUntil stops at, so both
        // move at least one character on and the loop cannot stall.
        if (Current == &SkipDest) {
          at = SkippedUntil(text, at);
          break;
        }
        const std::size_t end = PlainUntil(text, at);
        Current->PutText(text.substr(at, end - at), *this);
        at = end;
        break;
      }
    }
  }
}

std::size_t TRTFReader::ControlWord(std::string_view text, std::size_t at) {
  // The position is returned as it is, so that Walk itself meets the zero byte and stops there.
  if (at >= text.size() || text[at] == '\0') return at;
  const char first = text[at];
  // A symbol is one character long and takes no number or trailing space. An uppercase letter
  // counts as one too.
  if (!IsLower(first)) {
    ++at;
    if (first == '\'') {
      // Exactly two hex digits are required, in either case: "\'e9" gives 14 * 16 + 9 = 233.
      int value = 0;
      for (int k = 0; k < 2; ++k, ++at) {
        const int digit = at < text.size() ? HexValue(text[at]) : -1;
        if (digit < 0) throw ERTFError("Invalid hex digit");
        value = value * 16 + digit;
      }
      if (const TRTFCmdListObj* entry = Keywords.Find("'")) Perform(*entry, true, value);
      return at;
    }
    if (const TRTFCmdListObj* entry = Keywords.Find(std::string_view(&first, 1))) Perform(*entry, false, 0);
    return at;
  }

  const std::size_t start = at;
  while (at < text.size() && IsLower(text[at])) {
    // Thirty letters pass; a thirty-first raises the error.
    if (at - start == MaxWordLetters) throw ERTFError("Invalid keyword");
    ++at;
  }
  const std::string_view word = text.substr(start, at - start);
  const bool negative = at < text.size() && text[at] == '-';
  if (negative) ++at;
  int64_t value = 0;
  int digits = 0;
  // The ceiling keeps value * 10 well inside 64 bits, and the clamp below cuts to 32:
  // "\li99999999999" ends as 2147483647.
  for (; at < text.size() && IsDigit(text[at]) && digits < MaxParamDigits; ++at, ++digits)
    value = std::min(value * 10 + (text[at] - '0'), ParamCeiling);
  if (negative) value = -value;
  const auto param = static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  // One space ends the word and is swallowed with it; a second one is text.
  if (at < text.size() && text[at] == ' ') ++at;
  if (const TRTFCmdListObj* entry = Keywords.Find(word)) Perform(*entry, digits > 0, param);
  return at;
}

void TRTFReader::Perform(const TRTFCmdListObj& entry, bool hasParam, int32_t param) {
  const TRTFCmdObj cmd(entry, hasParam, param);
  switch (cmd.Kind) {
    case TRTFKeywordKind::ChangeDest:
      // Inside a skipped group everything is skipped, also what a font
      // table or style sheet there would define.
      if (Current == &SkipDest) return;
      // Both SkipStarred and Skip lead to SkipDest. The new destination stays until the brace that
      // closes its group restores the saved one.
      Current = cmd.Action == TRTFAction::FontTable    ? static_cast<TRTFDestObj*>(&FontDest)
                : cmd.Action == TRTFAction::StyleSheet ? static_cast<TRTFDestObj*>(&StyleDest)
                                                       : &SkipDest;
      break;
    case TRTFKeywordKind::Reader:
      // This works inside skipped groups as well, so a picture's binary bytes are stepped over by
      // count. Zero and negative counts are ignored, which keeps BinaryLeft from going below 0.
      if (cmd.Action == TRTFAction::Binary && cmd.Param > 0) BinaryLeft = cmd.Param;
      break;
    default: Current->Command(cmd, *this); break;
  }
}

void TRTFReader::OpenGroup() {
  if (States.size() >= static_cast<std::size_t>(MaxGroupDepth)) throw ERTFError("Stack overflow");
  States.emplace_back();
  // The current destination fills the new state, since it knows which of its values a group must
  // bring back.
  Current->SaveState(States.back());
}

void TRTFReader::CloseGroup() {
  // The destination being left ends its group first, while its own state is still in force; the
  // restored destination, perhaps another one, then takes the saved values.
  Current->EndGroup();
  if (States.empty()) throw ERTFError("Stack underflow");
  // Copied, because pop_back destroys the stored state.
  const TRTFState state = States.back();
  States.pop_back();
  Current = state.Dest;
  Current->RestoreState(state);
}

// ---------------------------------------------------------------------------
// Tables

TStyleObj* TRTFReader::StyleNumbered(int32_t number) const {
  const auto found = StylesByNumber.find(RTFValue16(number));
  return found == StylesByNumber.end() ? nullptr : found->second;
}

TStyleObj* TRTFReader::PlainStyle() const {
  if (TStyleObj* numbered = StyleNumbered(0)) return numbered;
  const int normal = Styles->IndexOfName("Normal");
  if (normal >= 0) return Styles->At(normal);
  return Styles->GetCount() > 0 ? Styles->At(0) : nullptr;
}

void TRTFReader::AddStyle(std::unique_ptr<TStyleObj> style) {
  if (Styles->GetCount() >= MaxStyles) {
    if (Styles->GetCount() == MaxStyles)
      Diagnostic("TRTFReader.AddStyle - More than " + std::to_string(MaxStyles) + " styles, the rest are ignored");
    return;
  }
  TStyleObj* added = Styles->Add(std::move(style));
  // emplace leaves a number that is already present alone: a second style numbered 3 joins the
  // list, but "\s3" still finds the first.
  StylesByNumber.emplace(added->RTFStyleNumber, added);
}

TRTFFont* TRTFReader::FontNumbered(int32_t number) const {
  const auto found = Fonts.find(RTFValue16(number));
  return found == Fonts.end() ? nullptr : found->second.get();
}

void TRTFReader::AddFont(std::unique_ptr<TRTFFont> font) {
  // Read before the move, after which font may be empty.
  const int16_t number = font->FontNumber;
  Fonts.emplace(number, std::move(font));
}

// ---------------------------------------------------------------------------
// The document

TStyleList& TRTFReader::DocumentStyles() const {
  return Doc->Collection->GetStyles();
}

void TRTFReader::AddToDocument(std::unique_ptr<TDisplayObj> obj, int32_t x) {
  TRTFDocObj& doc = *Doc;
  TDisplayCollection& collection = *doc.Collection;
  doc.X = collection.LeftMarginAt(doc.X, doc.Y);
  // Height is a 16-bit field, hence the upper bound. The lower bound of 1 makes the next place
  // move down after an object until MaxDocumentY is reached.
  doc.LineHeight = std::clamp<int32_t>(collection.LineHeightAt(doc.X, doc.Y), 1, std::numeric_limits<int16_t>::max());
  obj->Height = static_cast<int16_t>(doc.LineHeight);
  obj->SetPos(x < 0 ? doc.X : x, doc.Y, TAnchor::TopLeft);
  collection.InsertNew(std::move(obj), 0, uaNone, TInsertMode::New);
  AddEmptyLine();
}

void TRTFReader::AddEmptyLine() {
  // Y is at most 2^28 and a line at most 32767, so the sum cannot overflow before it is cut.
  Doc->Y = std::min(Doc->Y + Doc->LineHeight, MaxDocumentY);
}

void TRTFReader::NewSection() {
  TPageSetupObj& document = *Doc->Collection->GetDefaults().PageSetup;
  std::unique_ptr<TPageSetupObj> section;
  if (Setup == &document) {
    // The first section follows the document's page setup in everything.
    section = std::make_unique<TPageSetupObj>(&DocumentStyles().TextStyle(), &document, Doc->Y);
    section->BreakKind = document.BreakKind;
  } else {
    // A later section starts as a copy of the one before it, so settings that it does not change
    // carry over.
    section = CloneOf(*Setup);
  }
  // Taken before ownership moves on, so that later margin and break commands reach the section
  // already placed in the document.
  Setup = section.get();
  AddToDocument(std::move(section), Setup->X);
}

void TRTFReader::ResetSection() {
  // Before the first section these controls are the document's own and must stay. Otherwise all
  // are removed, one by one by their actual type, and just the break kind is set for both.
  if (Setup != Doc->Collection->GetDefaults().PageSetup.get())
    while (Setup->Controls().GetCount() > 0) {
      const TObject& control = *Setup->Controls().Get(0);
      (void)Setup->TakeControl(typeid(control));
    }
  Setup->BreakKind = TBreakKind::NewPageSection;
}

TMarginCtrlObj& TRTFReader::SectionMargins() {
  const int own = IndexOfControl(Setup->Controls(), typeid(TMarginCtrlObj));
  if (own >= 0) return *Setup->Controls().At<TMarginCtrlObj>(own);
  // A section without its own margins gets a copy of those in force, so changing one side keeps
  // the other three and leaves the inherited control alone. The next margin command finds the copy
  // through the index above.
  const TMarginCtrlObj* inForce = Setup->FindControl<TMarginCtrlObj>();
  auto margins = inForce ? std::make_unique<TMarginCtrlObj>(*inForce) : std::make_unique<TMarginCtrlObj>();
  margins->UseDefaults = 0;
  TMarginCtrlObj& made = *margins;
  Setup->SetControl(std::move(margins));
  return made;
}

}  // namespace tavlin
