#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel::workbook {

// Whether a file a writer produced is whole, checked before it may replace an older file: a
// writer whose intermediate files met a full disk can hand back a file cut short. Each returns
// what is wrong, or an empty text when the file is whole.

// A zip archive (.xlsx): the end record closes the file, every entry's data inflates to its
// recorded size and checksum, and every XML part is well-formed to its end.
QString ZipArchiveProblem(const QByteArray& bytes);

// A PDF file: "%PDF-" at the start, "startxref" and "%%EOF" at the end, the cross-reference
// table where startxref says, and every object where the table says.
QString PdfFileProblem(const QByteArray& bytes);

} // namespace quorvel::workbook
