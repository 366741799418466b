#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel::workbook {

// Whether a zip archive (.xlsx) a writer produced is whole, checked before it may replace an older
// file: a writer whose intermediate files met a full disk can hand back a file cut short. Whole:
// the end record closes the file, every entry's data inflates to its recorded size and checksum,
// and every XML part is well-formed to its end. Returns what is wrong, or an empty text.
QString ZipArchiveProblem(const QByteArray& bytes);

} // namespace quorvel::workbook
