#include "app/command_session.h"

namespace tavlin {

TCommandSession::TCommandSession(std::ostream& err) {
  Previous = SetMessageHandler([this, &err](const TMessage& message) {
    if (message.Kind == TMsgKind::Error) HadError = true;
    err << message.Text << "\n";
    return DefaultButton(message);
  });
}

TCommandSession::~TCommandSession() {
  SetMessageHandler(std::move(Previous));
}

}  // namespace tavlin
