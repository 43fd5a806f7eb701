// Typing, caret movement, words, search and the selection of a paragraph.
#include <algorithm>
#include <array>

#include <QChar>

#include "support/text_codec.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

// Where word movement stops.
bool IsWordStop(char c) {
  // WordLeft and WordRight skip spaces in runs, while a tab, comma or full stop halts them on its
  // own.
  return c == '\t' || c == ' ' || c == ',' || c == '.';
}

// What ends a whole word for Find; no character above '?' does.
bool IsFindSeparator(char c) {
  // The set is short on purpose of matching whole words: a hyphen is not in it, so "well" inside
  // "well-known" is no whole word to Find.
  switch (c) {
    case '\t':
    case ' ':
    case '"':
    case '\'':
    case '(':
    case ')':
    case ',':
    case '.':
    case ':':
    case ';':
    case '?': return true;
    default: return false;
  }
}

bool IsLetter1252(uint8_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  // S, OE and Z with caron or ligature, in both cases, and Y diaeresis.
  if (c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F) return true;
  // The accented capitals and small letters, without the multiplication
  // and division signs.
  return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

}  // namespace

bool IsWordCharacter(char c) {
  // Compared as unsigned, because a plain char may be signed: 0xE9 would then be -23 and fail the
  // test against 0xC0.
  const auto b = static_cast<uint8_t>(c);
  return b == '\'' || b == 0x92 || (b >= '0' && b <= '9') || IsLetter1252(b);
}

// ---------------------------------------------------------------------------
// Typing

void TParagraphObj::AdjustRanges(int32_t p, int32_t d) {
  Attrs->AdjustAll(p, d);
  for (auto& line : LineList) line->Adjust(p, d);
  // A line whose characters have all gone is dropped, so that LineOf and the caret keys don't land
  // on an empty one.
  std::erase_if(LineList, [](const auto& line) { return line->Length <= 0; });
}

bool TParagraphObj::InsertChar(char ch) {
  if (ch == '\0' || TextLength() >= MaxParagraphText) return false;
  // A paragraph made for Load has no buffer until something is put into it.
  if (!Text) Text.emplace();
  AdjustRanges(Caret, 1);
  Text->insert(Text->begin() + Caret, ch);
  // Moving the ranges may have stretched a tab range over the new character or left it outside.
  // Adding or cutting out this one position restores the rule that tab ranges cover the tab
  // characters and nothing else.
  auto tab = std::make_unique<TAttrObj>(AttrPos(Caret), 1, akTab);
  if (ch == '\t')
    Attrs->MergeAdd(std::move(tab), nullptr);
  else
    Attrs->Subtract(std::move(tab), nullptr);
  ++Caret;
  Changed();
  CheckInvariants();
  return true;
}

bool TParagraphObj::Backspace() {
  // At the start of the text there is no character to remove, so the key takes off the bullet
  // instead; without a bullet nothing changes.
  if (Caret == 0) {
    if (!Bulleted()) return false;
    BulletOff();
    return true;
  }
  // The position passed is the end of the deleted part, as in ReplaceRange. With the caret at 3 in
  // "abcd" the byte at 2 goes and the caret ends at 2.
  AdjustRanges(Caret, -1);
  Text->erase(Text->begin() + Caret - 1);
  --Caret;
  Changed();
  CheckInvariants();
  return true;
}

bool TParagraphObj::DeleteChar() {
  if (Caret >= TextLength()) return false;
  // Stepping over the character first lets Backspace delete it. The caret is then at least 1, so
  // the bullet branch there is out of reach.
  ++Caret;
  return Backspace();
}

void TParagraphObj::ReplaceRange(int32_t start, int32_t end, std::string_view text) {
  // The characters to be replaced count as free room: with 32760 in the text and 5 of them
  // replaced, 12 may come in. The new text ends at its first zero byte and is then cut to that
  // room.
  const int32_t room = MaxParagraphText - (TextLength() - (end - start));
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  text = text.substr(0, static_cast<std::size_t>(std::max(0, room)));
  const int32_t d = static_cast<int32_t>(text.size()) - (end - start);
  if (!Text) Text.emplace();
  Text->replace(start, end - start, text);
  AdjustRanges(end, d);
  const int32_t newEnd = start + static_cast<int32_t>(text.size());
  // Ranges that grew or shrank with the edit may now cover the new characters wrongly, so the tab
  // kind is cleared from them before MarkTabs sets it afresh.
  Attrs->Subtract(std::make_unique<TAttrObj>(AttrPos(start), AttrPos(newEnd - start), akTab), nullptr);
  MarkTabs(start, newEnd);
  // A caret at or behind the end moves with the text, one inside the range falls back to its
  // start. Replacing 2..5 by one character gives d = -2: a caret at 7 goes to 5, one at 4 goes to
  // 2. For a pure insertion at the caret it ends behind the new text.
  if (Caret >= end)
    Caret += d;
  else if (Caret > start)
    Caret = start;
  Changed();
  CheckInvariants();
}

void TParagraphObj::ReplaceSelection(std::unique_ptr<TDisplayObj>) {
  const TAttrObj* selection = Selection();
  if (!selection) return;
  // The bounds are copied out before RemoveKind, which takes away the range that `selection`
  // points to.
  const int32_t start = selection->Start;
  const int32_t end = selection->End();
  Attrs->RemoveKind(akSelection, nullptr);
  ReplaceRange(start, end, {});
}

void TParagraphObj::ReplaceSelectionText(std::string_view text) {
  // Recorded repaint ranges refer to the old text; ReplaceRange clears the layout, so
  // InvalidateChanged repaints the whole box anyway.
  Repaint.reset();
  const TAttrObj* selection = Selection();
  const int32_t start = selection ? selection->Start : Caret;
  const int32_t end = selection ? selection->End() : Caret;
  const int32_t before = TextLength();
  ReplaceRange(start, end, text);
  Deselect();
  // The end comes from the real change of length, since ReplaceRange may have cut the text.
  // Replacing 2..5 by one character takes a length of 10 to 8 and selects 2..3.
  SetSelection(start, end + TextLength() - before);
}

void TParagraphObj::SetText(std::string text) {
  Text = Limited(std::move(text));
  Attrs = std::make_unique<TAttrListObj>();
  // The old lines describe the old text, so they can't be moved along as after an edit.
  LineList.clear();
  MarkTabs(0, TextLength());
  Caret = TextLength();
  Changed();
  CheckInvariants();
}

// ---------------------------------------------------------------------------
// Caret movement

bool TParagraphObj::CharRight() {
  if (Caret >= TextLength()) return false;
  ++Caret;
  return true;
}

bool TParagraphObj::CharLeft() {
  if (Caret == 0) return false;
  --Caret;
  return true;
}

void TParagraphObj::HomeKey() {
  const auto lines = Lines();
  const int line = LineOf(lines, Caret);
  Caret = line < 0 ? 0 : lines[line]->Start;
}

void TParagraphObj::EndKey() {
  const auto lines = Lines();
  const int line = LineOf(lines, Caret);
  Caret = line < 0 ? TextLength() : lines[line]->End();
}

bool TParagraphObj::WordLeft() {
  if (Caret == 0) return false;
  const std::string& text = GetText();
  int32_t c = Caret - 1;
  while (c > 0 && text[c] == ' ') --c;
  while (c > 0 && !IsWordStop(text[c])) --c;
  // The scan halts on the space before the word, so one step forward reaches its first letter:
  // from 7 in "one two" it halts at 3 and the caret goes to 4. On a tab, comma or full stop the
  // caret stays in front of it.
  if (text[c] == ' ') ++c;
  Caret = c;
  return true;
}

bool TParagraphObj::WordRight() {
  const int32_t length = TextLength();
  if (Caret >= length) return false;
  const std::string& text = GetText();
  // Starting one character on guarantees progress from a stop. In "one, two" the caret goes from 0
  // to the comma at 3, then over the space to 5.
  int32_t c = Caret + 1;
  while (c < length && !IsWordStop(text[c])) ++c;
  while (c < length && text[c] == ' ') ++c;
  Caret = c;
  return true;
}

std::string TParagraphObj::NextWord() {
  const std::string& text = GetText();
  const int32_t length = TextLength();
  for (;;) {
    while (Caret < length && !IsWordCharacter(text[Caret])) ++Caret;
    // An empty result means the end of the text, since a word has at least one character.
    if (Caret >= length) return {};
    const int32_t start = Caret;
    while (Caret < length && IsWordCharacter(text[Caret])) ++Caret;
    // A run this long is no word to look up: pass over it.
    if (Caret - start < MaxWordScan) return text.substr(start, Caret - start);
  }
}

// ---------------------------------------------------------------------------
// Search and selection

bool TParagraphObj::Find(std::string_view text, bool matchCase, bool wholeWord) {
  const std::string& hay = GetText();
  const auto n = static_cast<int32_t>(text.size());
  const int32_t length = TextLength();
  if (n == 0 || n > length) return false;
  auto same = [matchCase](char a, char b) { return matchCase ? a == b : UpperCase1252(a) == UpperCase1252(b); };
  // The search does not wrap round. SetSelection leaves the caret behind the match, so a repeated
  // call goes on from there: "ab" in "abxab" gives 0..2, then 3..5.
  for (int32_t start = Caret; start + n <= length; ++start) {
    bool match = true;
    for (int32_t i = 0; i < n && match; ++i) match = same(hay[start + i], text[i]);
    if (match && wholeWord) {
      // Both ends of the text count as separators.
      const bool after = start + n == length || IsFindSeparator(hay[start + n]);
      const bool before = start == 0 || IsFindSeparator(hay[start - 1]);
      match = after && before;
    }
    if (match) {
      Deselect();
      SetSelection(start, start + n);
      return true;
    }
  }
  return false;
}

void TParagraphObj::SetSelection(int32_t anchor, int32_t caret) {
  anchor = std::clamp(anchor, 0, TextLength());
  SetCaret(caret);
  // The range is stored in text order while the caret keeps its side: anchor 8 and caret 3 select
  // 3..8 with the caret at 3.
  const int32_t start = std::min(anchor, Caret);
  const int32_t end = std::max(anchor, Caret);
  Attrs->ReplaceAllOfKind(std::make_unique<TAttrObj>(AttrPos(start), AttrPos(end - start), akSelection),
                          &RepaintList());
  CheckInvariants();
}

std::string TParagraphObj::SelectedText() const {
  const TAttrObj* selection = Selection();
  if (!selection) return {};
  // The cut to MaxSelectedText affects the returned copy alone; the selection keeps its length.
  return GetText().substr(selection->Start, std::min<std::size_t>(selection->Length, MaxSelectedText));
}

}  // namespace tavlin
