// The checks of what always holds for the text classes
// (persist/invariant.h): each states the rules of its class's header.
#include "persist/invariant.h"
#include "text/paragraph.h"

namespace tavlin {

void TParagraphObj::CheckInvariants() const {
  if constexpr (!InvariantsChecked) return;
  const int32_t length = TextLength();
  TAVLIN_INVARIANT(length <= MaxParagraphText, "TParagraphObj", "a text never exceeds MaxParagraphText characters");
  TAVLIN_INVARIANT(0 <= Caret && Caret <= length, "TParagraphObj",
                   "the caret offset always lies within the text (0..length)");
  bool within = true;
  for (int i = 0; i < Attrs->GetCount(); ++i) {
    const TAttrObj& attr = *Attrs->Attr(i);
    within = within && attr.Start >= 0 && attr.Length >= 0 && attr.End() <= length;
  }
  TAVLIN_INVARIANT(within, "TParagraphObj", "every attribute range lies within the text");
  // Tab ranges are looked at only within the text.
  if (within)
    TAVLIN_INVARIANT(TabsConsistent(), "TParagraphObj",
                     "a tab character always lies in a tab range while no other character does");
}

}  // namespace tavlin
