/*
 * Builds the dialog as a column of labels above an OK button and returns it without showing it.
 * The caller owns the dialog through the unique_ptr, and the labels and buttons belong to the
 * dialog once its column layout takes them in.
 */
#include "shell/ui/about_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "shell/ui/app_window.h"

namespace tavlin {

std::unique_ptr<QDialog> MakeAboutBox(QWidget* parent) {
  auto box = std::make_unique<QDialog>(parent);
  box->setObjectName(QStringLiteral("AboutBox"));
  box->setWindowTitle(QStringLiteral("About"));
  auto* column = new QVBoxLayout(box.get());
  auto* product = new QLabel(QString::fromLatin1(ApplicationTitle));
  product->setObjectName(QStringLiteral("ProductName"));
  // The size is scaled from the label's own font, so a 10 point default becomes 15.
  QFont big = product->font();
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  product->setFont(big);
  column->addWidget(product);
  auto* version = new QLabel(QStringLiteral("Version ") + QStringLiteral(TAVLIN_VERSION));
  version->setObjectName(QStringLiteral("Version"));
  column->addWidget(version);
  column->addWidget(new QLabel(QStringLiteral("A word processor for mathematics.")));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  QObject::connect(buttons, &QDialogButtonBox::accepted, box.get(), &QDialog::accept);
  column->addWidget(buttons);
  return box;
}

}  // namespace tavlin
