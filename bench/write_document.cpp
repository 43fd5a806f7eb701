// write_document N OUT: writes the generated document of N objects as
// OUT.equ (with the program's own save, laid out as `tavlin convert` lays
// it out) and, beside it, OUT.fodt: the equivalent flat OpenDocument text
// with each equation as a formula object (flat_odt.h). Whole processes
// can then be timed against each other:
//
//     tavlin convert OUT.equ OUT.pdf
//     soffice --headless --convert-to pdf OUT.fodt
//
// The .equ file is saved as the program saves, through a temporary file.
#include <cstdlib>
#include <iostream>
#include <string>

#include <QGuiApplication>

#include "document/defaults.h"
#include "document/doc_collection.h"
#include "document/document_printer.h"
#include "document/document_run.h"
#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "document_generator.h"
#include "flat_odt.h"
#include "persist/errors.h"
#include "persist/file_name.h"
#include "styles/style_list.h"
#include "support/dc.h"
#include "support/painter_context.h"

namespace tavlin {
namespace {

int WriteDocument(int count, const std::string& base) {
  TDocumentRun run;
  TFileManagerObj manager;
  TFileUseObj& record = manager.CreateRecord(std::make_unique<TFileNameObj>("", base + ".equ"));
  std::unique_ptr<TDocCollection> document = record.NewDocument();
  GenerateDocument(*document, *record.Defaults->Styles, count);
  record.Install(*document);
  {
    TImageContext measure(QSize(8, 8), DefaultImageDpi);
    TDC surface(nullptr);
    surface.BeginDraw(&measure);
    TDrawEnd end(surface);
    document->Attach(surface);
  }
  record.SaveFiles(*document);
  document.reset();
  if (!WriteFlatOdt(GenerateItems(count), base + ".fodt")) {
    std::cerr << "write_document: cannot write " << base << ".fodt\n";
    return 2;
  }
  return 0;
}

}  // namespace
}  // namespace tavlin

int main(int argc, char** argv) {
  char* end = nullptr;
  const long count = argc == 3 ? std::strtol(argv[1], &end, 10) : 0;
  if (argc != 3 || *end != '\0' || count < 1 || count > 1000000) {
    std::cerr << "usage: write_document N OUT  (writes OUT.equ and OUT.fodt with N objects, 1 to 1000000)\n";
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int appArgc = 1;
  char name[] = "write_document";
  char* appArgv[] = {name, nullptr};
  QGuiApplication app(appArgc, appArgv);
  try {
    return tavlin::WriteDocument(static_cast<int>(count), argv[2]);
  } catch (const tavlin::Exception& e) {
    std::cerr << "write_document: " << e.what() << "\n";
    return 2;
  }
}
