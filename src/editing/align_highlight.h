// The step of the highlight chain that centres the selection: the
// window's alignment commands reach the highlight here.
#pragma once

#include "editing/block_highlight.h"

namespace tavlin {

class TAlignHighlightObj : public TBlockHighlightObj {
public:
  using TBlockHighlightObj::TBlockHighlightObj;

  std::unique_ptr<TDisplayObj> CloneMe() const override;

  // Horizontal and vertical centring of the selection.
  virtual void CentreHorizontally();
  virtual void CentreVertically();
};

}  // namespace tavlin
