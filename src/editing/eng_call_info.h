// One engine keystroke on its way to the engines and back: the nodes it
// runs on, the display-free copy each engine receives, and what becomes
// of the results (one replaces the node, two or more open the choice
// list, a typed character may extend the name as one more result).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/paint_info.h"
#include "math/math_only_obj.h"
#include "persist/object.h"

namespace tavlin {

class TBlockHighlightObj;
class TMathEngList;
class TMathObj;
class TSetObj;

class TEngCallInfo : public TObject {
public:
  TEngCallInfo(int16_t engineID, TMathEngList& engineList);
  ~TEngCallInfo() override;

  void SetTarget(TMathObj& equation, TMathObj* node);
  void SelectEntry(std::size_t i);
  // Runs every entry on the highlight's behalf; true when any changed.
  bool RunCall(TBlockHighlightObj& highlight);
  // Whether the entry changed the target or waits for a choice.
  bool RunEntry(TBlockHighlightObj& highlight);
  bool OfferResults(TBlockHighlightObj& highlight, TSetObj& results);
  // Restores the target's highlight; the node it highlights.
  TMathObj* Finish();

  uint8_t TypedChar = 0;
  int16_t EngineID;
  TMathObj* Target = nullptr;
  TMathObj* Node = nullptr;
  TMathObj* Subject = nullptr;
  TNodePtr Copy;
  bool BackspaceKey = false;
  bool AppendCandidate = false;
  std::unique_ptr<THilightLoc> SavedState;
  std::vector<TMathObj*> Nodes;
  TMathEngList& EngineList;
  // The results went to the choice list: the equation waits for a pick.
  bool ChoiceOpened = false;
  // How long the last RunCall took, for the calculation details.
  int64_t ElapsedMs = 0;
};

}  // namespace tavlin
