#include "document/document_printer.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "display/paint_info.h"
#include "document/doc_collection.h"
#include "document/page_collection.h"
#include "document/page_preview.h"
#include "persist/errors.h"
#include "support/painter_context.h"
#include "support/save_device.h"
#include "support/scoped_value.h"
#include "text/control_obj.h"

namespace tavlin {

namespace {

// The preview layout that printing uses.
constexpr uint8_t PrintPreviewMode = 2;
constexpr int PdfDotsPerInch = 1200;

// A page's sheet in millimetres, upright: the orientation goes apart.
QPageLayout SheetOf(const TMarginCtrlObj& margins) {
  // Dividing by 10 turns tenths of a millimetre into millimetres. A page of 2970 by 2100 gives 297
  // by 210, so it is landscape: the size is passed as 210 by 297 and the orientation turns it. A
  // square page counts as portrait.
  const double w = margins.PageWidth() / 10.0, h = margins.PageHeight() / 10.0;
  const bool landscape = w > h;
  const QPageSize size(landscape ? QSizeF(h, w) : QSizeF(w, h), QPageSize::Millimeter);
  return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// Paints page on context: the paper's top at the top of the sheet, the
// sheet's rectangle as the clip, the page's band only.
void PaintPage(TPageCollection& page, TDeviceContext& context) {
  const TMarginCtrlObj& margins = PageMargins(page.Margins);
  TDC surface(nullptr);
  surface.BeginDraw(&context);
  // Declared after surface, so it is destroyed before it, also when PaintObjects throws.
  TDrawEnd drawEnd(surface);
  surface.SetOrigin(0, page.PageRect.Top);
  TPaintInfo info;
  info.Options = poPictureExport;
  info.PageWidth = margins.PageWidth();
  info.PageHeight = margins.PageHeight();
  // Converted after SetOrigin, so that the rectangle is taken from this page's top and not from
  // the document's.
  surface.LogicalRectToDoc({0, 0, info.PageWidth, info.PageHeight}, info.ClipRect);
  page.PaintObjects(surface, info);
}

// Calls print for each page in order; the page count.
int ForEachPage(TDocCollection& doc, const std::function<void(TPageCollection&, int)>& print) {
  // The document's preview mode comes back however printing ends.
  TScopedValue mode(doc.PreviewMode, PrintPreviewMode, [&doc](uint8_t m) { doc.SetPreviewMode(m); });
  const int count = doc.GetPreviewDoc().GetCount();
  for (int n = 1; n <= count; ++n) print(*doc.PageAt(n), n);
  return count;
}

// The file-system name of a path.
std::string NativeName(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace

int PrintPages(TDocCollection& doc, QPagedPaintDevice& device, int first, int last, const QString& name) {
  std::unique_ptr<TPainterContext> context;
  int painted = 0;
  const auto refused = [&name] { return Exception("Cannot write " + name.toStdString()); };
  ForEachPage(doc, [&](TPageCollection& page, int n) {
    if (n < first || n > last) return;
    device.setPageLayout(SheetOf(PageMargins(page.Margins)));
    if (!context) {
      context = std::make_unique<TPainterContext>(&device);
      if (!context->IsValid()) throw refused();
    } else if (!context->NewPage()) {
      throw refused();
    }
    PaintPage(page, *context);
    ++painted;
  });
  if (context && !context->End()) throw refused();
  return painted;
}

int PrintToPdf(TDocCollection& doc, const QString& path) {
  TSaveDevice file(NativeName(path));
  int count = 0;
  {
    QPdfWriter writer(&file.Device());
    writer.setCreator(QStringLiteral("Tavlin"));
    writer.setResolution(PdfDotsPerInch);
    count = PrintPages(doc, writer, 1, std::numeric_limits<int>::max(), path);
  }
  file.Finish(count > 0);
  file.Commit();
  return count;
}

QString PageImagePath(const QString& path, int page) {
  const qsizetype slash = path.lastIndexOf('/');
  qsizetype dot = path.lastIndexOf('.');
  if (dot <= slash + 1) dot = path.size();
  return path.left(dot) + '-' + QString::number(page) + path.mid(dot);
}

int PrintToImages(TDocCollection& doc, const QString& path, int dotsPerInch) {
  std::vector<std::unique_ptr<TSaveDevice>> files;
  const int count = ForEachPage(doc, [&](TPageCollection& page, int n) {
    const TMarginCtrlObj& margins = PageMargins(page.Margins);
    const auto pixels = [&](int32_t units) {
      return static_cast<int>(int64_t(units) * dotsPerInch / LogicalUnitsPerInch);
    };
    TImageContext context(QSize(pixels(margins.PageWidth()), pixels(margins.PageHeight())), dotsPerInch);
    PaintPage(page, context);
    const bool painted = context.End();
    // Encoded in memory first: Qt's PNG writer leaks its buffers when the
    // device fails in the middle of an image.
    QByteArray png;
    QBuffer buffer(&png);
    const bool encoded = buffer.open(QIODevice::WriteOnly) && context.Image().save(&buffer, "PNG");
    auto file = std::make_unique<TSaveDevice>(NativeName(PageImagePath(path, n)));
    file->Finish(painted && encoded && file->Device().write(png) == png.size());
    files.push_back(std::move(file));
  });
  for (const std::unique_ptr<TSaveDevice>& file : files) file->Commit();
  return count;
}

}  // namespace tavlin
