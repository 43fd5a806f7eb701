// The help pages and the window that shows them by context.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>

#include "shell/ui/help_window.h"
#include "shell/ui/widget_app.h"

namespace tavlin {
namespace {

// Checks the help pages held in the program's resources and the window that displays them. The
// first two tests read the pages directly, by context number and by walking the :/help folder. The
// last sends requests through ShowHelp and ShowHelpContext and follows what the window of its
// TDesktopHelp does.
class HelpWindowTest : public test::TWidgetTest {};

// The contexts that the frame, the document window and their dialogs and
// messages pass to help.
TEST_F(HelpWindowTest, EveryContextOfTheWindowsHasAPage) {
  for (int32_t context : {101, 260, 300, 400, 420, 500, 1300, 1510, 1520, 1530, 6400, 6410, 6420, 7110})
    EXPECT_FALSE(HelpPage(context).isEmpty()) << context;
  EXPECT_TRUE(HelpPage(9999).isEmpty());
}

TEST_F(HelpWindowTest, EveryLinkLeadsToAPage) {
  const QStringList pages = QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")});
  // Guards the loop below, which would pass without checking anything if the resource folder were
  // empty.
  ASSERT_GT(pages.size(), 10);
  // Captures the text between the quotes. It is appended to :/help/ as it stands, so a link has to
  // be a bare page name; one with an anchor or a web address would fail.
  const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
  for (const QString& page : pages) {
    QFile file(QStringLiteral(":/help/") + page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<title>"))) << page.toStdString();
    for (const QRegularExpressionMatch& match : link.globalMatch(text))
      EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/") + match.captured(1)))
          << page.toStdString() << " links to " << match.captured(1).toStdString();
  }
}

TEST_F(HelpWindowTest, TheWindowOpensAtTheContextAndClosesOnQuit) {
  TDesktopHelp help;
  EXPECT_FALSE(help.Window()) << "nothing is made before help is asked for";
  // Quit must not create a window just to close it.
  ShowHelp({THelpCommand::Quit, 0, {}});
  EXPECT_FALSE(help.Window());
  ShowHelpContext(101);
  ASSERT_TRUE(help.Window());
  EXPECT_TRUE(help.Window()->isVisible());
  // Taken once and read after each later request, so the window has to load its pages into this
  // same document.
  QTextDocument& page = *help.Window()->Browser().document();
  EXPECT_EQ(page.metaInformation(QTextDocument::DocumentTitle), "Menus and shortcuts");
  EXPECT_TRUE(page.toPlainText().contains("Ctrl+Shift+J")) << "the page says which key Insert Jump has";
  ShowHelpContext(9999);
  EXPECT_EQ(page.metaInformation(QTextDocument::DocumentTitle), "Tavlin help");
  EXPECT_TRUE(page.toPlainText().contains("no topic for help context 9999"));
  ShowHelp({THelpCommand::KeywordSearch, 0, {}});
  EXPECT_EQ(page.metaInformation(QTextDocument::DocumentTitle), "Help topics");
  ShowHelp({THelpCommand::Quit, 0, {}});
  // Quit hides the window but keeps the object, which is why it can still be asked here.
  EXPECT_FALSE(help.Window()->isVisible());
}

}  // namespace
}  // namespace tavlin
