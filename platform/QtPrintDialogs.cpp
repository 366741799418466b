#include "PrintDialogs.h"

#include "DialogOwner.h"

#include <QPrintDialog>
#include <QPrinter>

namespace quorvel {

bool QtPrintDialogs::askPrint(QPrinter& printer)
{
    QPrintDialog dialog(&printer);
    StandOverActiveWindow(dialog);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace quorvel
