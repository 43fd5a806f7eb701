// The program's help: its own HTML pages, one per help context, shown in a
// window of their own beside the documents.
//
// Context N is the page ":/help/N.html"; a context without a page shows
// the contents with a line naming the context, so a Help button never
// leads nowhere. The window is made on the first request and closed by
// the request to quit.
#pragma once

#include <cstdint>

#include <QWidget>

#include "support/help_viewer.h"

class QTextBrowser;

namespace tavlin {

// The page of a context; empty when the program has none.
QString HelpPage(int32_t context);

class THelpWindow : public QWidget {
public:
  THelpWindow();

  void Show(const THelpRequest& request);
  QTextBrowser& Browser() const { return *Text; }

private:
  QTextBrowser* Text;
};

// Installs the help window as the help viewer while it lives.
class TDesktopHelp {
public:
  TDesktopHelp();
  ~TDesktopHelp();
  TDesktopHelp(const TDesktopHelp&) = delete;
  TDesktopHelp& operator=(const TDesktopHelp&) = delete;

  // None until help was asked for.
  THelpWindow* Window() const { return Viewer.get(); }

private:
  std::unique_ptr<THelpWindow> Viewer;
  THelpViewer Previous;
};

}  // namespace tavlin
