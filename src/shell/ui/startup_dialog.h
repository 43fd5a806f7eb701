// The startup dialog (TStartupDlg): open a recent file, an existing file,
// the tutorials, or a new file.
//
// On OK the callback gets the choice (and for a recent file its name; with
// no recent files that choice runs nothing). Whatever the result, the
// "Don't show this dialog at startup" box decides ShowStartupDialog, and a
// change of it is written to the settings.
#pragma once

#include <functional>
#include <string>

#include <QDialog>

class QCheckBox;
class QListWidget;
class QRadioButton;

namespace tavlin {

class TINIData;

inline constexpr int32_t hcStartup = 1300;

// The kinds that OpenFromStartup takes.
enum class TStartupChoice { Recent = 0, Existing = 1, Tutorials = 2, New = 3 };

class TStartupDlg : public QDialog {
public:
  using TCallback = std::function<void(TStartupChoice choice, const std::string& name)>;

  TStartupDlg(TINIData& settings, TCallback callback, QWidget* parent = nullptr);

  void done(int result) override;

  QRadioButton* RecentButton;
  QRadioButton* ExistingButton;
  QRadioButton* TutorialsButton;
  QRadioButton* NewButton;
  QListWidget* RecentList;
  QCheckBox* DontShowBox;

private:
  TINIData& Settings;
  TCallback Callback;
};

}  // namespace tavlin
