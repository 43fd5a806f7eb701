#include <QDialog>
#include "styles/style.h"
#include "styles/ui/style_dialog.h"
