// `tavlin convert IN OUT`: reads the document IN as a window opens it (an
// RTF file, .rtf, is imported as a new document, interchange/rtf_import.h)
// and writes it by the extension of OUT. A document (.equ) is saved as the
// program saves it, with its rule file beside it when it has rules; a file
// written at the current version is written again byte for byte. A PDF
// holds every page as the printer prints it; PNG pages are written one per
// page, OUT's name numbered from 1 (out-1.png, out-2.png ...), laid out at
// screen resolution.
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/command_session.h"
#include "document/doc_collection.h"
#include "document/document_printer.h"
#include "document/file_use_obj.h"
#include "interchange/rtf_import.h"
#include "math/file_rules.h"
#include "support/dc.h"
#include "support/painter_context.h"

namespace tavlin {

namespace {

// The exports that convert will write once they are wired to their
// writers.
constexpr std::array<std::string_view, 4> PendingExports{".rtf", ".txt", ".html", ".svg"};

// Lays the document out on a screen-like surface and prints it.
int PrintDocument(TDocCollection& document, const std::string& ext, const std::string& output) {
  TImageContext measure(QSize(8, 8), DefaultImageDpi);
  TDC surface(nullptr);
  surface.BeginDraw(&measure);
  struct TEnd {
    TDC& Surface;
    ~TEnd() { Surface.EndDraw(); }
  } end{surface};
  document.Attach(surface);
  const QString path = QString::fromStdString(output);
  return ext == ".pdf" ? PrintToPdf(document, path) : PrintToImages(document, path);
}

std::string LowerExt(const TFileNameObj& name) {
  std::string ext = name.ExtPart();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace

int ConvertCommand(std::string_view input, std::string_view output, std::ostream& out, std::ostream& err) {
  std::unique_ptr<TFileNameObj> target;
  try {
    target = std::make_unique<TFileNameObj>("", output);
  } catch (const Exception& e) {
    err << "tavlin convert: " << e.what() << "\n";
    return 2;
  }
  const std::string ext = LowerExt(*target);
  if (std::find(PendingExports.begin(), PendingExports.end(), ext) != PendingExports.end()) {
    err << "tavlin convert: writing " << ext << " files is not available yet\n";
    return 2;
  }
  if (ext != ".equ" && ext != ".pdf" && ext != ".png") {
    err << "tavlin convert: unknown output type '" << ext << "' of " << output << " (expected .equ, .pdf or .png)\n";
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
  if (ext != ".equ") {
    try {
      const int pages = PrintDocument(*document, ext, std::string(output));
      out << "wrote " << pages << (pages == 1 ? " page" : " pages") << " to " << output << "\n";
    } catch (const Exception& e) {
      err << "tavlin convert: " << e.what() << "\n";
      return 2;
    }
    return session.Failed() ? 2 : 0;
  }
  try {
    record->ChangeName(std::move(target));
    record->SaveFiles(*document);
  } catch (const Exception& e) {
    err << "tavlin convert: " << e.what() << "\n";
    return 2;
  }
  out << "wrote " << record->FileName->Path() << "\n";
  if (record->Rules->RuleCount() > 0) out << "wrote " << record->RuleFileName()->Path() << "\n";
  return session.Failed() ? 2 : 0;
}

}  // namespace tavlin
