// The OK, Cancel and Help row that the program's own dialogs share.
#pragma once

#include <cstdint>

class QDialog;
class QDialogButtonBox;

namespace tavlin {

// OK accepts dialog, Cancel rejects it, Help shows the help at helpContext.
QDialogButtonBox* OkCancelHelp(QDialog& dialog, int32_t helpContext);

}  // namespace tavlin
