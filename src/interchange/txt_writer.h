// The plain-text writer: the text of a display collection, each object's
// plain-text form in order (a paragraph its characters and a line end;
// equations and controls have none).
//
// What holds: the objects are laid out before (the export does it); the
// writer does all its work in its constructor and makes the target final
// only once everything was written.
#pragma once

#include <memory>

namespace tavlin {

class TByteStream;
class TDisplayCollection;
class TExportStream;

class TTXTWriter {
public:
  TTXTWriter(std::unique_ptr<TByteStream> target, TDisplayCollection& collection);
  ~TTXTWriter();
  TTXTWriter(const TTXTWriter&) = delete;
  TTXTWriter& operator=(const TTXTWriter&) = delete;

  std::unique_ptr<TExportStream> Out;
};

}  // namespace tavlin
