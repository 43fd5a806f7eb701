// The document window tests' fixture: a fresh run, a file manager, a
// folder of the test's own, scripted message boxes and beeps, and a real
// window on the offscreen platform with helpers to fill it, to find the
// pixel of a document point and to render it.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QtTest/QTest>

#include "document/doc_collection.h"
#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "document/undo_stack.h"
#include "display/set_obj.h"
#include "editing/base_highlight.h"
#include "editing/doc_highlight.h"
#include "editing/input_queue.h"
#include "editing/selection_undo.h"
#include "display/math_name_list.h"
#include "engines/math_eng_def.h"
#include "engines/math_eng_list.h"
#include "harness/full_disk.h"
#include "harness/seams.h"
#include "shell/shell_run.h"
#include "shell/ui/document_win.h"
#include "shell/ui/status_bar.h"
#include "shell/ui/widget_app.h"
#include "math/expr_text.h"
#include "math/file_rules.h"
#include "math/rule_disp_obj.h"
#include "math/math_obj.h"
#include "math/math_only_obj.h"
#include "styles/style_list.h"
#include "support/message_loop.h"
#include "support/scroller.h"
#include "text/caret.h"
#include "text/paragraph.h"

namespace tavlin::test {

namespace fs = std::filesystem;

namespace fs = std::filesystem;

class DocumentWinTest : public TWidgetTest {
protected:
  DocumentWinTest() : Folder(FreshFolder("tavlin_docwin_")), Files(std::make_unique<TFileManagerObj>()) {}
  ~DocumentWinTest() override {
    Window.reset();
    Files.reset();
    fs::remove_all(Folder);
  }

  TDocumentWin& Open(const std::string& name = "paper.equ") {
    Window = std::make_unique<TDocumentWin>(*Files, std::make_unique<TFileNameObj>("", (Folder / name).string()));
    Window->resize(640, 480);
    Window->show();
    QCoreApplication::processEvents();
    return *Window;
  }
  std::string PathOf(const std::string& name) const { return (Folder / name).string(); }

  // A paragraph of the text style at the left margin, y units down.
  TParagraphObj& AddText(const std::string& text, int32_t y = 0) {
    TDocCollection& doc = Window->Document();
    auto paragraph = std::make_unique<TParagraphObj>(doc.LeftMarginAt(0, y), &doc.GetStyles().TextStyle(), text, y);
    auto* placed = static_cast<TParagraphObj*>(doc.InsertNew(std::move(paragraph), 0, uaNone, TInsertMode::New));
    Window->Update();
    return *placed;
  }
  // The window's client pixel of a document point.
  QPoint Pixel(int32_t x, int32_t y) const {
    int32_t px = 0, py = 0;
    EXPECT_TRUE(Window->Surface().DocToDevice(x, y, px, py));
    return {px, py};
  }
  // A left-button sweep along the first line of text, from and to these
  // distances from its left edge.
  void SweepOver(const TParagraphObj& text, int32_t from, int32_t to) {
    const int32_t x = text.GetX(TAnchor::TopLeft), y = text.GetY(TAnchor::TopLeft) + 10;
    QTest::mousePress(Window.get(), Qt::LeftButton, Qt::NoModifier, Pixel(x + from, y));
    QTest::mouseRelease(Window.get(), Qt::LeftButton, Qt::NoModifier, Pixel(x + to, y));
  }
  // A double-click as Qt reports it: a click, then the second press
  // followed by the double-click, then the release.
  void DoubleClick(QPoint at) {
    QTest::mouseClick(Window.get(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mousePress(Window.get(), Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), Window->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Window.get(), &twice);
    QTest::mouseRelease(Window.get(), Qt::LeftButton, Qt::NoModifier, at);
  }
  // The window rendered into an image at the device pixel ratio.
  QImage Render(qreal ratio) const {
    QImage image(Window->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    Window->render(&image);
    return image;
  }
  static int DarkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) ++dark;
    return dark;
  }
  static std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  TShellRun Run;
  fs::path Folder;
  std::unique_ptr<TFileManagerObj> Files;
  std::unique_ptr<TDocumentWin> Window;
  TScriptedMessages Boxes;
  TCountedBeeps Beeps;
};

}  // namespace tavlin::test
