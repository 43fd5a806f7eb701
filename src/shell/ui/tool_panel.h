// The frame's tool bar: a panel of buttons and the style, font and size
// combo boxes, placed by LayOutToolBar whenever the frame's width changes.
//
// Every control acts on the active document window; the panel is disabled
// as a whole while there is none. A combo box applies its entry on a click
// or Enter, never on the click that follows an Up or Down key in it (which
// only clears that mark), and Esc clears its choice; the style and font
// boxes apply nothing without a chosen entry, the size box nothing for
// typed text, and an entry that is no size is refused with a message.
// Before anything is applied the focus goes back to the document.
#pragma once

#include <functional>
#include <string>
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
  // The style box's entries, none chosen.
  void SetStyles(const std::vector<std::string>& names);

  std::function<void()> OnFocusDocument;
  std::function<void(const std::string& style)> OnApplyStyle;
  std::function<void(const std::string& font)> OnApplyFont;
  std::function<void(int size)> OnApplySize;
  // The last key in a combo box was Up or Down.
  bool ComboArrowing = false;

  // In layout order, the upper digit button in its slot.
  std::vector<QToolButton*> Buttons;
  QToolButton* NumDigDn;
  QComboBox* StyleCombo;
  QComboBox* FontCombo;
  QComboBox* SizeCombo;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Apply(QComboBox& combo);
  void Activated(QComboBox& combo);
};

}  // namespace tavlin
