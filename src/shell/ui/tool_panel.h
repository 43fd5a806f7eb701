// The frame's tool bar: a panel of buttons and the style, font and size
// combo boxes, placed by LayOutToolBar whenever the frame's width changes.
//
// Every control acts on the active document window; the panel is disabled
// as a whole while there is none.
#pragma once

#include <vector>

#include <QWidget>

#include "shell/tool_bar_state.h"

class QComboBox;
class QToolButton;

namespace tavlin {

class TToolPanel : public QWidget {
public:
  explicit TToolPanel(QWidget* parent = nullptr);

  // Places the controls for a frame of that client width and takes the
  // panel's height.
  void LayOut(int clientWidth);
  // The state without a document: every control disabled and released.
  void Release();
  // The state for the active document.
  void Update(const TToolBarInfo& info);

  QWidget* Control(TToolControl control) const;

  // In layout order, the upper digit button in its slot.
  std::vector<QToolButton*> Buttons;
  QToolButton* NumDigDn;
  QComboBox* StyleCombo;
  QComboBox* FontCombo;
  QComboBox* SizeCombo;
};

}  // namespace tavlin
