/*
 * Asks what to open at startup and passes the answer to a callback. The constructor fills the
 * controls from the settings, and done() handles every way of closing: it saves the checkbox
 * first, closes the dialog, and after OK turns the checked radio button into a TStartupChoice. The
 * settings are held by reference and must outlive the dialog.
 */
#include "shell/ui/startup_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/ini_data.h"
#include "support/help_viewer.h"

namespace tavlin {

namespace {

QRadioButton* AddChoice(QVBoxLayout& column, const char* name, const char* caption) {
  auto* button = new QRadioButton(QString::fromLatin1(caption));
  button->setObjectName(QLatin1String(name));
  column.addWidget(button);
  return button;
}

}  // namespace

TStartupDlg::TStartupDlg(TINIData& settings, TCallback callback, QWidget* parent)
    : QDialog(parent), Settings(settings), Callback(std::move(callback)) {
  setObjectName(QStringLiteral("StartupDlg"));
  setWindowTitle(QStringLiteral("Startup"));
  auto* column = new QVBoxLayout(this);
  RecentButton = AddChoice(*column, "RecentButton", "Open a recent file");
  RecentList = new QListWidget;
  RecentList->setObjectName(QStringLiteral("RecentList"));
  for (const std::string& name : Settings.RecentFiles) RecentList->addItem(QFile::decodeName(name.c_str()));
  // Gives OK a file to open at once; with an empty list there is no current item, which done()
  // checks for.
  if (RecentList->count() > 0) RecentList->setCurrentRow(0);
  column->addWidget(RecentList, 1);
  ExistingButton = AddChoice(*column, "ExistingButton", "Open an existing file");
  TutorialsButton = AddChoice(*column, "TutorialsButton", "Open the tutorials");
  NewButton = AddChoice(*column, "NewButton", "Create a new file");
  DontShowBox = new QCheckBox(QStringLiteral("Don't show this dialog at startup"));
  DontShowBox->setObjectName(QStringLiteral("DontShowBox"));
  // The box is the negation of the setting, and done() negates it back.
  DontShowBox->setChecked(!Settings.ShowStartupDialog);
  column->addWidget(DontShowBox);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpContext(hcStartup); });
  column->addWidget(buttons);
  // The list is disabled while another choice is checked, so a double click in it implies the
  // recent choice.
  connect(RecentButton, &QRadioButton::toggled, RecentList, &QWidget::setEnabled);
  connect(RecentList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  RecentButton->setChecked(true);
}

// accept() and reject() both end in done(), so overriding it alone covers OK, Cancel and Escape.
void TStartupDlg::done(int result) {
  const bool show = !DontShowBox->isChecked();
  // The settings are written just when the box was really changed, including when the user
  // cancels.
  if (show != Settings.ShowStartupDialog) {
    Settings.ShowStartupDialog = show;
    Settings.Write();
  }
  // Closes the dialog before the callback runs, so whatever the callback opens doesn't appear
  // behind it.
  QDialog::done(result);
  if (result != QDialog::Accepted || !Callback) return;
  if (RecentButton->isChecked()) {
    if (QListWidgetItem* item = RecentList->currentItem())
      Callback(TStartupChoice::Recent, QFile::encodeName(item->text()).toStdString());
  } else if (TutorialsButton->isChecked()) {
    Callback(TStartupChoice::Tutorials, {});
  } else if (NewButton->isChecked()) {
    Callback(TStartupChoice::New, {});
  } else {
    // The remaining radio button is ExistingButton.
    Callback(TStartupChoice::Existing, {});
  }
}

}  // namespace tavlin
