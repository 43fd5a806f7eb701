// The Rich Text Format writer: a whole RTF document from a display
// collection, for word processors (the export) and the clipboard.
//
// The output is "{", the header "\rtf1\ansi\ansicpg1252", the font table
// with "\deff" and the style sheet of the defaults' sheet, the body that
// the collection and its objects write (page setup keywords, empty lines
// as "\par", paragraphs, equations as shapes with an enhanced metafile,
// breaks, sections), then "}" and one zero byte. No colour table.
//
// What holds: the writer does all its work in its constructor and makes
// the target final (a file replaces its old content) only once everything
// was written. A writer that fails on the way raises and leaves the target
// as it was: a file stream then drops what it had taken.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tavlin {

class TByteStream;
class TDC;
class TDefaults;
class TDisplayCollection;
class TExportStream;

class TRTFWriter {
public:
  // mode goes to every object's RTF (the export and the clipboard pass 1).
  // dc measures the equations and learns the font families; the writer
  // draws inside a bracket of its own on it.
  TRTFWriter(std::unique_ptr<TByteStream> target, int32_t mode, TDefaults& defaults, TDisplayCollection& collection,
             TDC& dc);
  ~TRTFWriter();
  TRTFWriter(const TRTFWriter&) = delete;
  TRTFWriter& operator=(const TRTFWriter&) = delete;

  TDC& DC;
  TDisplayCollection& Collection;
  TDefaults& Defaults;
  // Owned by Out; a memory stream's bytes can be read while the writer
  // lives.
  TByteStream* Target;
  std::unique_ptr<TExportStream> Out;
};

// What a TRTFWriter writes into memory: the whole document, zero byte
// included.
std::string RTFDocument(int32_t mode, TDefaults& defaults, TDisplayCollection& collection, TDC& dc);

}  // namespace tavlin
