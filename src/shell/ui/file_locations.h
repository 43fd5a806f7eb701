// The File locations dialog (TFileSetup) and the dialog that edits one
// location (TFLocEditDlg).
//
// The list dialog shows the settings' locations in a grid and changes them
// in place; every change is written to the settings at once. The edit
// dialog cannot be accepted without a name.
#pragma once

#include <QDialog>

class QFileSystemModel;
class QLineEdit;
class QTableWidget;
class QTreeView;

namespace tavlin {

class TINIData;
class TLocListObj;

inline constexpr int32_t hcDeleteLocation = 1530;

class TFLocEditDlg : public QDialog {
public:
  // Starts with the location's name and, when it exists, its directory,
  // else the home folder.
  TFLocEditDlg(const TLocListObj& location, QWidget* parent = nullptr);

  // On OK: the location takes the name and the chosen directory.
  void Apply(TLocListObj& location) const;
  void accept() override;

  QLineEdit* NameEdit;
  QTreeView* DirectoryList;

  // The chosen directory, without a trailing separator.
  QString Directory() const;
  void ChooseDirectory(const QString& folder);

private:
  QFileSystemModel* Folders;
};

class TFileSetup : public QDialog {
public:
  explicit TFileSetup(TINIData& settings, QWidget* parent = nullptr);

  // Edits a new empty location and appends it when accepted.
  void AddLocation();
  // Asks, then deletes the selected location.
  void DeleteLocation();
  // Edits the selected location in place.
  void EditLocation();

  QTableWidget* Grid;

private:
  void Reload(int selected);
  bool Edit(TLocListObj& location);

  TINIData& Settings;
};

}  // namespace tavlin
