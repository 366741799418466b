/*
 * Reads the compound file, parses its workbook stream into the model and turns the read errors
 * into a SpreadsheetError naming the path and a reason.
 */
#include "WorkbookFile.h"

#include "biff/BiffReader.h"

namespace quorvel::workbook {

WorkbookFile ReadWorkbookFile(const QString& path)
{
    auto refuse = [&](const QString& reason) {
        return SpreadsheetError(QStringLiteral("The workbook \"%1\" cannot be opened: %2.").arg(path, reason));
    };
    const auto reasonText = [](const std::exception& e) { return QString::fromStdString(e.what()); };
    WorkbookFile read;
    try {
        read.file = ReadCompoundFile(path);
        read.model = ReadWorkbookStream(read.file.workbook);
        // The stream bytes are freed once parsed; the returned file keeps the rest.
        read.file.workbook.clear();
        read.file.workbook.shrink_to_fit();
    } catch (const CompoundFileError& e) {
        throw refuse(reasonText(e));
    } catch (const UnsupportedVersion& e) {
        throw refuse(QStringLiteral("%1; only Excel 97-2003 workbooks can be opened").arg(reasonText(e)));
    } catch (const MalformedData& e) {
        throw refuse(QStringLiteral("it is damaged (%1)").arg(reasonText(e)));
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported as a size problem; other exceptions pass through
        // unchanged.
        throw refuse(QStringLiteral("it is too large"));
    }
    return read;
}

} // namespace quorvel::workbook
