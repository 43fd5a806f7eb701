// What every command that reads files sets up: the Qt application that
// fonts and paint devices need, the run's global objects, the file manager,
// and message boxes turned into lines on the error stream; and the screen
// layout that commands give a document before they look at its lines,
// pages or pictures.
//
// A box answers its default button; an error box fails the command. The
// session puts back the message handler it replaced when it ends.
#pragma once

#include <ostream>

#include "app/gui_session.h"
#include "document/document_run.h"
#include "document/file_manager.h"
#include "support/dc.h"
#include "support/message_box.h"
#include "support/painter_context.h"

namespace tavlin {

class TDocCollection;

class TCommandSession {
public:
  explicit TCommandSession(std::ostream& err);
  ~TCommandSession();
  TCommandSession(const TCommandSession&) = delete;
  TCommandSession& operator=(const TCommandSession&) = delete;

  // An error box was shown.
  bool Failed() const { return HadError; }

  TGuiSession Gui;
  TDocumentRun Run;
  TFileManagerObj Files;

private:
  bool HadError = false;
  TMessageHandler Previous;
};

// The document attached and laid out as the window lays it out, on a
// surface that measures with the screen fonts; the surface stays measuring
// while this lives and the document is detached when it ends.
class TScreenLayout {
public:
  explicit TScreenLayout(TDocCollection& document);
  ~TScreenLayout();
  TScreenLayout(const TScreenLayout&) = delete;
  TScreenLayout& operator=(const TScreenLayout&) = delete;

  TDC& Surface() { return Screen; }

private:
  TDocCollection& Document;
  TImageContext Context;
  TDC Screen{nullptr};
};

}  // namespace tavlin
