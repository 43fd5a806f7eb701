// A frame window of the test's own: a fresh folder for its settings (the
// startup dialog off, so that showing the frame opens nothing), the run's
// classes, and readers of its menus. A suite that gives the frame document
// windows installs them with SetDocuments.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <QAction>
#include <QMenu>
#include <QStringList>

#include "shell/ini_data.h"
#include "shell/shell_run.h"
#include "shell/ui/app_window.h"
#include "shell/ui/widget_app.h"

namespace tavlin::test {

class TFrameTest : public TWidgetTest {
protected:
  explicit TFrameTest(const std::string& prefix)
      : Folder(FreshFolder(prefix)),
        Settings((Folder / "TAVLIN32.INI").string()),
        Frame(std::make_unique<TAppWindow>(Settings)) {
    Settings.ShowStartupDialog = false;
    Frame->resize(900, 600);
  }
  ~TFrameTest() override {
    Frame.reset();
    std::filesystem::remove_all(Folder);
  }

  QAction* Item(const char* name) const {
    QAction* item = Frame->findChild<QAction*>(QLatin1String(name));
    EXPECT_TRUE(item) << name;
    return item;
  }
  const QMenu& Menu(const char* name) const {
    auto* menu = Frame->findChild<QMenu*>(QLatin1String(name));
    EXPECT_TRUE(menu) << name;
    return *menu;
  }
  // The captions of a menu's entries in order, separators as "-", hidden
  // entries in brackets.
  static QStringList Captions(const QMenu& menu) {
    QStringList captions;
    for (QAction* item : menu.actions()) {
      QString caption = item->isSeparator() ? QStringLiteral("-") : item->text();
      captions << (item->isVisible() ? caption : QLatin1Char('[') + caption + QLatin1Char(']'));
    }
    return captions;
  }

  TShellRun Run;
  std::filesystem::path Folder;
  TINIData Settings;
  std::unique_ptr<TAppWindow> Frame;
};

}  // namespace tavlin::test
