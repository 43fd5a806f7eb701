/*
 * Lays out a row of labels in a status bar and writes the caret's state into them. The constructor
 * builds a panel that the bar takes over, and Show refreshes the texts on request, leaving the
 * modified mark to ShowModified so that it can also be updated alone.
 */
#include "shell/ui/status_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>

#include "support/text_codec.h"

namespace tavlin {

namespace {

QLabel* AddLabel(QHBoxLayout& row, const char* name, const QString& text = {}) {
  auto* label = new QLabel(text);
  label->setObjectName(QLatin1String(name));
  row.addWidget(label);
  return label;
}

// Two decimals and an inch mark: 1.5 becomes 1.50".
QString Inches(double value) {
  return QString::number(value, 'f', 2) + QLatin1Char('"');
}

}  // namespace

TStatusBar::TStatusBar(QStatusBar& bar) {
  auto* panel = new QWidget;
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(2, 0, 2, 0);
  PosXLabel = AddLabel(*row, "PosXLabel");
  AddLabel(*row, "PosSeparator", QStringLiteral(":"));
  PosYLabel = AddLabel(*row, "PosYLabel");
  row->addSpacing(12);
  AddLabel(*row, "PageCaption", QStringLiteral("Page :"));
  PageLabel = AddLabel(*row, "PageLabel");
  row->addSpacing(12);
  ModifiedLabel = AddLabel(*row, "ModifiedLabel");
  row->addSpacing(12);
  ModeLabel = AddLabel(*row, "ModeLabel", QStringLiteral("Object:"));
  TextLabel = AddLabel(*row, "TextLabel");
  TimeLabel = AddLabel(*row, "TimeLabel", QStringLiteral(" "));
  // Hidden after being added, so it keeps its place in the row without being seen.
  TimeLabel->hide();
  row->addStretch(1);
  bar.addWidget(panel, 1);
}

// OnJump is not a parameter: it must be set before the call, and changing it shows nothing until
// the next one. Note that y comes before x.
void TStatusBar::Show(int page, int pageCount, bool modified, const std::string& text, double y, double x) {
  ModeLabel->setText(OnJump ? QStringLiteral("Jump to:  ") : QStringLiteral("Object:  "));
  TextLabel->setText(FromWindows1252(text));
  PosXLabel->setText(Inches(x));
  PosYLabel->setText(Inches(y));
  PageLabel->setText(QString::number(page) + QStringLiteral(" of ") + QString::number(pageCount));
  ShowModified(modified);
}

void TStatusBar::ShowModified(bool modified) {
  ModifiedLabel->setText(modified ? QStringLiteral("Modified") : QStringLiteral(" "));
}

}  // namespace tavlin
