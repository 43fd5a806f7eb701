// A generated document as a flat OpenDocument text (.fodt) for LibreOffice:
// the same paragraphs in the same order, each equation as a formula object
// in MathML drawn as the program draws it (the name of each operation, its
// operands in parentheses, separated by commas), on Letter pages with
// one-inch margins in 12-point Times New Roman.
//
// What always holds: the file is written through a temporary file beside
// it and renamed, so a failed write leaves no half-written file.
#pragma once

#include <string>
#include <vector>

#include "document_generator.h"

namespace tavlin {

// False when the file could not be written.
bool WriteFlatOdt(const std::vector<TGeneratedItem>& items, const std::string& path);

}  // namespace tavlin
