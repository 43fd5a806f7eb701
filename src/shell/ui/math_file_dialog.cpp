/*
 * Lets the user choose a file by folder or by named location and returns it as a TFileNameObj.
 * Start fills the dialog from a name, and ShowDirectory moves both lists to a folder and remembers
 * it in Folder. Picking a location also sets Location. Chosen combines Folder, the edit text and
 * Location, and accept() tries that combination before it lets the dialog close.
 */
#include "shell/ui/math_file_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include "persist/errors.h"
#include "persist/file_name.h"
#include "shell/ini_data.h"
#include "shell/ui/file_locations.h"
#include "support/file_dialog.h"
#include "support/help_viewer.h"
#include "support/message_box.h"
#include "support/text_codec.h"

namespace tavlin {

namespace {

constexpr const char* OpenFilter = "Documents (*.equ)|*.equ|All files (*.*)|*.*";

QString Native(const std::string& path) {
  return QFile::decodeName(path.c_str());
}

// The patterns of a Qt name filter "Documents (*.equ)".
QStringList PatternsOf(const QString& filter) {
  // For "Documents (*.equ)" the bracket is at 10, mid(11) gives "*.equ)" and chopped(1) drops the
  // closing bracket, leaving "*.equ". Several patterns in the brackets are separated by spaces.
  const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
  const QString inner = filter.mid(open + 1).chopped(1);
  QStringList patterns = inner.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // As a wildcard "*.*" needs a dot in the name; "*" also lets through files that have no
  // extension.
  for (QString& pattern : patterns)
    if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
  return patterns;
}

}  // namespace

// settings is held by reference and read again whenever the locations are reloaded, so it must
// outlive the dialog.
TMathFileDialog::TMathFileDialog(TINIData& settings, const std::string& title, QWidget* parent)
    : QDialog(parent), Settings(settings) {
  setObjectName(QStringLiteral("MathFileDialog"));
  setWindowTitle(FromWindows1252(title));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("File &name:")), 0, 0);
  FileNameEdit = new QLineEdit;
  grid->addWidget(FileNameEdit, 1, 0);
  Files = new QFileSystemModel(this);
  Files->setFilter(QDir::Files);
  // Files that don't match the filter are hidden; by default the model would show them greyed out.
  Files->setNameFilterDisables(false);
  FileList = new QListView;
  FileList->setModel(Files);
  grid->addWidget(FileList, 2, 0);
  grid->addWidget(new QLabel(QStringLiteral("List files of &type:")), 3, 0);
  FilterBox = new QComboBox;
  FilterBox->addItems(QtNameFilters(OpenFilter));
  grid->addWidget(FilterBox, 4, 0);
  DirectoryLabel = new QLabel;
  grid->addWidget(DirectoryLabel, 0, 1);
  Folders = new QFileSystemModel(this);
  // NoDot drops "." but keeps "..", which is the row that leads to the parent folder.
  Folders->setFilter(QDir::AllDirs | QDir::NoDot);
  DirectoryList = new QListView;
  DirectoryList->setModel(Folders);
  grid->addWidget(DirectoryList, 1, 1, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("&Locations:")), 3, 1);
  LocationBox = new QComboBox;
  grid->addWidget(LocationBox, 4, 1);
  EditLocationsButton = new QPushButton(QStringLiteral("Edit Locations..."));
  grid->addWidget(EditLocationsButton, 5, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
  grid->addWidget(buttons, 6, 0, 1, 2);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpContext(hcOpenFile); });
  connect(FileList, &QListView::clicked, this,
          [this](const QModelIndex& index) { FileNameEdit->setText(Files->fileName(index)); });
  connect(FileList, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    FileNameEdit->setText(Files->fileName(index));
    accept();
  });
  connect(DirectoryList, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
    ShowDirectory(Folders->filePath(index));
    LocationBox->setCurrentIndex(-1);
    Location.clear();
  });
  // Connected after the box was filled, so the first selection makes no call; the constructor
  // calls ApplyFilter itself further down.
  connect(FilterBox, &QComboBox::currentIndexChanged, this, [this] { ApplyFilter(); });
  // activated comes from the user's choice and not from setCurrentIndex, so PickLocation can set
  // the index without calling itself again.
  connect(LocationBox, &QComboBox::activated, this, [this](int index) { PickLocation(index); });
  connect(EditLocationsButton, &QPushButton::clicked, this, [this] {
    TFileSetup(Settings, this).exec();
    ReloadLocations();
  });
  ReloadLocations();
  ApplyFilter();
  resize(520, 380);
}

TMathFileDialog::~TMathFileDialog() = default;

// The rows follow the order of Settings.Locations, because PickLocation uses a row number as an
// index into that list. The selection is restored by name, since editing may have shifted the
// rows; a name that is no longer found leaves nothing selected.
void TMathFileDialog::ReloadLocations() {
  const QString kept = Location;
  LocationBox->clear();
  for (TObject* item : Settings.Locations)
    LocationBox->addItem(FromWindows1252(static_cast<const TLocListObj*>(item)->Name));
  LocationBox->setCurrentIndex(LocationBox->findText(kept));
}

void TMathFileDialog::ApplyFilter() {
  Files->setNameFilters(PatternsOf(FilterBox->currentText()));
}

void TMathFileDialog::ShowDirectory(const QString& folder) {
  // Folder is kept absolute and without dot parts: opening ".." in /a/b passes "/a/b/..", which
  // becomes "/a".
  Folder = QDir::cleanPath(QDir(folder).absolutePath());
  // setRootPath returns the model index of the folder, and the view needs that index as its root
  // to list the folder's contents.
  FileList->setRootIndex(Files->setRootPath(Folder));
  DirectoryList->setRootIndex(Folders->setRootPath(Folder));
  DirectoryLabel->setText(Location.isEmpty() ? Folder : QLatin1Char('(') + Location + QLatin1Char(')'));
}

// An index outside the list, such as -1, means no location: the folder stays and is shown again so
// that the label changes from the location's name to the path.
void TMathFileDialog::PickLocation(int index) {
  const TLocListObj* location =
      index >= 0 && index < Settings.Locations.GetCount() ? Settings.Locations.Location(index) : nullptr;
  if (!location) {
    Location.clear();
    LocationBox->setCurrentIndex(-1);
    ShowDirectory(Folder);
    return;
  }
  const QString directory = Native(location->Directory);
  if (directory.isEmpty() || !QFileInfo(directory).isDir()) {
    MessageDlg("This location doesn't exist", TMsgKind::Error, mbOK | TMsgButton::Help, hcFileLocations);
    // Ends in the branch for no location above, so the message appears once. The folder shown
    // before stays, and a location that was in force is dropped.
    PickLocation(-1);
    return;
  }
  // Set before ShowDirectory, which reads Location for the label.
  Location = FromWindows1252(location->Name);
  LocationBox->setCurrentIndex(index);
  ShowDirectory(directory);
}

void TMathFileDialog::Start(const TFileNameObj& name) {
  FileNameEdit->setText(Native(name.FilePart()));
  // A location name that isn't in the box gives -1, and the name is then treated like one without
  // a location.
  const int located = name.HasLocation() ? LocationBox->findText(FromWindows1252(name.Location)) : -1;
  if (located >= 0) {
    PickLocation(located);
    return;
  }
  Location.clear();
  LocationBox->setCurrentIndex(-1);
  const QString folder = Native(name.DirPart());
  const QFileInfo info(folder);
  ShowDirectory(info.isDir() && info.isReadable() ? folder : QDir::currentPath());
}

std::unique_ptr<TFileNameObj> TMathFileDialog::Chosen() const {
  // filePath joins a relative name to the folder, so "a.equ" in /docs gives "/docs/a.equ"; an
  // absolute name typed in the edit is taken as it stands.
  const QString path = QDir(Folder).filePath(FileNameEdit->text());
  return std::make_unique<TFileNameObj>(ToWindows1252(Location), QFile::encodeName(path).toStdString());
}

void TMathFileDialog::accept() {
  // The name is built just for the exception it may throw, and the result is dropped. After an
  // error the dialog stays open with the text still in the edit; after success Execute builds the
  // name again.
  try {
    (void)Chosen();
  } catch (const Exception& error) {
    MessageDlg(error.what(), TMsgKind::Error, mbOK);
    return;
  }
  QDialog::accept();
}

std::unique_ptr<TFileNameObj> TMathFileDialog::Execute(const TFileNameObj& name) {
  Start(name);
  if (exec() != QDialog::Accepted) return nullptr;
  return Chosen();
}

}  // namespace tavlin
