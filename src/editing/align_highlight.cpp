// The centring commands as the selection receives them.
#include "editing/align_highlight.h"

#include "support/message_box.h"

namespace tavlin {

std::unique_ptr<TDisplayObj> TAlignHighlightObj::CloneMe() const {
  auto clone = std::make_unique<TAlignHighlightObj>(DC, Caret, FileUse, Document, View);
  clone->Assign(*this);
  clone->Completion = Completion;
  return clone;
}

// The alignment palette does the centring; a highlight without it has
// nothing to centre against.
void TAlignHighlightObj::CentreHorizontally() {
  Beep();
}
void TAlignHighlightObj::CentreVertically() {
  Beep();
}

}  // namespace tavlin
