// The golden document: one small document that holds an object of every
// class the program stores, made through the model and saved by the
// program, so that its stored bytes and its exports pin every record.
//
// WriteGoldenDocument writes, into folder, "used.equ" (a document that the
// golden one uses) and then "golden.equ" with its rule file "golden.rul".
// It makes a run of its own that ends before it returns, so the files are
// read back as any other file is.
#pragma once

#include <string>

namespace tavlin::test {

void WriteGoldenDocument(const std::string& folder);

}  // namespace tavlin::test
