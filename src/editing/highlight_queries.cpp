// What the menus and the tool bar ask of the selection.
#include <optional>

#include "document/doc_collection.h"
#include "editing/base_highlight.h"
#include "math/math_obj.h"
#include "styles/style.h"
#include "text/attr_list.h"
#include "text/paragraph.h"

namespace tavlin {

// A count above one is enough by itself. A count of exactly one is checked against the range,
// which must hold an item with the Selected highlight.
bool TBaseHighlightObj::HasSelection() const {
  if (SelCount > 1) return true;
  if (SelCount != 1) return false;
  for (TDisplayObj* item : RangeItems())
    if (HasHighlight(*item, TDisplayState::Selected)) return true;
  return false;
}

bool TBaseHighlightObj::HasEquationSelected() const {
  for (TDisplayObj* item : RangeItems())
    if (dynamic_cast<TMathObj*>(item) && item->HasState(TDisplayState::Selected)) return true;
  return false;
}

// The pointers are not owned and hold only until the document deletes an object, so the list is
// for use at once. The other paragraph queries build on it.
std::vector<TParagraphObj*> TBaseHighlightObj::SelectedParagraphs() const {
  std::vector<TParagraphObj*> found;
  for (TDisplayObj* item : RangeItems())
    if (auto* paragraph = dynamic_cast<TParagraphObj*>(item); paragraph && paragraph->IsSelected())
      found.push_back(paragraph);
  return found;
}

bool TBaseHighlightObj::HasParagraphSelected() const {
  return !SelectedParagraphs().empty();
}

namespace {

// The value every paragraph gives, else mixed; none without paragraphs.
template <class T, class F>
std::optional<T> Common(const std::vector<TParagraphObj*>& paragraphs, F value, T mixed) {
  // Kept apart from the mixed value, and needed before front(), which an empty vector does not
  // allow.
  if (paragraphs.empty()) return std::nullopt;
  const T first = value(*paragraphs.front());
  for (const TParagraphObj* p : paragraphs)
    if (value(*p) != first) return mixed;
  return first;
}

// The paragraphs a paragraph query looks at: the highlighted ones, else
// the one at the caret.
std::vector<TParagraphObj*> Asked(std::vector<TParagraphObj*> selected, TParagraphObj* atCaret) {
  // The caret's paragraph stands in only when nothing is highlighted. Without one the list stays
  // empty and Common gives no value.
  if (selected.empty() && atCaret) selected.push_back(atCaret);
  return selected;
}

}  // namespace

// In caret mode the caret's paragraph answers alone. In other modes only highlighted paragraphs
// count, without falling back to the caret, so none at all gives MixedFormat just as differing
// ones do.
uint8_t TBaseHighlightObj::GetParaFormat() const {
  const auto alignment = [](const TParagraphObj& p) { return p.GetFormat().GetAlignment(); };
  if (Mode == THighlightMode::Caret && Paragraph) return alignment(*Paragraph);
  return Common<uint8_t>(SelectedParagraphs(), alignment, MixedFormat).value_or(MixedFormat);
}

// Styles are compared by pointer. Null can mean differing styles, no paragraph to ask, or
// paragraphs that have no style.
TStyleObj* TBaseHighlightObj::GetStyle() const {
  const auto style = [](const TParagraphObj& p) { return p.Style; };
  return Common<TStyleObj*>(Asked(SelectedParagraphs(), Paragraph), style, nullptr).value_or(nullptr);
}

// The texts are compared, not the objects behind them: two paragraphs with different styles but
// one font still give a font name. Sizes that read "10" and "12" give an empty string, as do an
// unknown selector and no paragraph.
std::string TBaseHighlightObj::GetParaText(int which) const {
  const auto text = [which](const TParagraphObj& p) {
    switch (which) {
      case ptStyleName: return p.Style ? p.Style->GetName() : std::string();
      case ptFontName: return p.FontName();
      case ptFontSize: return p.FontSizeText();
      default: return std::string();
    }
  };
  return Common<std::string>(Asked(SelectedParagraphs(), Paragraph), text, std::string()).value_or(std::string());
}

bool TBaseHighlightObj::HasJumpAtCaret() const {
  return Paragraph && Paragraph->JumpAtCaret();
}

// Each flag is true only if every object that answers has it: bold text followed by plain text
// gives bold false. On a false result the four arguments are left as the caller set them.
bool TBaseHighlightObj::GetCharAttrs(bool& bold, bool& italic, bool& bullet, bool& underline) const {
  bool answered = false;
  auto take = [&](const TCharDispObj& obj) {
    bool b = false, i = false, s = false, u = false;
    if (!obj.GetFontFlags(b, i, s, u)) return;
    // The first answer overwrites what the caller passed in, so the arguments need no starting
    // value; later answers are combined with it.
    bold = answered ? bold && b : b;
    italic = answered ? italic && i : i;
    bullet = answered ? bullet && s : s;
    underline = answered ? underline && u : u;
    answered = true;
  };
  const bool equations = SelKind == TSelKind::Equations;
  bool paragraphSeen = false;
  for (TDisplayObj* item : RangeItems()) {
    if (equations) {
      if (auto* equation = dynamic_cast<TMathObj*>(item); equation && equation->HasState(TDisplayState::Selected))
        take(*equation);
    } else if (auto* paragraph = dynamic_cast<TParagraphObj*>(item); paragraph && paragraph->IsSelected()) {
      take(*paragraph);
      paragraphSeen = paragraphSeen || paragraph == Paragraph;
    }
  }
  // Unlike Asked, this adds the caret's paragraph to the highlighted ones, unless the loop has
  // already taken it.
  if (!equations && Paragraph && !paragraphSeen) take(*Paragraph);
  return answered;
}

std::string TBaseHighlightObj::GetSelectedText() const {
  std::string text;
  // The pieces follow each other in range order with no separator put between paragraphs.
  for (const TParagraphObj* paragraph : SelectedParagraphs()) text += paragraph->SelectedText();
  if (text.size() > SelectedTextLimit) text.erase(SelectedTextLimit, SelectedTextCut);
  return text;
}

}  // namespace tavlin
