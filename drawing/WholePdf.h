#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel::workbook {

// Whether a PDF file a writer produced is whole, checked before it may replace an older file.
// Whole: "%PDF-" at the start, "startxref" and "%%EOF" at the end, the cross-reference table where
// startxref says, and every object where the table says. Returns what is wrong, or an empty text.
QString PdfFileProblem(const QByteArray& bytes);

} // namespace quorvel::workbook
