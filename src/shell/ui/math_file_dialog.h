// The program's open dialog (TMathFileDialog): a file name, the files and
// folders of the shown directory, a filter, and the file locations, so
// that a chosen file can carry a location name instead of a fixed folder.
//
// Picking a location shows its directory and puts the location in force;
// moving to another folder by hand takes it out of force again. A location
// whose directory is missing is refused with a message.
#pragma once

#include <memory>
#include <string>

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace tavlin {

class TFileNameObj;
class TINIData;

inline constexpr int32_t hcOpenFile = 300;

class TMathFileDialog : public QDialog {
public:
  TMathFileDialog(TINIData& settings, const std::string& title, QWidget* parent = nullptr);
  ~TMathFileDialog() override;

  // Shows the name: its file part in the edit, its location when it has
  // one, else its directory (the current one when that cannot be read).
  void Start(const TFileNameObj& name);
  // The chosen file: directory + edit text, with the location in force.
  std::unique_ptr<TFileNameObj> Chosen() const;
  // Start, then the modal dialog; none on Cancel.
  std::unique_ptr<TFileNameObj> Execute(const TFileNameObj& name);

  // A name the file system cannot take is refused with its message.
  void accept() override;

  void ShowDirectory(const QString& folder);
  // Index into the location box; -1 for none.
  void PickLocation(int index);

  const QString& Directory() const { return Folder; }
  const QString& LocationInForce() const { return Location; }

  QLineEdit* FileNameEdit;
  QListView* FileList;
  QListView* DirectoryList;
  QLabel* DirectoryLabel;
  QComboBox* FilterBox;
  QComboBox* LocationBox;
  QPushButton* EditLocationsButton;

private:
  void ReloadLocations();
  void ApplyFilter();

  TINIData& Settings;
  QFileSystemModel* Files;
  QFileSystemModel* Folders;
  QString Folder;
  QString Location;
};

}  // namespace tavlin
