#pragma once

#include "biff/Model.h"

#include <QStringList>

namespace quorvel::workbook {

// What a workbook holds that the .xlsx writer does not carry over: drawings, charts, macros,
// comments and the like, one readable line each, in the order first met.
class XlsxLosses {
public:
    // The parts found in the model's records; `hasMacros` for a macro project beside them.
    XlsxLosses(const Workbook& book, bool hasMacros);

    void add(const QString& what);
    const QStringList& lines() const { return mLines; }

private:
    QStringList mLines;
};

} // namespace quorvel::workbook
