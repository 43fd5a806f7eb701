// Keys outside equations and the block commands of the selection.
#include "editing/block_highlight.h"

#include "support/message_box.h"

namespace tavlin {

std::unique_ptr<TDisplayObj> TBlockHighlightObj::CloneMe() const {
  auto clone = std::make_unique<TBlockHighlightObj>(DC, Caret, FileUse, Document, View);
  clone->Assign(*this);
  clone->Completion = Completion;
  return clone;
}

void TBlockHighlightObj::SetMode(THighlightMode mode) { TMouseHighlightObj::SetMode(mode); }
bool TBlockHighlightObj::Contains(int32_t x, int32_t y) { return TMouseHighlightObj::Contains(x, y); }
TWhereIs TBlockHighlightObj::WhereIs(int32_t x, int32_t y) { return TMouseHighlightObj::WhereIs(x, y); }
void TBlockHighlightObj::ApplyFormat(const TFormatCmdObj&) { Beep(); }
void TBlockHighlightObj::MoveRight(uint8_t) { Beep(); }
void TBlockHighlightObj::MoveLeft(uint8_t) { Beep(); }
void TBlockHighlightObj::MoveUp(uint8_t) { Beep(); }
void TBlockHighlightObj::MoveDown(uint8_t) { Beep(); }
void TBlockHighlightObj::MoveHome(uint8_t) { Beep(); }
void TBlockHighlightObj::MoveEnd(uint8_t) { Beep(); }
bool TBlockHighlightObj::KeyEnter(uint8_t) { Beep(); return false; }
bool TBlockHighlightObj::KeyDelete(uint8_t) { Beep(); return false; }
bool TBlockHighlightObj::KeyBackspace(uint8_t) { Beep(); return false; }
void TBlockHighlightObj::KeyPage(uint8_t, uint16_t, int32_t) { Beep(); }
bool TBlockHighlightObj::KeyCommand(uint8_t, uint16_t) { Beep(); return false; }
bool TBlockHighlightObj::KeyChar(uint8_t, uint16_t) { Beep(); return false; }
bool TBlockHighlightObj::EngineKey(uint16_t, uint8_t) { Beep(); return false; }
void TBlockHighlightObj::ReplaceObject(TMathObj&, TMathObj&, std::unique_ptr<TMathObj>) { Beep(); }
bool TBlockHighlightObj::RunEngines(TEngCallInfo&) { Beep(); return false; }
void TBlockHighlightObj::FollowJump(TLPoint) { Beep(); }
void TBlockHighlightObj::ParagraphFormat() { Beep(); }
void TBlockHighlightObj::SetJump(bool) { Beep(); }
void TBlockHighlightObj::MakeRule() { Beep(); }

}  // namespace tavlin
