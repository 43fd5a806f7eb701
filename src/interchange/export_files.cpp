/*
 * Writes the exports of a collection, of one equation or of the engine list to disk. The RTF, text
 * and HTML writers take a file stream opened here and are not called again after construction. RTF
 * and text lay the collection out first in a drawing bracket of their own, HTML leaves the bracket
 * to its writer, and the equation pictures share one bracket. File names are derived apart from
 * the writing, so a caller can ask which files exist before any is created.
 */
#include "interchange/export_files.h"

#include <filesystem>
#include <memory>

#include "document/display_collection.h"
#include "engines/math_eng_list.h"
#include "interchange/equation_picture.h"
#include "interchange/html_writer.h"
#include "interchange/rtf_writer.h"
#include "interchange/txt_writer.h"
#include "math/math_obj.h"
#include "persist/byte_stream.h"
#include "persist/object_stream.h"

namespace tavlin {

namespace {

namespace fs = std::filesystem;

std::unique_ptr<TByteStream> NewFile(const std::string& path) {
  return std::make_unique<TFileStream>(path, TFileStream::TMode::Create);
}

// Measures every object on the surface, as the exports do before writing.
void LayOutAll(TDisplayCollection& collection, TDC& dc) {
  // The guard is made only after BeginDraw has succeeded; it ends the bracket when this function
  // returns or a Layout raises, so the caller's writer starts outside it.
  dc.BeginDraw();
  TDrawEnd end(dc);
  for (TObject* item : collection) static_cast<TDisplayObj*>(item)->Layout(dc);
}

std::string WithExtension(const std::string& path, const char* ext) {
  // Only the last extension is replaced: "a/eq.v2" becomes "a/eq.emf", while "a/eq" simply gains
  // ".emf".
  return fs::path(path).replace_extension(ext).string();
}

}  // namespace

void WriteRTFFile(const std::string& path, TDisplayCollection& collection, TDC& dc) {
  LayOutAll(collection, dc);
  TRTFWriter writer(NewFile(path), 1, collection.GetDefaults(), collection, dc);
}

void WriteTextFile(const std::string& path, TDisplayCollection& collection, TDC& dc) {
  LayOutAll(collection, dc);
  TTXTWriter writer(NewFile(path), collection);
}

THTMLEquData HTMLEquData(const std::string& page, const std::string& document) {
  THTMLEquData data;
  // The page gives the folder and the document the name: page "out/index.html" with document
  // "docs/paper.v2.x" gives "out/paper.v2.png". The ".png" is appended because stem has already
  // dropped the last extension.
  data.ImageFile = (fs::path(page).parent_path() / fs::path(document).stem()).string() + ".png";
  return data;
}

std::vector<std::string> HTMLExportFiles(const std::string& page, const std::string& document,
                                         const TDisplayCollection& collection) {
  const THTMLEquData data = HTMLEquData(page, document);
  std::vector<std::string> files{page};
  int32_t equations = 0;
  // Only equations advance the number, which starts at 1: paragraph, equation, paragraph, equation
  // gives images 1 and 2.
  for (TObject* item : collection)
    if (dynamic_cast<TMathObj*>(item)) files.push_back(EquationImageFile(data.ImageFile, ++equations));
  return files;
}

std::vector<std::string> WriteHTMLFiles(const std::string& page, const std::string& title, const std::string& document,
                                        TDisplayCollection& collection, TDC& dc) {
  THTMLWriter writer(NewFile(page), HTMLEquData(page, document), title, collection, dc);
  return HTMLExportFiles(page, document, collection);
}

std::vector<std::string> ExistingFiles(const std::vector<std::string>& files) {
  std::vector<std::string> existing;
  std::error_code ignored;
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // existing.
  for (const std::string& file : files)
    if (fs::exists(fs::symlink_status(file, ignored))) existing.push_back(file);
  return existing;
}

std::vector<std::string> WriteEquationPictures(const std::string& path, TMathObj& equation, TDC& dc) {
  // Both pictures must be made on a measuring surface, so the bracket stays open until the second
  // one is drawn.
  dc.BeginDraw();
  TDrawEnd end(dc);
  TEquationPicture picture(equation);
  const std::string emf = WithExtension(path, ".emf"), svg = WithExtension(path, ".svg");
  const std::vector<uint8_t> metafile = equation.MakeMetafile(dc);
  WriteWholeFile(emf, metafile.data(), metafile.size());
  const QByteArray drawing = picture.Svg(dc);
  WriteWholeFile(svg, drawing.constData(), static_cast<std::size_t>(drawing.size()));
  return {emf, svg};
}

void WriteEngineInfoFile(const std::string& path, const TMathEngList& engines) {
  TExportStream out(NewFile(path));
  engines.ExportInfo(out);
  // Close comes last, so an ExportInfo that raises never reaches it.
  out.Close();
}

void WriteWholeFile(const std::string& path, const void* bytes, std::size_t size) {
  TFileStream file(path, TFileStream::TMode::Create);
  file.Write(bytes, size);
  file.Finish();
}

}  // namespace tavlin
