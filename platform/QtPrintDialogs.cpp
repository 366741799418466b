#include "PrintDialogs.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace quorvel {

bool QtPrintDialogs::askPrint(QPrinter& printer)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace quorvel
