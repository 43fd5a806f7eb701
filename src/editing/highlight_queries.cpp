// What the menus and the tool bar ask of the selection.
#include "document/doc_collection.h"
#include "editing/base_highlight.h"
#include "math/math_obj.h"
#include "text/attr_list.h"
#include "text/paragraph.h"

namespace tavlin {

bool TBaseHighlightObj::HasSelection() const {
  if (SelCount > 1) return true;
  if (SelCount != 1) return false;
  for (TDisplayObj* item : RangeItems())
    if (HasHighlight(*item, dsSelected)) return true;
  return false;
}

bool TBaseHighlightObj::HasEquationSelected() const {
  for (TDisplayObj* item : RangeItems())
    if (dynamic_cast<TMathObj*>(item) && item->HasState(dsSelected)) return true;
  return false;
}

bool TBaseHighlightObj::HasParagraphSelected() const {
  for (TDisplayObj* item : RangeItems())
    if (auto* paragraph = dynamic_cast<TParagraphObj*>(item); paragraph && paragraph->IsSelected()) return true;
  return false;
}

bool TBaseHighlightObj::HasJumpAtCaret() const { return Paragraph && Paragraph->JumpAtCaret(); }

bool TBaseHighlightObj::GetCharAttrs(bool& bold, bool& italic, bool& bullet, bool& underline) const {
  bool answered = false;
  auto take = [&](const TCharDispObj& obj) {
    bool b = false, i = false, s = false, u = false;
    if (!obj.GetFontFlags(b, i, s, u)) return;
    bold = answered ? bold && b : b;
    italic = answered ? italic && i : i;
    bullet = answered ? bullet && s : s;
    underline = answered ? underline && u : u;
    answered = true;
  };
  const bool equations = SelKind == skEquations;
  bool paragraphSeen = false;
  for (TDisplayObj* item : RangeItems()) {
    if (equations) {
      if (auto* equation = dynamic_cast<TMathObj*>(item); equation && equation->HasState(dsSelected)) take(*equation);
    } else if (auto* paragraph = dynamic_cast<TParagraphObj*>(item); paragraph && paragraph->IsSelected()) {
      take(*paragraph);
      paragraphSeen = paragraphSeen || paragraph == Paragraph;
    }
  }
  if (!equations && Paragraph && !paragraphSeen) take(*Paragraph);
  return answered;
}

std::string TBaseHighlightObj::GetSelectedText() const {
  std::string text;
  for (TDisplayObj* item : RangeItems())
    if (auto* paragraph = dynamic_cast<TParagraphObj*>(item); paragraph && paragraph->IsSelected())
      text += paragraph->SelectedText();
  if (text.size() > SelectedTextLimit) text.erase(SelectedTextLimit, SelectedTextCut);
  return text;
}

}  // namespace tavlin
