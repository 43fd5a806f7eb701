/*
 * Keeps one process-wide dialog handler that SetFileDialogHandler swaps and RunFileDialog calls,
 * and turns classic filter strings into Qt name filters.
 */
#include "support/file_dialog.h"

#include <utility>

#include "support/text_codec.h"

namespace tavlin {

namespace {

TFileDialogHandler& InstalledHandler() {
  static TFileDialogHandler handler;
  return handler;
}

}  // namespace

TFileDialogHandler SetFileDialogHandler(TFileDialogHandler handler) {
  return std::exchange(InstalledHandler(), std::move(handler));
}

std::optional<std::string> RunFileDialog(const TFileDialogRequest& request) {
  // Calls a copy, so a handler that installs another one while it runs does not destroy itself.
  const TFileDialogHandler handler = InstalledHandler();
  if (!handler) return std::nullopt;
  return handler(request);
}

QStringList QtNameFilters(std::string_view filter) {
  const QStringList parts = FromWindows1252(filter).split(u'|');
  QStringList filters;
  // Needs a whole pair: "A|*.a|B" splits into three parts, and i = 2 stops the loop.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
    const QString shown = u'(' + patterns + u')';
    filters.append(description.endsWith(shown) ? description : description + u' ' + shown);
  }
  return filters;
}

}  // namespace tavlin
