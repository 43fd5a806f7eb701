// Real readers and writers for the tests of exports and imports:
// LibreOffice headless converts documents (into PDF, text or flat ODF, or
// RTF for the reader), pdftoppm turns a PDF page into an image, pandoc
// turns RTF into plain text. Each LibreOffice conversion gets its own
// profile folder, and every tool a time limit.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tavlin::test {

inline bool RunTool(const QString& program, const QStringList& arguments, int timeoutMs, QByteArray* output = nullptr) {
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
  if (!RunTool("pdftoppm",
               {"-r", "96", "-f", QString::number(page), "-l", QString::number(page), "-singlefile", "-png", pdf, stem},
               60000))
    return {};
  return QImage(stem + ".png");
}

// LibreOffice converts input into format ("pdf", "rtf", "fodt", "txt:Text
// (encoded):UTF8" ...) in folder, with a profile folder of its own and a
// time limit; the converted file, or an empty path when it failed (output
// then says why).
inline QString OfficeConvert(const QString& input, const QString& format, const QString& folder, QByteArray* output) {
  QTemporaryDir profile;
  if (!profile.isValid()) return {};
  if (!RunTool(QStandardPaths::findExecutable("soffice"),
               {"--headless", "-env:UserInstallation=file://" + profile.path(), "--convert-to", format, "--outdir",
                folder, input},
               90000, output))
    return {};
  const QString converted =
      QDir(folder).filePath(QFileInfo(input).completeBaseName() + "." + format.section(':', 0, 0));
  return QFileInfo::exists(converted) ? converted : QString();
}

inline bool HavePandoc() {
  return !QStandardPaths::findExecutable("pandoc").isEmpty();
}

inline bool HaveOffice() {
  return !QStandardPaths::findExecutable("soffice").isEmpty();
}

inline bool HaveOfficeTools() {
  return !QStandardPaths::findExecutable("soffice").isEmpty() && !QStandardPaths::findExecutable("pdftoppm").isEmpty();
}

// The first page of an RTF document as LibreOffice prints it, at 96 dpi;
// a null image when a tool failed (output then says why).
inline QImage RtfFirstPage(const QByteArray& rtf, QByteArray* output) {
  QTemporaryDir folder;
  if (!folder.isValid()) return {};
  QFile file(folder.filePath("document.rtf"));
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(rtf);
  file.close();
  const QString pdf = OfficeConvert(file.fileName(), "pdf", folder.path(), output);
  if (pdf.isEmpty()) return {};
  return RenderPdfPage(pdf, 1, folder.path());
}

}  // namespace tavlin::test
