/*
 * Lets the user keep a list of named folders in the settings. TFileSetup shows the list in a grid,
 * and its rows stand in the same order as the list, so a row number serves directly as the index
 * of a location. Adding and editing both pass through TFLocEditDlg, which works on its own widgets
 * and touches the location only in Apply. After a change the list dialog writes the settings first
 * and then refills the grid from them.
 */
#include "shell/ui/file_locations.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "shell/ini_data.h"
#include "shell/ui/dialog_buttons.h"
#include "support/help_viewer.h"
#include "support/message_box.h"
#include "support/text_codec.h"

namespace tavlin {

namespace {

constexpr int NameColumnWidth = 140;
constexpr int DirectoryColumnWidth = 240;

// The caption doubles as the object name, so rewording a button also changes the name it can be
// found by. The button gets its parent once the column belongs to the dialog's layout.
QPushButton* AddButton(QVBoxLayout& column, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption));
  button->setObjectName(QLatin1String(caption));
  column.addWidget(button);
  return button;
}

}  // namespace

TFLocEditDlg::TFLocEditDlg(const TLocListObj& location, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FLocEditDlg"));
  setWindowTitle(QStringLiteral("Edit file location"));
  auto* column = new QVBoxLayout(this);
  column->addWidget(new QLabel(QStringLiteral("&Name:")));
  NameEdit = new QLineEdit(FromWindows1252(location.Name));
  NameEdit->setObjectName(QStringLiteral("NameEdit"));
  column->addWidget(NameEdit);
  column->addWidget(new QLabel(QStringLiteral("&Directory:")));
  Folders = new QFileSystemModel(this);
  Folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  Folders->setRootPath(QStringLiteral("/"));
  DirectoryList = new QTreeView;
  DirectoryList->setObjectName(QStringLiteral("DirectoryList"));
  DirectoryList->setModel(Folders);
  // A file system model also has columns such as size and type. Hiding all from 1 on leaves just
  // the folder name in column 0.
  for (int column_ = 1; column_ < Folders->columnCount(); ++column_) DirectoryList->hideColumn(column_);
  DirectoryList->setHeaderHidden(true);
  column->addWidget(DirectoryList, 1);
  column->addWidget(OkCancelHelp(*this, hcFileLocations));
  const QString stored = QFile::decodeName(location.Directory.c_str());
  // The test for an empty string is needed because QDir treats an empty path as the current
  // directory, which exists. Without it a new location would start in the program's working folder
  // and not in the home folder.
  ChooseDirectory(!stored.isEmpty() && QDir(stored).exists() ? stored : QDir::homePath());
  resize(360, 420);
}

QString TFLocEditDlg::Directory() const {
  return Folders->filePath(DirectoryList->currentIndex());
}

// cleanPath drops a trailing separator, so "/home/a/" and "/home/a" lead to the same entry. A
// folder the model cannot find gives an invalid index, after which Directory returns an empty
// string.
void TFLocEditDlg::ChooseDirectory(const QString& folder) {
  const QModelIndex index = Folders->index(QDir::cleanPath(folder));
  DirectoryList->setCurrentIndex(index);
  DirectoryList->scrollTo(index);
}

void TFLocEditDlg::accept() {
  if (NameEdit->text().isEmpty()) {
    MessageDlg("You must enter a name for this location", TMsgKind::Error, mbOK);
    return;
  }
  // The settings keep a location as a key; a name that cannot be one would
  // be lost at the next start.
  const QString name = NameEdit->text();
  // Comparing with the trimmed text also catches a name made only of spaces: "  " trims to "",
  // which differs, so it is refused although it passed the test for an empty name.
  if (name.contains(QLatin1Char('=')) || name.startsWith(QLatin1Char(';')) || name.startsWith(QLatin1Char('#')) ||
      name.startsWith(QLatin1Char('[')) || name.trimmed() != name) {
    MessageDlg("A location name cannot contain \"=\", begin with \";\", \"#\" or \"[\", or begin or end with a space",
               TMsgKind::Error, mbOK);
    return;
  }
  QDialog::accept();
}

// The two fields use different encodings: the name is Windows-1252 text, while the directory is in
// the file system's own encoding. The constructor decodes them the same way, so both must change
// together.
void TFLocEditDlg::Apply(TLocListObj& location) const {
  location.Name = ToWindows1252(NameEdit->text());
  location.SetDirectory(QFile::encodeName(Directory()).toStdString());
}

TFileSetup::TFileSetup(TINIData& settings, QWidget* parent) : QDialog(parent), Settings(settings) {
  setObjectName(QStringLiteral("FileSetup"));
  setWindowTitle(QStringLiteral("File locations"));
  auto* row = new QHBoxLayout(this);
  Grid = new QTableWidget(0, 2);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Directory")});
  Grid->setColumnWidth(0, NameColumnWidth);
  Grid->setColumnWidth(1, DirectoryColumnWidth);
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->verticalHeader()->hide();
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  row->addWidget(Grid, 1);
  auto* column = new QVBoxLayout;
  connect(AddButton(*column, "Add"), &QPushButton::clicked, this, [this] { AddLocation(); });
  connect(AddButton(*column, "Delete"), &QPushButton::clicked, this, [this] { DeleteLocation(); });
  connect(AddButton(*column, "Edit"), &QPushButton::clicked, this, [this] { EditLocation(); });
  connect(AddButton(*column, "Close"), &QPushButton::clicked, this, &QDialog::accept);
  auto* help = AddButton(*column, "Help");
  connect(help, &QPushButton::clicked, this, [] { ShowHelpContext(hcFileLocations); });
  column->addStretch(1);
  row->addLayout(column);
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { EditLocation(); });
  Reload(0);
  resize(NameColumnWidth + DirectoryColumnWidth + 140, 300);
}

// Rebuilds all rows, and setItem deletes the cell items it replaces.
void TFileSetup::Reload(int selected) {
  TLocationList& locations = Settings.Locations;
  Grid->setRowCount(locations.GetCount());
  for (int i = 0; i < locations.GetCount(); ++i) {
    const TLocListObj& location = *locations.Location(i);
    Grid->setItem(i, 0, new QTableWidgetItem(FromWindows1252(location.Name)));
    Grid->setItem(i, 1, new QTableWidgetItem(QFile::decodeName(location.Directory.c_str())));
  }
  // The clamp matters after a deletion. With three rows and row 2 deleted, two remain and min(2,
  // 1) selects row 1. An empty list selects nothing, and currentRow is then outside the range that
  // Delete and Edit accept.
  if (locations.GetCount() > 0) Grid->selectRow(std::min(selected, locations.GetCount() - 1));
}

// Returns false on cancel with the location untouched, which lets the callers skip both the write
// and the reload.
bool TFileSetup::Edit(TLocListObj& location) {
  TFLocEditDlg dialog(location, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.Apply(location);
  return true;
}

void TFileSetup::AddLocation() {
  auto location = std::make_unique<TLocListObj>();
  if (!Edit(*location)) return;
  // Add gives the index of the new entry, which Reload uses to select it. When the dialog is
  // cancelled, the unique_ptr frees the empty location before it reaches the list.
  const int index = Settings.Locations.Add(std::move(location));
  Settings.Write();
  Reload(index);
}

void TFileSetup::DeleteLocation() {
  const int row = Grid->currentRow();
  // currentRow is -1 when the grid has no current cell, for example with an empty list.
  if (row < 0 || row >= Settings.Locations.GetCount()) return;
  // Only Yes deletes; No, or closing the message another way, leaves the list as it was.
  if (MessageDlg("Are you sure you want to delete this file location", TMsgKind::Confirmation,
                 mbYesNo | TMsgButton::Help, hcDeleteLocation) != TMsgButton::Yes)
    return;
  Settings.Locations.AtFree(row);
  Settings.Write();
  Reload(row);
}

void TFileSetup::EditLocation() {
  const int row = Grid->currentRow();
  if (row < 0 || row >= Settings.Locations.GetCount()) return;
  if (!Edit(*Settings.Locations.Location(row))) return;
  Settings.Write();
  Reload(row);
}

}  // namespace tavlin
