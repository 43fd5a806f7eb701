// The engine popup menu of a document window as the engine list sees it:
// a fixed row of items that are shown with an engine's name or hidden.
//
// The shell adapts its popup menu to this; tests and the command line use
// a plain record of the items.
#pragma once

#include <string>

namespace tavlin {

class TEngineMenu {
public:
  static constexpr int ItemCount = 21;

  virtual ~TEngineMenu() = default;
  // index is 0 to ItemCount - 1.
  virtual void SetCaption(int index, const std::string& caption) = 0;
  virtual std::string Caption(int index) const = 0;
  virtual void SetVisible(int index, bool visible) = 0;
  virtual bool IsVisible(int index) const = 0;
};

}  // namespace tavlin
