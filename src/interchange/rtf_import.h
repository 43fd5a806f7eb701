// Importing an RTF file: the RTF reader fills a new document of a file
// record, as opening a document file would.
//
// The document starts from the record's defaults, the defaults of new
// files: the styles that the text uses join that style sheet, and the
// document's page setup takes the margins that the text gives before its
// first section. The record's style sheet becomes the current one, as a
// document's does when its file is read. A file that is not RTF, or whose
// RTF is damaged (the reader's error, or a text that ends inside a group),
// is refused and the record stays as it was.
#pragma once

#include <memory>

namespace tavlin {

class TDocCollection;
class TFileUseObj;

// Reads the file that record names; false when there is none (Missing is
// then set). Raises ERTFError ("File is not an RTF file", "RTF error: "
// and the reader's message) for a file it refuses, and the file stream's
// error for one it cannot read.
bool ImportRTF(TFileUseObj& record, std::unique_ptr<TDocCollection>& document);

}  // namespace tavlin
