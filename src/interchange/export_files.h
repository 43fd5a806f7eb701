// The file steps of the export commands, shared by the document window and
// `tavlin convert`: each lays the collection out as its command does and
// writes every file through a temporary file beside it, which replaces the
// file only once it is complete. An export that fails raises with the
// file's name and leaves the old file as it was.
//
// An HTML export writes the page and one PNG image per equation beside it,
// named after the document and the equation's number ("paper-1.png",
// "paper-2.png", ...). Those names may already stand for other files, so
// the window asks before it overwrites any of them and the command line
// refuses unless forced: ExistingFiles(HTMLExportFiles(...)) tells which.
#pragma once

#include <string>
#include <vector>

#include "display/display_obj.h"

namespace tavlin {

class TDC;
class TDisplayCollection;
class TMathEngList;
class TMathObj;

// The whole RTF document (mode 1), every object laid out first.
void WriteRTFFile(const std::string& path, TDisplayCollection& collection, TDC& dc);
// The plain text, every object laid out first.
void WriteTextFile(const std::string& path, TDisplayCollection& collection, TDC& dc);

// The equation data of an HTML export of the document (its file name) to
// page: the images beside the page, named after the document.
THTMLEquData HTMLEquData(const std::string& page, const std::string& document);
// Every file an HTML export writes: the page first, then each image.
std::vector<std::string> HTMLExportFiles(const std::string& page, const std::string& document,
                                         const TDisplayCollection& collection);
// Writes the page and its images; returns the files written, as
// HTMLExportFiles names them.
std::vector<std::string> WriteHTMLFiles(const std::string& page, const std::string& title, const std::string& document,
                                        TDisplayCollection& collection, TDC& dc);

// Those of files that exist.
std::vector<std::string> ExistingFiles(const std::vector<std::string>& files);

// The metafile export of one equation: an enhanced metafile named path with
// the extension ".emf" and an SVG drawing with ".svg" beside it. Returns
// the two files.
std::vector<std::string> WriteEquationPictures(const std::string& path, TMathObj& equation, TDC& dc);

// The engine information: "EngName,Rules,Fact,Keystroke" and a line per
// engine.
void WriteEngineInfoFile(const std::string& path, const TMathEngList& engines);

// bytes as the whole content of path.
void WriteWholeFile(const std::string& path, const void* bytes, std::size_t size);

}  // namespace tavlin
