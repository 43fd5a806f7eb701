// The about box: the product's name and version with an OK button.
#pragma once

#include <memory>

#include <QDialog>

namespace tavlin {

std::unique_ptr<QDialog> MakeAboutBox(QWidget* parent);

}  // namespace tavlin
