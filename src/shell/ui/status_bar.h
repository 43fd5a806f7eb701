// The frame's status line: the caret's position in inches, the page, the
// modified mark, the mode ("Object:" or "Jump to:") and the text of the
// object at the caret. The labels belong to the status bar widget; this
// class only fills them.
#pragma once

#include <string>

#include "persist/object.h"

class QLabel;
class QStatusBar;

namespace tavlin {

class TStatusBar : public TObject {
public:
  // Adds the labels to bar.
  explicit TStatusBar(QStatusBar& bar);

  // text is model text; x and y are in inches.
  void Show(int page, int pageCount, bool modified, const std::string& text, double y, double x);
  void ShowModified(bool modified);

  QLabel* PosXLabel;
  QLabel* ModeLabel;
  QLabel* PageLabel;
  QLabel* ModifiedLabel;
  // Kept hidden.
  QLabel* TimeLabel;
  QLabel* TextLabel;
  QLabel* PosYLabel;
  // The caret is on a jump.
  bool OnJump = true;
};

}  // namespace tavlin
