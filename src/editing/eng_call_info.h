// One engine keystroke on its way to the engines and back: the nodes it
// runs on, the display-free copy each engine receives, and what becomes
// of the results (one replaces the node, two or more open the choice
// list, a typed character may extend the name as one more result).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "persist/object.h"

namespace tavlin {

class TBlockHighlightObj;
class TMathEngList;
class TMathObj;
class TMathOnlyObj;
class TSetObj;

class TEngCallInfo : public TObject {
public:
  TEngCallInfo(int16_t engineID, TMathEngList& engineList);
  ~TEngCallInfo() override;

  void SetTarget(TMathObj& equation, TMathObj* node);
  void SelectEntry(std::size_t i);
  // Runs every entry on the highlight's behalf; true when any changed.
  bool RunCall(TBlockHighlightObj& highlight);
  bool RunEntry(TBlockHighlightObj& highlight);
  void OfferResults(TBlockHighlightObj& highlight, TSetObj& results);
  // Restores the target's highlight; the node it highlights.
  TMathObj* Finish();

  uint8_t TypedChar = 0;
  int16_t EngineID;
  TMathObj* Target = nullptr;
  TMathObj* Node = nullptr;
  TMathObj* Subject = nullptr;
  std::unique_ptr<TMathOnlyObj> Copy;
  bool BackspaceKey = false;
  bool AppendCandidate = false;
  std::unique_ptr<TObject> SavedState;
  std::vector<TMathObj*> Nodes;
  TMathEngList& EngineList;
};

}  // namespace tavlin
