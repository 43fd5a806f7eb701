// Construction, storage, style and format of a paragraph, and the edits
// that work on whole paragraphs (copy, split, join, take-over).
#include "text/paragraph.h"

#include <algorithm>
#include <cmath>

#include "display/format_cmd.h"
#include "persist/object_stream.h"
#include "styles/font_manager.h"
#include "styles/style_list.h"
#include "support/number_utils.h"
#include "support/units.h"

namespace tavlin {

namespace {

// File versions at which the paragraph record changed.
constexpr int16_t FormatVersion = 1058;   // the paragraph format after the attributes
constexpr int16_t BulletVersion = 1059;   // the bullet in the format
constexpr int16_t FaceVersion = 1064;     // face name and font height
constexpr int16_t LeadingVersion = 1065;  // the line spacing in the format
constexpr int16_t NoLinesVersion = 1067;  // older attribute lists may hold lines

// The left indent of the move-right command stays this far left of the
// right margin.
constexpr int32_t IndentRoom = 508;

// The font flag that a range of the kind toggles.
uint8_t FlagOfKind(uint8_t kind) {
  // A kind without a font flag gives 0, which changes nothing when the callers combine it with
  // other flags.
  switch (kind) {
    case akBold: return ffBold;
    case akItalic: return ffItalic;
    case akUnderline: return ffUnderline;
    default: return 0;
  }
}

// A range a command may put into the list: a stored kind other than tab
// (tab ranges follow the tab characters), and a jump only with its target.
bool IsFormatting(const TAttrObj* attr) {
  return attr && IsStoredKind(attr->Kind) && attr->Kind != akTab &&
         (attr->Kind != akJump || dynamic_cast<const TAttrJumpObj*>(attr));
}

}  // namespace

std::string TParagraphObj::Limited(std::string text) {
  // Cuts at the first NUL; without one, find returns npos and min keeps the whole text.
  text.resize(std::min(text.find('\0'), text.size()));
  if (static_cast<int64_t>(text.size()) > MaxParagraphText) text.resize(MaxParagraphText);
  return text;
}

TParagraphObj::TParagraphObj() : Attrs(std::make_unique<TAttrListObj>()) {}

// Delegating to the default constructor creates the attribute list before InsertChar runs. The
// style is set first so that the character goes into a paragraph that already has its font.
TParagraphObj::TParagraphObj(int32_t x, TStyleObj* style, char ch, int32_t y) : TParagraphObj() {
  X = x;
  Y = y;
  SetStyle(style);
  InsertChar(ch);
}

TParagraphObj::TParagraphObj(int32_t x, TStyleObj* style, std::string text, int32_t y) : TParagraphObj() {
  X = x;
  Y = y;
  SetStyle(style);
  Text = Limited(std::move(text));
  MarkTabs(0, TextLength());
}

TParagraphObj::~TParagraphObj() = default;

const std::string& TParagraphObj::GetText() const {
  // Static, so that the returned reference outlives the call when the paragraph has no text.
  static const std::string none;
  return Text ? *Text : none;
}

void TParagraphObj::SetCaret(int32_t offset) {
  Caret = std::clamp(offset, 0, TextLength());
}

TParaData& TParagraphObj::EditFormat() {
  // Changed runs when the reference is handed out, not when the caller writes through it.
  Changed();
  return Format;
}

const TAttrObj* TParagraphObj::Selection() const {
  return Attrs->FindAttr(akSelection, 0);
}

TAttrListObj& TParagraphObj::RepaintList() {
  if (!Repaint) Repaint = std::make_unique<TAttrListObj>();
  return *Repaint;
}

// ---------------------------------------------------------------------------
// Storage

void TParagraphObj::Load(TObjectStream& stream) {
  TCharDispObj::Load(stream);
  const int16_t version = stream.Version;
  std::string text = stream.ReadPChar();
  // A text that is too long is refused here, whereas Limited would cut it: the attribute ranges
  // that follow were made for the full text.
  if (static_cast<int64_t>(text.size()) > MaxParagraphText)
    throw ObjStrError("TParagraphObj.Load - A paragraph of " + std::to_string(text.size()) +
                      " characters is longer than " + std::to_string(MaxParagraphText));
  Text = std::move(text);
  LeftMargin = stream.ReadInt16();
  RightMargin = stream.ReadInt16();
  Attrs = stream.Get<TAttrListObj>();
  // The other methods use Attrs without a check, so a missing list becomes an empty one.
  if (!Attrs) Attrs = std::make_unique<TAttrListObj>();

  Format.Clear();
  Format.SetBasedOn(Style);
  if (version >= FormatVersion) {
    // The first indent may be negative, as BulletOn makes it, while the left and right indents are
    // raised to 0 if they are below it.
    Format.SetFirstIndent(stream.ReadInt16());
    Format.SetLeftIndent(std::max<int16_t>(0, stream.ReadInt16()));
    Format.SetRightIndent(std::max<int16_t>(0, stream.ReadInt16()));
    Format.SetSpaceBefore(stream.ReadInt16());
    Format.SetSpaceAfter(stream.ReadInt16());
    Format.SetAlignment(stream.ReadByte());
    // Line spacing came later than the bullet but stands before it in the record. A file of
    // version 1060 has only the bullet; from 1065 on both are there, spacing first.
    if (version >= LeadingVersion) Format.SetLineSpacing(stream.ReadInt16());
    if (version >= BulletVersion) Format.SetBullet(stream.ReadByte());
  }
  std::string face;
  // Files before 1064 carry no font of their own, so the style's height stands in for it.
  FontHeight = ClampToInt16(StyleFontHeight());
  if (version >= FaceVersion) {
    face = stream.ReadStr();
    FontHeight = stream.ReadInt16();
  }
  StyleFace = Style ? Style->FontCache : nullptr;
  StyleHeight = ClampToInt16(StyleFontHeight());
  // An empty name means the style's face, as Store writes it. StyleFace and StyleHeight record
  // what the style gave, so that StyleChanged can tell inherited values from the paragraph's own.
  Face = face.empty() ? StyleFace : &FontManager->GetFaceCache(face);

  // Lines move to their own list; files before 1067 may hold lines of an
  // older layout, which go.
  LineList.clear();
  // Going backwards keeps the remaining indexes right while items are deleted.
  for (int i = Attrs->GetCount() - 1; i >= 0; --i) {
    if (Attrs->Attr(i)->Kind != akLine) continue;
    // Delete passes ownership on, so a line that is not kept is freed at the end of the pass.
    std::unique_ptr<TAttrLineObj> line(static_cast<TAttrLineObj*>(Attrs->Delete(i)));
    if (version >= NoLinesVersion) LineList.push_back(std::move(line));
  }
  // The lines were collected back to front, so they are put in text order again.
  std::stable_sort(LineList.begin(), LineList.end(), [](auto& a, auto& b) { return a->Start < b->Start; });
  // Drops lines that are empty or reach outside the text, since a line's range is used to address
  // characters.
  std::erase_if(LineList, [&](const auto& line) {
    return line->Start < 0 || line->Length <= 0 || line->End() > static_cast<int32_t>(GetText().size());
  });
  // What only lives in memory never comes from a file.
  Attrs->RemoveKind(akSelection, nullptr);
  Attrs->RemoveKind(akRepaint, nullptr);
  // The ranges must be cut to the text before the next check, because TabsConsistent uses their
  // ends as indexes without testing them.
  Attrs->ClampTo(TextLength());
  if (!TabsConsistent()) {
    Diagnostic("TParagraphObj.Load - Tab ranges rebuilt from the text");
    Attrs->RemoveKind(akTab, nullptr);
    MarkTabs(0, TextLength());
  }
  Repaint.reset();
  Caret = 0;
  CheckInvariants();
}

void TParagraphObj::Store(TObjectStream& stream) const {
  TCharDispObj::Store(stream);
  stream.WritePChar(GetText());
  stream.WriteInt16(LeftMargin);
  stream.WriteInt16(RightMargin);
  stream.Put(Attrs.get());
  stream.WriteInt16(Format.GetFirstIndent());
  stream.WriteInt16(Format.GetLeftIndent());
  stream.WriteInt16(Format.GetRightIndent());
  stream.WriteInt16(Format.GetSpaceBefore());
  stream.WriteInt16(Format.GetSpaceAfter());
  stream.WriteByte(Format.GetAlignment());
  stream.WriteInt16(Format.GetLineSpacing());
  stream.WriteByte(Format.GetBullet());
  // The style's face is stored as an empty name, so that after loading the paragraph still follows
  // its style; only a different face is written by name.
  const bool styleFace = !Face || (Style && Face == Style->FontCache);
  stream.WriteStr(styleFace ? std::string() : Face->FaceName);
  stream.WriteInt16(FontHeight);
}

// ---------------------------------------------------------------------------
// Tab ranges

void TParagraphObj::MarkTabs(int32_t start, int32_t end) {
  const std::string& text = GetText();
  // Each unbroken run of tabs becomes one range: in "a", tab, tab, "b" the result starts at 1 with
  // length 2. The text must reach at least to end.
  for (int32_t i = start; i < end;) {
    if (text[i] != '\t') {
      ++i;
      continue;
    }
    int32_t j = i;
    while (j < end && text[j] == '\t') ++j;
    Attrs->MergeAdd(std::make_unique<TAttrObj>(AttrPos(i), AttrPos(j - i), akTab), nullptr);
    i = j;
  }
}

bool TParagraphObj::TabsConsistent() const {
  const std::string& text = GetText();
  // Most paragraphs hold no tab: then no range may claim one either.
  const auto isTab = [](const TObject* item) { return static_cast<const TAttrObj*>(item)->Kind == akTab; };
  if (std::none_of(Attrs->begin(), Attrs->end(), isTab)) return text.find('\t') == std::string::npos;
  // One flag for each character, set where a tab range lies. The comparison below then fails both
  // for a tab without a range and for a range over some other character.
  std::vector<bool> covered(text.size(), false);
  for (TObject* item : *Attrs) {
    const auto* attr = static_cast<const TAttrObj*>(item);
    if (attr->Kind != akTab) continue;
    for (int32_t i = attr->Start; i < attr->End(); ++i) covered[i] = true;
  }
  for (std::size_t i = 0; i < text.size(); ++i)
    if (covered[i] != (text[i] == '\t')) return false;
  return true;
}

// ---------------------------------------------------------------------------
// State

bool TParagraphObj::IsSelected() const {
  return Selection() != nullptr;
}

bool TParagraphObj::HasSelectedPart() const {
  const TAttrObj* selection = Selection();
  // A selection over the whole text is not a part: with 10 characters, 0 to 10 gives false and 2
  // to 5 gives true.
  return selection && !(selection->Start == 0 && selection->End() >= TextLength());
}

bool TParagraphObj::HasState(TDisplayState state) const {
  // A partial selection answers true whatever state is asked for.
  return TCharDispObj::HasState(state) || HasSelectedPart();
}

void TParagraphObj::Deselect() {
  TCharDispObj::Deselect();
  Attrs->RemoveKind(akSelection, &RepaintList());
}

void TParagraphObj::SetPos(int32_t x, int32_t y, TAnchor anchor) {
  TCharDispObj::SetPos(x, y, anchor);
  Changed();
}

void TParagraphObj::SetMargins(int16_t left, int16_t right) {
  LeftMargin = left;
  RightMargin = right;
  Changed();
}

void TParagraphObj::SetTabCtrl(const TTabCtrlObj* control) {
  TabCtrl = control;
  Changed();
}

// ---------------------------------------------------------------------------
// Style and fonts

void TParagraphObj::SetStyle(TStyleObj* style) {
  TCharDispObj::SetStyle(style);
  // During RebindStyle only the style pointer may change; going on would reset the paragraph's own
  // format and font to those of the style.
  if (Rebinding) return;
  Format.Clear();
  Format.SetBasedOn(style);
  StyleFace = style ? style->FontCache : nullptr;
  StyleHeight = ClampToInt16(StyleFontHeight());
  // Setting a style discards a face and height chosen for this paragraph, and both count as
  // inherited from here on.
  Face = StyleFace;
  FontHeight = StyleHeight;
}

void TParagraphObj::RebindStyle(TStyleList& sheet) {
  {
    // Makes SetStyle stop early if the base class calls it while it looks up the style in the new
    // sheet. The format is then rebound separately, with its values kept.
    TFlagScope keepFormat(Rebinding);
    TCharDispObj::RebindStyle(sheet);
  }
  Format.RebindBasedOn(sheet);
  Changed();
}

void TParagraphObj::StyleChanged(TStyleObj* style) {
  TCharDispObj::StyleChanged(style);
  if (!style || style != Style) return;
  // These comparisons need the old StyleFace and StyleHeight, so they come before the update. If
  // the style goes from 200 to 240, a paragraph at 200 follows to 240 and one at 300 stays. A
  // height set by hand that equals the style's follows too.
  if (Face == StyleFace) Face = Style->FontCache;
  if (FontHeight == StyleHeight) FontHeight = ClampToInt16(StyleFontHeight());
  StyleFace = Style->FontCache;
  StyleHeight = ClampToInt16(StyleFontHeight());
}

void TParagraphObj::SetFontSize(int32_t height) {
  FontHeight = ClampToInt16(height);
  // Line spacing is 120 percent of the font height, in twips: a height of 12 points is 240 twips
  // and gives 288.
  Format.SetLineSpacing(RoundToInt16(1.2L * height * TwipsPerInch / LogicalPerInch));
  Changed();
}

std::string TParagraphObj::FontName() const {
  return Face ? Face->FaceName : std::string();
}

std::string TParagraphObj::FontSizeText() const {
  return std::to_string(RoundToInt32(LogicalToPoints(FontHeight)));
}

uint8_t TParagraphObj::EffectiveFlags(uint16_t bits) const {
  uint8_t flags = Style ? Style->GetStyle() & (ffBold | ffItalic | ffUnderline) : 0;
  // A range toggles the style's flag instead of setting it: on a bold style, a run with bold and
  // italic ranges comes out italic only.
  for (uint8_t kind : {akBold, akItalic, akUnderline})
    if (bits & KindBit(kind)) flags ^= FlagOfKind(kind);
  return flags;
}

uint8_t TParagraphObj::CommonFlags(int32_t start, int32_t end) const {
  // Starts with all flags set and lets each run take away those it lacks, so a bold run followed
  // by a bold italic one leaves bold. An empty range returns all three.
  uint8_t flags = ffBold | ffItalic | ffUnderline;
  for (int32_t p = start; p < end;) {
    // RunBits sets this to the end of the run with the same attributes, and the loop goes on from
    // there.
    int32_t runEnd = 0;
    flags &= EffectiveFlags(RunBits(p, end, AllKinds, runEnd));
    p = runEnd;
  }
  return flags;
}

bool TParagraphObj::GetFontFlags(bool& bold, bool& italic, bool& bullet, bool& underline) const {
  uint8_t flags = 0;
  // A selection reports what all its characters share; without one, the character after the caret
  // decides. At the end of the text there is none, and the three font flags come out false.
  if (const TAttrObj* selection = Selection()) {
    flags = CommonFlags(selection->Start, selection->End());
  } else if (Caret < TextLength()) {
    int32_t runEnd = 0;
    flags = EffectiveFlags(RunBits(Caret, TextLength(), AllKinds, runEnd));
  }
  bold = (flags & ffBold) != 0;
  italic = (flags & ffItalic) != 0;
  underline = (flags & ffUnderline) != 0;
  bullet = Bulleted();
  return true;
}

void TParagraphObj::SetFontFlag(int kind, bool on) {
  const TAttrObj* selection = Selection();
  if (!selection || (kind != akBold && kind != akUnderline && kind != akItalic)) return;
  auto range = std::make_unique<TAttrObj>(selection->Start, selection->Length, static_cast<uint8_t>(kind));
  // Here on means that the toggling range is present, not that the text looks bold. ApplyFormat
  // has already turned the value round for a style that has the flag.
  if (on)
    Attrs->MergeAdd(std::move(range), nullptr);
  else
    Attrs->Subtract(std::move(range), nullptr);
  Changed();
}

// ---------------------------------------------------------------------------
// Formatting commands

void TParagraphObj::BulletOn() {
  // Without this test a second call would add the indent again.
  if (Bulleted()) return;
  const int32_t spacing = LogicalToTwips(std::max<int32_t>(0, TabCtrl ? TabCtrl->TabSpacing : DefaultTabSpacing));
  // Makes a hanging indent: with a left indent of 100 and a spacing of 720, the left indent
  // becomes 820 and the first indent -720, so the first line still starts at 100. The sums are
  // 64-bit so that clamping sees the true value.
  Format.SetLeftIndent(ClampToInt16(int64_t(Format.GetLeftIndent()) + spacing));
  Format.SetFirstIndent(ClampToInt16(-int64_t(spacing)));
  Format.SetBullet(1);
  Changed();
}

void TParagraphObj::BulletOff() {
  // The indents go back to the style's, not to what they were before BulletOn, so indents set by
  // hand are lost.
  Format.SetFirstIndent(Style ? Style->ParaData.GetFirstIndent() : 0);
  Format.SetLeftIndent(Style ? Style->ParaData.GetLeftIndent() : 0);
  Format.SetBullet(0);
  Changed();
}

void TParagraphObj::ApplyFormat(const TFormatCmdObj& command) {
  const int32_t spacing = LogicalToTwips(std::max<int32_t>(0, TabCtrl ? TabCtrl->TabSpacing : DefaultTabSpacing));
  switch (command.Command) {
    case TFormatCommand::MoveRight: {
      // The limit is rounded to whole points before it becomes twips: 100.4 points of room give
      // 100 points, or 2000 twips.
      const int64_t limit = int64_t(TwipsPerPoint) * RoundToInt32(LogicalToPoints(int32_t(RightMargin) - IndentRoom));
      Format.SetLeftIndent(ClampToInt16(std::min<int64_t>(int64_t(Format.GetLeftIndent()) + spacing, limit)));
      break;
    }
    case TFormatCommand::MoveLeft:
      Format.SetLeftIndent(ClampToInt16(std::max<int64_t>(0, int64_t(Format.GetLeftIndent()) - spacing)));
      break;
    case TFormatCommand::SetStyle: SetStyle(command.Style); break;
    case TFormatCommand::SetFontFace: Face = &FontManager->GetFaceCache(command.FontName); break;
    case TFormatCommand::SetFontSize: SetFontSize(command.Size); break;
    case TFormatCommand::FontAttrOn:
    case TFormatCommand::FontAttrOff: {
      if (!command.Attr) break;
      const uint8_t kind = command.Attr->Kind;
      bool on = command.Command == TFormatCommand::FontAttrOn;
      // The ranges toggle the style's font: on a bold style, bold off is a range.
      if (Style && (Style->GetStyle() & FlagOfKind(kind))) on = !on;
      // SetFontFlag acts on the selection only, so without one the command leaves the ranges as
      // they are.
      SetFontFlag(kind, on);
      break;
    }
    case TFormatCommand::AddAttr:
      // The list gets a copy because the command keeps its own range and can be applied to further
      // paragraphs.
      if (IsFormatting(command.Attr.get()))
        Attrs->ReplaceKind(command.Attr->CopyRange(command.Attr->Start, command.Attr->Length), nullptr);
      break;
    case TFormatCommand::RemoveAttr:
      if (IsFormatting(command.Attr.get()))
        Attrs->MergeAdd(command.Attr->CopyRange(command.Attr->Start, command.Attr->Length), nullptr);
      break;
    case TFormatCommand::BulletOn: BulletOn(); break;
    case TFormatCommand::BulletOff: BulletOff(); break;
    case TFormatCommand::JustifyLeft: Format.SetAlignment(AlignLeft); break;
    case TFormatCommand::JustifyCentre: Format.SetAlignment(AlignCentre); break;
    case TFormatCommand::JustifyRight: Format.SetAlignment(AlignRight); break;
    default: break;
  }
  // A range from the command may have been made for a longer text, so it is cut to this one.
  Attrs->ClampTo(TextLength());
  Changed();
}

// ---------------------------------------------------------------------------
// Whole-paragraph edits

std::unique_ptr<TDisplayObj> TParagraphObj::CloneMe() const {
  auto copy = std::make_unique<TParagraphObj>();
  copy->CopyGeometry(*this);
  copy->Bounds = Bounds;
  // The style is assigned directly, since SetStyle would reset the format and font that the copy
  // must keep. The repaint list stays behind, as it concerns only the original.
  copy->Style = Style;
  copy->FontFlags = FontFlags;
  copy->Format.CopyFrom(Format);
  copy->Text = Text;
  copy->Caret = Caret;
  copy->LeftMargin = LeftMargin;
  copy->RightMargin = RightMargin;
  copy->Attrs = Attrs->CopyList();
  for (const auto& line : LineList) copy->LineList.push_back(std::make_unique<TAttrLineObj>(*line));
  copy->TabCtrl = TabCtrl;
  copy->Face = Face;
  copy->FontHeight = FontHeight;
  copy->StyleFace = StyleFace;
  copy->StyleHeight = StyleHeight;
  return copy;
}

std::unique_ptr<TDisplayObj> TParagraphObj::CopySelection(TDisplayState) const {
  const TAttrObj* selection = Selection();
  if (!selection) return nullptr;
  const int32_t start = selection->Start;
  const int32_t length = selection->Length;
  std::unique_ptr<TParagraphObj> copy = CloneOf(*this);
  // For a selection at 3 of length 4, the first split yields the ranges from 3 on, counted from 0,
  // and the second drops what lies beyond 4. The result matches the substring taken below.
  std::unique_ptr<TAttrListObj> part = copy->Attrs->SplitOff(start);
  part->SplitOff(length);
  copy->Attrs = std::move(part);
  copy->LineList.clear();
  copy->Text = GetText().substr(start, length);
  copy->Caret = 0;
  // The lines belonged to the full text, so the copy must be laid out before its lines can be
  // used.
  copy->LayoutValid = 0;
  return copy;
}

std::unique_ptr<TParagraphObj> TParagraphObj::Split(TDC& dc, int32_t x, int32_t y) {
  std::unique_ptr<TParagraphObj> tail;
  if (Caret < TextLength()) {
    tail = std::make_unique<TParagraphObj>(x, Style, GetText().substr(Caret), y);
    tail->LeftMargin = LeftMargin;
    tail->RightMargin = RightMargin;
    tail->TabCtrl = TabCtrl;
    // Replaces the tab ranges the constructor made; those split off already include the tabs,
    // along with the other formatting.
    tail->Attrs = Attrs->SplitOff(Caret);
    // The tail's text was copied above, so it can be cut now. Text holds a value here because the
    // caret lies before the end.
    Text->resize(Caret);
    Changed();
    tail->Layout(dc);
  }
  Layout(dc);
  CheckInvariants();
  return tail;
}

bool TParagraphObj::Join(const TParagraphObj& other) {
  const int32_t old = TextLength();
  // Refused before anything is altered, so on false both paragraphs are as they were. The sum is
  // 64-bit so that it can't overflow.
  if (int64_t(old) + other.TextLength() > MaxParagraphText) return false;
  if (!Text) Text.emplace();
  Text->append(other.GetText());
  // The other paragraph's ranges move by the old length: with 10 characters here, a range from 2
  // to 5 becomes 12 to 15. The caret then marks the seam.
  Attrs->AppendShifted(*other.Attrs, old);
  Caret = old;
  Changed();
  CheckInvariants();
  return true;
}

void TParagraphObj::TakeOver(std::unique_ptr<TParagraphObj> other) {
  // The pending repaint ranges refer to the text that is about to be replaced.
  Repaint.reset();
  X = other->X;
  Y = other->Y;
  Anchor = other->Anchor;
  Width = other->Width;
  Height = other->Height;
  Text = std::move(other->Text);
  Caret = other->Caret;
  LeftMargin = other->LeftMargin;
  RightMargin = other->RightMargin;
  // Assigned directly as in CloneMe, because the format and font come from other and not from the
  // style.
  Style = other->Style;
  Format.CopyFrom(other->Format);
  // Moving leaves other without an attribute list, which is harmless because other is owned here
  // and ends with this call.
  Attrs = std::move(other->Attrs);
  LineList = std::move(other->LineList);
  TabCtrl = other->TabCtrl;
  Face = other->Face;
  FontHeight = other->FontHeight;
  StyleFace = other->StyleFace;
  StyleHeight = other->StyleHeight;
  Changed();
  CheckInvariants();
}

}  // namespace tavlin
