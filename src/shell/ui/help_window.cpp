/*
 * Turns help requests into pages of one window. TDesktopHelp puts a lambda in as the help viewer,
 * which makes the THelpWindow when first needed and hands it each later request. Show then picks
 * the page by command, asking HelpPage about a numbered context, and brings the window to the
 * front.
 */
#include "shell/ui/help_window.h"

#include <memory>

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tavlin {

namespace {

constexpr const char* ContentsPage = "qrc:/help/contents.html";
constexpr const char* KeywordsPage = "qrc:/help/keywords.html";
constexpr const char* HelpOnHelpPage = "qrc:/help/helponhelp.html";

}  // namespace

QString HelpPage(int32_t context) {
  const QString page = QStringLiteral(":/help/%1.html").arg(context);
  // The two spellings differ by reader: QFile looks for ":/help/7.html", while the browser takes
  // the URL "qrc:/help/7.html".
  return QFile::exists(page) ? QLatin1String("qrc") + page : QString();
}

THelpWindow::THelpWindow() {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Tavlin help"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  Text = new QTextBrowser;
  Text->setOpenLinks(true);
  column->addWidget(Text);
  resize(560, 480);
}

void THelpWindow::Show(const THelpRequest& request) {
  switch (request.Command) {
    case THelpCommand::Quit: close(); return;
    case THelpCommand::Contents: Text->setSource(QUrl(QLatin1String(ContentsPage))); break;
    case THelpCommand::KeywordSearch: Text->setSource(QUrl(QLatin1String(KeywordsPage))); break;
    case THelpCommand::HelpOnHelp: Text->setSource(QUrl(QLatin1String(HelpOnHelpPage))); break;
    case THelpCommand::Context: {
      const QString page = HelpPage(request.Context);
      if (!page.isEmpty()) {
        Text->setSource(QUrl(page));
      } else {
        Text->setSource(QUrl(QLatin1String(ContentsPage)));
        Text->append(QStringLiteral("<p><i>There is no topic for help context %1.</i></p>").arg(request.Context));
      }
      break;
    }
  }
  show();
  raise();
  activateWindow();
}

TDesktopHelp::TDesktopHelp() {
  Previous = SetHelpViewer([this](const THelpRequest& request) {
    // Without this a request to quit would build a window merely to close it.
    if (request.Command == THelpCommand::Quit && !Viewer) return;
    if (!Viewer) Viewer = std::make_unique<THelpWindow>();
    Viewer->Show(request);
  });
}

TDesktopHelp::~TDesktopHelp() {
  // Runs before the members are destroyed, so the lambda that captured this is out of use by the
  // time Viewer goes.
  SetHelpViewer(std::move(Previous));
}

}  // namespace tavlin
