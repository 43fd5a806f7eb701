/*
 * Sets up the desktop program as locals of one function and runs Qt's event loop; the QApplication
 * comes first because widgets need it, and reverse destruction takes the frame down before the
 * settings it was given.
 */
#include "app/application.h"

#include <QApplication>

#include "shell/ini_data.h"
#include "shell/shell_run.h"
#include "shell/ui/app_window.h"
#include "shell/ui/document_windows.h"
#include "shell/ui/file_dialogs.h"
#include "shell/ui/help_window.h"
#include "shell/ui/message_boxes.h"

namespace tavlin {

int RunApplication(int argc, char** argv, const std::vector<std::string>& files) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tavlin"));
  QApplication::setApplicationDisplayName(QString::fromLatin1(ApplicationTitle));
  TDesktopMessages messages;
  TDesktopHelp help;
  TDesktopFileDialogs dialogs;
  TShellRun run;
  TINIData settings;
  TAppWindow frame(settings);
  frame.SetDocuments(std::make_unique<TDocumentWindows>(frame));
  frame.resize(900, 640);
  // Cleared before show(), since showing the window can already activate it.
  if (!files.empty()) frame.FirstActivation = false;
  frame.show();
  frame.OpenFiles(files);
  return QApplication::exec();
}

}  // namespace tavlin
