// `tavlin convert IN OUT [--force]`: reads the document IN as a window
// opens it (an RTF file, .rtf, is imported as a new document,
// interchange/rtf_import.h) and writes it by the extension of OUT:
//
//   .equ         the document as the program saves it, with its rule file
//                beside it when it has rules; a file written at the current
//                version is written again byte for byte
//   .pdf, .png   every page as the printer prints it; PNG pages one per
//                page, OUT's name numbered from 1 (out-1.png, out-2.png ...)
//   .rtf, .txt   the RTF and plain-text exports
//   .html, .htm  the HTML export: the page and one PNG per equation beside
//                it, named after IN (in-1.png ...); refused when any of
//                these files exists, unless --force
//   .csv         the engine information of the document
//   .emf, .svg   a picture of the first run of consecutive equations
//
// Everything but the document is laid out at screen resolution first, as a
// window lays it out. Every file is written through a temporary file that
// replaces it only when complete.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/command_session.h"
#include "document/doc_collection.h"
#include "document/document_printer.h"
#include "document/file_use_obj.h"
#include "engines/math_eng_list.h"
#include "interchange/equation_picture.h"
#include "interchange/export_files.h"
#include "interchange/rtf_import.h"
#include "math/file_rules.h"

namespace tavlin {

namespace {

constexpr std::string_view Extensions[] = {".equ",  ".pdf", ".png", ".rtf", ".txt",
                                           ".html", ".htm", ".csv", ".emf", ".svg"};

std::string LowerExt(const TFileNameObj& name) {
  std::string ext = name.ExtPart();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// Writes what the screen layout of document gives; returns the files
// written, or none for pages (whose line says how many). Raises on a
// failed write.
std::vector<std::string> WriteLaidOut(TDocCollection& document, TFileUseObj& record, const std::string& ext,
                                      const std::string& path, std::ostream& out) {
  TScreenLayout layout(document);
  TDC& surface = layout.Surface();
  const QString file = QString::fromStdString(path);
  if (ext == ".pdf" || ext == ".png") {
    const int pages = ext == ".pdf" ? PrintToPdf(document, file) : PrintToImages(document, file);
    out << "wrote " << pages << (pages == 1 ? " page" : " pages") << " to " << path << "\n";
    return {};
  }
  if (ext == ".rtf") {
    WriteRTFFile(path, document, surface);
    return {path};
  }
  if (ext == ".txt") {
    WriteTextFile(path, document, surface);
    return {path};
  }
  if (ext == ".html" || ext == ".htm") {
    const std::string& source = record.FileName->Path();
    return WriteHTMLFiles(path, std::filesystem::path(source).stem().string(), source, document, surface);
  }
  std::optional<TEquationPicture> picture = TEquationPicture::FirstRun(document);
  if (!picture) throw Exception(record.FileName->Path() + " holds no equation");
  if (ext == ".emf") {
    const std::vector<uint8_t> metafile = picture->Metafile(surface);
    WriteWholeFile(path, metafile.data(), metafile.size());
  } else {
    const QByteArray drawing = picture->Svg(surface);
    WriteWholeFile(path, drawing.constData(), static_cast<std::size_t>(drawing.size()));
  }
  return {path};
}

}  // namespace

int ConvertCommand(std::string_view input, std::string_view output, bool force, std::ostream& out, std::ostream& err) {
  std::unique_ptr<TFileNameObj> target;
  try {
    target = std::make_unique<TFileNameObj>("", output);
  } catch (const Exception& e) {
    err << "tavlin convert: " << e.what() << "\n";
    return 2;
  }
  const std::string ext = LowerExt(*target);
  if (std::find(std::begin(Extensions), std::end(Extensions), ext) == std::end(Extensions)) {
    err << "tavlin convert: unknown output type '" << ext << "' of " << output
        << " (expected .equ, .pdf, .png, .rtf, .txt, .html, .csv, .emf or .svg)\n";
    return 2;
  }

  TCommandSession session(err);
  std::unique_ptr<TDocCollection> document;
  TFileUseObj* record = nullptr;
  try {
    record = &session.Files.MakeCurrent(std::make_unique<TFileNameObj>("", input));
    const bool rtf = LowerExt(*record->FileName) == ".rtf";
    if (!(rtf ? ImportRTF(*record, document) : record->Open(document, false))) {
      err << input << ": " << std::strerror(ENOENT) << "\n";
      return 2;
    }
    record->Install(*document);
  } catch (const Exception& e) {
    err << input << ": " << e.what() << "\n";
    return 2;
  }

  const std::string path = target->Path();
  if ((ext == ".html" || ext == ".htm") && !force) {
    const std::vector<std::string> existing = ExistingFiles(HTMLExportFiles(path, record->FileName->Path(), *document));
    if (!existing.empty()) {
      err << "tavlin convert: " << existing.front() << " already exists (--force overwrites it)\n";
      return 2;
    }
  }
  std::vector<std::string> written;
  try {
    if (ext == ".equ") {
      record->ChangeName(std::move(target));
      record->SaveFiles(*document);
      written.push_back(record->FileName->Path());
      if (record->Rules->RuleCount() > 0) written.push_back(record->RuleFileName()->Path());
    } else if (ext == ".csv") {
      const TMathEngList none;
      WriteEngineInfoFile(path, record->Engines ? *record->Engines : none);
      written.push_back(path);
    } else {
      written = WriteLaidOut(*document, *record, ext, path, out);
    }
  } catch (const Exception& e) {
    err << "tavlin convert: " << e.what() << "\n";
    return 2;
  }
  for (const std::string& file : written) out << "wrote " << file << "\n";
  return session.Failed() ? 2 : 0;
}

}  // namespace tavlin
