// One engine keystroke: its nodes, the runs and what becomes of the results.
#include "editing/eng_call_info.h"

#include "editing/block_highlight.h"
#include "math/math_only_obj.h"
#include "support/message_box.h"

namespace tavlin {

TEngCallInfo::TEngCallInfo(int16_t engineID, TMathEngList& engineList) : EngineID(engineID), EngineList(engineList) {}
TEngCallInfo::~TEngCallInfo() = default;

void TEngCallInfo::SetTarget(TMathObj& equation, TMathObj* node) {
  Target = &equation;
  Node = node;
}
void TEngCallInfo::SelectEntry(std::size_t) {}
bool TEngCallInfo::RunCall(TBlockHighlightObj&) { Beep(); return false; }
bool TEngCallInfo::RunEntry(TBlockHighlightObj&) { return false; }
void TEngCallInfo::OfferResults(TBlockHighlightObj&, TSetObj&) {}
TMathObj* TEngCallInfo::Finish() { return Node; }

}  // namespace tavlin
