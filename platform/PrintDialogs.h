#pragma once

class QPrinter;

namespace quorvel {

// The system print dialog. Tests answer it with a double.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // Shows the dialog for the printer (its paper and orientation as the caller set them);
    // true when the user chose to print, with the printer as the dialog left it.
    virtual bool askPrint(QPrinter& printer) = 0;
};

// QPrintDialog over the active window.
class QtPrintDialogs final : public PrintDialogs {
public:
    bool askPrint(QPrinter& printer) override;
};

} // namespace quorvel
