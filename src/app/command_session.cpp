/*
 * Redirects message boxes to an error stream and lends a document a screen surface, each for the
 * lifetime of one object.
 */
#include "app/command_session.h"

#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/document_printer.h"
#include "styles/style_list.h"

namespace tavlin {

TCommandSession::TCommandSession(std::ostream& err) {
  // The handler holds this and a reference to err, so err must outlive the session.
  Previous = SetMessageHandler([this, &err](const TMessage& message) {
    if (message.Kind == TMsgKind::Error) HadError = true;
    err << message.Text << "\n";
    return DefaultButton(message);
  });
}

TCommandSession::~TCommandSession() {
  SetMessageHandler(std::move(Previous));
}

TScreenLayout::TScreenLayout(TDocCollection& document) : Document(document), Context(QSize(16, 16), DefaultImageDpi) {
  Screen.BeginDraw(&Context);
  Document.Attach(Screen);
}

TScreenLayout::~TScreenLayout() {
  Screen.EndDraw();
  // Screen dies with this object while the document lives on.
  Document.Surface = nullptr;
}

}  // namespace tavlin
