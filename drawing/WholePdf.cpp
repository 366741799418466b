/*
 * Checks a PDF file's structure from its bytes alone: the header, the trailer, the cross-reference
 * section that startxref points at, and each in-use object in that section's first subsection. It
 * returns the first problem it finds as text, or an empty text.
 */
#include "WholePdf.h"

#include <QRegularExpression>

namespace quorvel::workbook {

QString PdfFileProblem(const QByteArray& bytes)
{
    if (!bytes.startsWith("%PDF-"))
        return QStringLiteral("it does not begin as a PDF file");
    static const QRegularExpression trailer(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    // Only the last 1024 bytes are searched. Latin-1 maps each byte to one character, so the
    // captured numbers are byte offsets into the file.
    const QRegularExpressionMatch end = trailer.match(QString::fromLatin1(bytes.right(1024)));
    if (!end.hasMatch())
        return QStringLiteral("it is cut short (its trailer is missing)");
    const qsizetype table = end.captured(1).toLongLong();
    if (table <= 0 || table >= bytes.size())
        return QStringLiteral("its cross-reference table is missing");
    if (!bytes.mid(table, 4).startsWith("xref"))
        // A cross-reference stream is an object of its own.
        return QRegularExpression(QStringLiteral("^\\d+ \\d+ obj")).match(QString::fromLatin1(bytes.mid(table, 32))).hasMatch()
                   ? QString()
                   : QStringLiteral("its cross-reference table is missing");
    static const QRegularExpression section(QStringLiteral("^xref\\s+(\\d+) (\\d+)\\s*\\n"));
    const QRegularExpressionMatch head = section.match(QString::fromLatin1(bytes.mid(table, 64)));
    if (!head.hasMatch())
        return QStringLiteral("its cross-reference table is damaged");
    const qsizetype first = head.captured(1).toLongLong();
    const qsizetype count = head.captured(2).toLongLong();
    const qsizetype rows = table + head.capturedLength(0);
    // Each table row is exactly 20 bytes, so a subsection of 5 rows needs 100 bytes after its
    // header line.
    if (count <= 0 || rows + count * 20 > bytes.size())
        return QStringLiteral("its cross-reference table is damaged");
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArray row = bytes.mid(rows + i * 20, 20);
        // Byte 17 of a row is its n or f keyword, coming after ten offset digits, a space, five
        // generation digits and a space. Free rows are skipped.
        if (row.at(17) != 'n')
            continue;
        const qsizetype offset = row.left(10).toLongLong();
        const QByteArray object = QByteArray::number(first + i) + ' ';
        if (offset <= 0 || offset >= table || bytes.mid(offset, object.size()) != object)
            return QStringLiteral("object %1 is not where its table says: the file is damaged").arg(first + i);
    }
    return {};
}

} // namespace quorvel::workbook
