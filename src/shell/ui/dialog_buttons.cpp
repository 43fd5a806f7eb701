/*
 * Makes a button box and wires its signals to the given dialog. The box has no parent on return,
 * so the caller must put it into the dialog's layout to give it an owner.
 */
#include "shell/ui/dialog_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>

#include "support/help_viewer.h"

namespace tavlin {

QDialogButtonBox* OkCancelHelp(QDialog& dialog, int32_t helpContext) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(buttons, &QDialogButtonBox::helpRequested, &dialog, [helpContext] { ShowHelpContext(helpContext); });
  return buttons;
}

}  // namespace tavlin
