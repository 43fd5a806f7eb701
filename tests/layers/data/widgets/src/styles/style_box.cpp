#include <QFont>
#include <QComboBox>
#include <QtWidgets/QDialog>
#include "styles/style.h"
#include "styles/ui/style_dialog.h"
