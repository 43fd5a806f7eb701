// The exception classes of the whole program.
//
// Every error the program raises derives from `Exception`, which carries a
// fixed message and the help-context number that the window showing it hands
// to its message box (0: no help button). Lower layers raise these; the shell
// catches and shows them. `EListError` is the collections' index error,
// `ObjStrError` the error of a damaged or unreadable file.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tavlin {

class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& message, int32_t helpContext = 0)
      : std::runtime_error(message), HelpContext(helpContext) {}

  int32_t HelpContext;
};

// An index or capacity error of a collection; the collection is unchanged.
class EListError : public Exception {
public:
  using Exception::Exception;
};

// A file-format error: a file that cannot be read as what it claims to be.
class ObjStrError : public Exception {
public:
  using Exception::Exception;
};

// Internal consistency problems that are repaired or ignored are reported
// here. The hook shows nothing to the user; tests and debug builds install
// one to see what was reported.
using TDiagnosticHook = void (*)(const std::string& text);
void SetDiagnosticHook(TDiagnosticHook hook);
void Diagnostic(const std::string& text);

}  // namespace tavlin
