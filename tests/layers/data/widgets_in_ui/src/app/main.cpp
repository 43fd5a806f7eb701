#include <QApplication>
#include "styles/ui/style_dialog.h"
