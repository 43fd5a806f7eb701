/*
 * Builds the panel's widgets once in the constructor and afterwards only moves, enables and fills
 * them. The buttons come from a table whose order is the index that LayOut and Control use, while
 * the lower digit button and the three combo boxes have pointers of their own. A combo choice
 * arrives as Qt's activated signal or as a key caught by the event filter, and both paths end in
 * Apply, which calls the callback for that box. Update and Release set the boxes from code;
 * activated fires only for user choices, so a refresh never applies anything to the document.
 */
#include "shell/ui/tool_panel.h"

#include <iterator>

#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>

#include "shell/tool_bar_layout.h"
#include "support/message_box.h"
#include "support/text_codec.h"

namespace tavlin {

namespace {

struct TButtonSpec {
  const char* Name;
  const char* Caption;
  // The tool tip before '|', the status hint after it.
  const char* Hint;
  // Makes the button checkable; Qt ignores setChecked on the others, so Release can call it on the
  // whole row.
  bool Toggles;
  QStyle::StandardPixmap Icon;
};

// Lies past Qt's own pixmaps, so it cannot collide with a real icon in the table.
constexpr QStyle::StandardPixmap NoIcon = QStyle::SP_CustomBase;

// A position here is also the button's TToolControl value, so inserting or moving a row shifts
// what Control returns. Captions outside ASCII are spelled as UTF-8 bytes.
constexpr TButtonSpec ButtonSpecs[] = {
    {"OpenBtn", "Open", "Open|", false, QStyle::SP_DialogOpenButton},
    {"SaveBtn", "Save", "Save|", false, QStyle::SP_DialogSaveButton},
    {"PgPreviewBtn", "Pv", "Page preview|", true, NoIcon},
    {"PrintBtn", "Pr", "Print|", false, NoIcon},
    {"CutBtn", "Ct", "Cut|", false, NoIcon},
    {"CopyBtn", "Cp", "Copy|", false, NoIcon},
    {"PasteBtn", "Ps", "Paste|", false, NoIcon},
    {"NumDigUp", "+", "Increase digits|", false, NoIcon},
    {"EditModeBtn", "Oc", "Object completion|", true, NoIcon},
    {"ReplaceableBtn", "R", "Replaceable", true, NoIcon},
    {"DebugBtn", "D", "Display calc details", true, NoIcon},
    {"ParagraphBtn", "\xc2\xb6", "Paragraph markers", true, NoIcon},
    {"BoldBtn", "b", "Bold|", true, NoIcon},
    {"ItalicBtn", "i", "Italic|", true, NoIcon},
    {"UnderlineBtn", "u", "Underline|", true, NoIcon},
    {"IncIndentBtn", "\xe2\x86\x92", "Increase indent|", false, NoIcon},
    {"DecIndentBtn", "\xe2\x86\x90", "Decrease indent|", false, NoIcon},
    {"BulletBtn", "\xe2\x80\xa2", "Bullet|", true, NoIcon},
    {"LeftAlignBtn", "L", "Align Left|", true, NoIcon},
    {"CenterAlignBtn", "C", "Center|", true, NoIcon},
    {"RightAlignBtn", "R", "Align Right|", true, NoIcon},
};
// LayOut asks for ToolButtonSlots rectangles and reads one per button, so the two counts must
// agree.
static_assert(std::size(ButtonSpecs) == ToolButtonSlots);

QToolButton* MakeButton(QWidget* parent, const TButtonSpec& spec) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(spec.Name));
  const QString hint = QString::fromUtf8(spec.Hint);
  // "Open|" gives the tip "Open" and an empty status hint; a text without a bar, such as
  // "Replaceable", does the same.
  button->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
  button->setStatusTip(hint.section(QLatin1Char('|'), 1));
  button->setCheckable(spec.Toggles);
  button->setAutoRaise(true);
  if (spec.Icon != NoIcon)
    button->setIcon(parent->style()->standardIcon(spec.Icon));
  else
    button->setText(QString::fromUtf8(spec.Caption));
  return button;
}

QComboBox* MakeCombo(QWidget* parent, const char* name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QLatin1String(name));
  return combo;
}

void Place(QWidget* widget, const TToolRect& rect) {
  widget->setGeometry(rect.X, rect.Y, rect.Width, rect.Height);
}

}  // namespace

TToolPanel::TToolPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ToolBar"));
  for (const TButtonSpec& spec : ButtonSpecs) Buttons.push_back(MakeButton(this, spec));
  // Kept out of Buttons because LayOut gives it a rectangle outside the slot list.
  NumDigDn = MakeButton(this, {"NumDigDn", "-", "Decrease digits|", false, NoIcon});
  StyleCombo = MakeCombo(this, "StyleCombo");
  StyleCombo->setMaxVisibleItems(12);
  FontCombo = MakeCombo(this, "FontCombo");
  QStringList fonts = QFontDatabase::families();
  fonts.sort();
  FontCombo->addItems(fonts);
  SizeCombo = MakeCombo(this, "SizeCombo");
  SizeCombo->setEditable(true);
  // Keeps Qt from adding typed text to the list of sizes.
  SizeCombo->setInsertPolicy(QComboBox::NoInsert);
  SizeCombo->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"});
  for (QComboBox* combo : {StyleCombo, FontCombo, SizeCombo}) {
    combo->installEventFilter(this);
    connect(combo, &QComboBox::activated, this, [this, combo] { Activated(*combo); });
  }
  // Must come last, as it touches every child. It also clears the first entry, which Qt selects
  // when an empty box is filled.
  Release();
}

bool TToolPanel::eventFilter(QObject* watched, QEvent* event) {
  auto* combo = qobject_cast<QComboBox*>(watched);
  if (!combo) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::FocusIn) {
    ComboArrowing = false;
  } else if (event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Up:
      // An arrow key can change the entry and raise activated; the mark makes Activated drop that
      // signal, so browsing leaves the document alone until Enter.
      case Qt::Key_Down: ComboArrowing = true; break;
      case Qt::Key_Return:
      // Returning true keeps the key from the box itself, so Enter is not handled twice.
      case Qt::Key_Enter: Apply(*combo); return true;
      case Qt::Key_Escape:
        // With index -1 Apply returns at its first test, so Esc empties the box without a callback
        // or a focus change.
        combo->setCurrentIndex(-1);
        Apply(*combo);
        return true;
      default: ComboArrowing = false; break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TToolPanel::Activated(QComboBox& combo) {
  if (ComboArrowing) {
    ComboArrowing = false;
    return;
  }
  Apply(combo);
}

void TToolPanel::Apply(QComboBox& combo) {
  // With "12" chosen and "13" typed over it the texts differ, so nothing is applied and the focus
  // stays in the box.
  const int index = combo.currentIndex();
  // An editable box shows typed text that no entry holds.
  if (index < 0 || combo.currentText() != combo.itemText(index)) return;
  // Copied before the focus callback runs, so the value survives if that callback leads to an
  // Update that resets the box.
  const QString text = combo.itemText(index);
  if (OnFocusDocument) OnFocusDocument();
  if (&combo == StyleCombo) {
    if (OnApplyStyle) OnApplyStyle(ToWindows1252(text));
  } else if (&combo == FontCombo) {
    if (OnApplyFont) OnApplyFont(ToWindows1252(text));
  } else {
    bool number = false;
    // Text that is no integer or overflows int leaves number false and brings the message; 0 or a
    // negative size parses but is dropped silently.
    const int size = text.toInt(&number);
    if (!number) {
      MessageDlg(ToWindows1252(text) + " is not a valid size", TMsgKind::Error, mbOK);
    } else if (size > 0 && OnApplySize) {
      OnApplySize(size);
    }
  }
}

void TToolPanel::SetStyles(const std::vector<std::string>& names) {
  StyleCombo->clear();
  for (const std::string& name : names) StyleCombo->addItem(FromWindows1252(name));
  // Undoes Qt's selection of the first entry added to an empty box.
  StyleCombo->setCurrentIndex(-1);
}

void TToolPanel::LayOut(int clientWidth) {
  const TToolBarLayout layout = LayOutToolBar(ToolButtonSlots, ToolDigitsSlot, clientWidth);
  for (std::size_t i = 0; i < Buttons.size(); ++i) Place(Buttons[i], layout.Buttons[i]);
  Place(NumDigDn, layout.LowerDigits);
  Place(StyleCombo, layout.Combos[0]);
  Place(FontCombo, layout.Combos[1]);
  Place(SizeCombo, layout.Combos[2]);
  setFixedHeight(layout.PanelHeight);
}

QWidget* TToolPanel::Control(TToolControl control) const {
  switch (control) {
    case TToolControl::NumDigDn: return NumDigDn;
    case TToolControl::StyleCombo: return StyleCombo;
    case TToolControl::FontCombo: return FontCombo;
    case TToolControl::SizeCombo: return SizeCombo;
    // The enum value indexes Buttons unchecked, so any control that is not in that list needs its
    // own case above.
    default: return Buttons[static_cast<std::size_t>(control)];
  }
}

void TToolPanel::Update(const TToolBarInfo& info) {
  const TToolBarState state = ToolBarState(info);
  for (int i = 0; i < ToolControlCount; ++i) {
    QWidget* control = Control(static_cast<TToolControl>(i));
    control->setEnabled(state.Enabled[static_cast<std::size_t>(i)]);
    if (auto* button = qobject_cast<QToolButton*>(control); button && button->isCheckable())
      button->setChecked(state.Down[static_cast<std::size_t>(i)]);
  }
  // findText gives -1 for a name the box lacks, which leaves the box blank rather than showing a
  // stale entry.
  StyleCombo->setCurrentIndex(StyleCombo->findText(FromWindows1252(info.StyleName)));
  FontCombo->setCurrentIndex(FontCombo->findText(FromWindows1252(info.FontName)));
  SizeCombo->setCurrentIndex(SizeCombo->findText(FromWindows1252(info.SizeText)));
  // Has to follow setCurrentIndex, which overwrites the edit text. A size of "13" is not in the
  // list, so the index becomes -1 and this line still shows 13.
  SizeCombo->setEditText(FromWindows1252(info.SizeText));
  // Lifts the panel-wide disabling of Release; children disabled one by one in the loop stay
  // disabled.
  setEnabled(true);
}

void TToolPanel::Release() {
  for (QToolButton* button : Buttons) button->setChecked(false);
  StyleCombo->setCurrentIndex(-1);
  FontCombo->setCurrentIndex(-1);
  SizeCombo->setCurrentIndex(-1);
  setEnabled(false);
}

}  // namespace tavlin
