// Real readers for the tests of exports: LibreOffice headless turns a
// document into PDF, pdftoppm turns a PDF page into an image. Each
// conversion gets its own LibreOffice profile folder.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tavlin::test {

inline bool RunTool(const QString& program, const QStringList& arguments, int timeoutMs,
                    QByteArray* output = nullptr) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
    return false;
  }
  if (output) *output = process.readAll();
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

inline QImage RenderPdfPage(const QString& pdf, int page, const QString& folder) {
  const QString stem = folder + "/page";
  if (!RunTool("pdftoppm", {"-r", "96", "-f", QString::number(page), "-l", QString::number(page), "-singlefile",
                            "-png", pdf, stem},
               60000))
    return {};
  return QImage(stem + ".png");
}

inline bool HaveOfficeTools() {
  return !QStandardPaths::findExecutable("soffice").isEmpty() &&
         !QStandardPaths::findExecutable("pdftoppm").isEmpty();
}

// The first page of an RTF document as LibreOffice prints it, at 96 dpi;
// a null image when a tool failed (output then says why).
inline QImage RtfFirstPage(const QByteArray& rtf, QByteArray* output) {
  QTemporaryDir folder;
  QTemporaryDir profile;
  if (!folder.isValid() || !profile.isValid()) return {};
  QFile file(folder.filePath("document.rtf"));
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(rtf);
  file.close();
  if (!RunTool(QStandardPaths::findExecutable("soffice"),
               {"--headless", "-env:UserInstallation=file://" + profile.path(), "--convert-to", "pdf", "--outdir",
                folder.path(), file.fileName()},
               90000, output))
    return {};
  return RenderPdfPage(folder.filePath("document.pdf"), 1, folder.path());
}

}  // namespace tavlin::test
