/*
 * Holds one process-wide hook and forwards diagnostic text to it; with none set, the text is
 * dropped.
 */
#include "persist/errors.h"

namespace tavlin {

namespace {
TDiagnosticHook CurrentHook = nullptr;
}

void SetDiagnosticHook(TDiagnosticHook hook) {
  CurrentHook = hook;
}

void Diagnostic(const std::string& text) {
  if (CurrentHook) CurrentHook(text);
}

}  // namespace tavlin
