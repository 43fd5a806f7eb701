// What every command that reads files sets up: the Qt application that
// fonts and paint devices need, the run's global objects, the file manager,
// and message boxes turned into lines on the error stream.
//
// A box answers its default button; an error box fails the command. The
// session puts back the message handler it replaced when it ends.
#pragma once

#include <ostream>

#include "app/gui_session.h"
#include "document/document_run.h"
#include "document/file_manager.h"
#include "support/message_box.h"

namespace tavlin {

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

}  // namespace tavlin
