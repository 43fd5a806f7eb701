// Printer setup where the platform has no printer (output to PDF): the
// program's own dialog sets the paper and the orientation on OK and leaves
// the printer as it was on Cancel.
#include <QComboBox>
#include <QDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTimer>

#include "shell/ui/printer_setup.h"
#include "shell/ui/widget_app.h"

namespace tavlin {
namespace {

class PrinterSetupTest : public test::TWidgetTest {
protected:
  // The user at the dialog once it shows: picks Letter and landscape, then
  // answers with OK or Cancel.
  static void AnswerWith(bool ok) {
    QTimer::singleShot(0, [ok] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* paper = dialog->findChild<QComboBox*>(QStringLiteral("Paper"));
      paper->setCurrentIndex(paper->findData(static_cast<int>(QPageSize::Letter)));
      dialog->findChild<QRadioButton*>(QStringLiteral("Landscape"))->setChecked(true);
      ok ? dialog->accept() : dialog->reject();
    });
  }
};

TEST_F(PrinterSetupTest, OkSetsThePaperAndTheOrientation) {
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  AnswerWith(true);
  ASSERT_TRUE(EditPrinterSetup(printer, nullptr));
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(PrinterSetupTest, CancelLeavesThePrinterAsItWas) {
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  AnswerWith(false);
  EXPECT_FALSE(EditPrinterSetup(printer, nullptr));
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
}

}  // namespace
}  // namespace tavlin
