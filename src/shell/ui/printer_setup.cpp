/*
 * Lets the user change a printer's paper and orientation. EditPrinterSetup chooses the dialog by
 * output format: Qt's page setup for the native format, OwnSetup for others. Both work on the
 * caller's QPrinter and report whether the user confirmed.
 */
#include "shell/ui/printer_setup.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/ui/dialog_buttons.h"

namespace tavlin {

namespace {

const QPageSize::PageSizeId Papers[] = {QPageSize::A4, QPageSize::Letter, QPageSize::Legal,    QPageSize::A3,
                                        QPageSize::A5, QPageSize::B5,     QPageSize::Executive};

// The printer is read to fill the controls and written after OK, so Cancel leaves it unchanged.
bool OwnSetup(QPrinter& printer, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Printer setup"));
  auto* paper = new QComboBox;
  paper->setObjectName(QStringLiteral("Paper"));
  for (const QPageSize::PageSizeId id : Papers) paper->addItem(QPageSize::name(id), static_cast<int>(id));
  // Looks up the page size by the id stored with each entry. A size that isn't in Papers, such as
  // A6, gives -1 and selects the first entry, A4; confirming then sets A4.
  const int current = paper->findData(static_cast<int>(printer.pageLayout().pageSize().id()));
  paper->setCurrentIndex(current >= 0 ? current : 0);
  auto* portrait = new QRadioButton(QStringLiteral("&Portrait"));
  auto* landscape = new QRadioButton(QStringLiteral("&Landscape"));
  landscape->setObjectName(QStringLiteral("Landscape"));
  (printer.pageLayout().orientation() == QPageLayout::Landscape ? landscape : portrait)->setChecked(true);
  auto* orientation = new QHBoxLayout;
  orientation->addWidget(portrait);
  orientation->addWidget(landscape);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Paper &size:"), paper);
  form->addRow(QStringLiteral("Orientation:"), orientation);
  // Installing the layout makes the dialog the parent of both radio buttons, and sharing a parent
  // is what makes them exclude each other.
  auto* column = new QVBoxLayout(&dialog);
  column->addLayout(form);
  column->addWidget(OkCancelHelp(dialog, hcPrint));
  if (dialog.exec() != QDialog::Accepted) return false;
  printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(paper->currentData().toInt())));
  printer.setPageOrientation(landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
  return true;
}

}  // namespace

bool EditPrinterSetup(QPrinter& printer, QWidget* parent) {
  if (printer.outputFormat() != QPrinter::NativeFormat) return OwnSetup(printer, parent);
  // On acceptance Qt's dialog stores the settings in the printer itself, so nothing is copied
  // here.
  QPageSetupDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace tavlin
