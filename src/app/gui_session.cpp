#include "app/gui_session.h"

#include <QtGlobal>

namespace tavlin {

namespace {

QtMessageHandler QtDefaultHandler = nullptr;

// Without a runtime folder Qt warns on every start; the command-line tool
// has no use for one, so that warning stays quiet.
void QuietStartupWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths:"))) return;
  if (QtDefaultHandler) QtDefaultHandler(type, context, message);
}

}  // namespace

TGuiSession::TGuiSession() {
  if (QCoreApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static const bool quiet = (QtDefaultHandler = qInstallMessageHandler(QuietStartupWarnings), true);
  (void)quiet;
  static int argc = 1;
  static char name[] = "tavlin";
  static char* argv[] = {name, nullptr};
  App = std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace tavlin
