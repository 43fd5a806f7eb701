// Printer setup: the platform's page setup dialog on a real printer, and
// where the platform has none (printing goes to PDF, which its dialog
// refuses) a dialog of the program's own for the paper size and the
// orientation.
#pragma once

#include <cstdint>

class QPrinter;
class QWidget;

namespace tavlin {

inline constexpr int32_t hcPrint = 500;

// True when the user confirmed; printer then holds the choice.
bool EditPrinterSetup(QPrinter& printer, QWidget* parent);

}  // namespace tavlin
