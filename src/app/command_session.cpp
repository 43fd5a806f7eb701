#include "app/command_session.h"

#include "document/defaults.h"
#include "styles/style_list.h"

namespace tavlin {

TCommandSession::TCommandSession(std::ostream& err) {
  // Text that is built before any file is read takes the new files' sheet.
  SetCurrentStyleSheet(Files.NewDefaults->Styles.get());
  Previous = SetMessageHandler([this, &err](const TMessage& message) {
    if (message.Kind == TMsgKind::Error) HadError = true;
    err << message.Text << "\n";
    return DefaultButton(message);
  });
}

TCommandSession::~TCommandSession() {
  SetMessageHandler(std::move(Previous));
  SetCurrentStyleSheet(nullptr);
}

}  // namespace tavlin
