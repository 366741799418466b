/*
 * Runs the external programs the picture tests compare against. A Python script writes the
 * formatted test workbook, and a headless LibreOffice converts a workbook to CSV holding the cells
 * as shown. Both go through RunProgram, and both report failure as a value (a reason string or no
 * rows) rather than throwing. ParseCsv turns the LibreOffice output into rows of fields.
 */
#include "OfficeOracle.h"

#include "tests/support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace picture_oracle {

QString MakeFormattedWorkbook(const QString& path)
{
    const QString script = quorvel::test::SourceDir() + QStringLiteral("/tests/drawing/make_formatted_workbook.py");
    QString output;
    // Success needs a zero exit code and the written file; otherwise the script's output becomes
    // the reason.
    if (quorvel::test::RunProgram(quorvel::test::SystemPython(), {script, path}, &output) != 0 || !QFileInfo::exists(path))
        return QStringLiteral("python3-xlwt could not write the workbook: ") + output;
    // Empty means success, so callers test isEmpty().
    return {};
}

namespace {

// RFC 4180 fields: quoted fields may hold commas, doubled quotes and line breaks.
std::vector<QStringList> ParseCsv(const QString& text)
{
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote is one literal quote, and i skips the second one:
            // a""b gives a"b.
            if (ch == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += ch;
                ++i;
            } else if (ch == QLatin1Char('"')) {
                // A closing quote only leaves quoted mode; characters after it still join the same
                // field.
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == QLatin1Char('"')) {
            quoted = true;
        } else if (ch == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (ch == QLatin1Char('\n')) {
            // A newline ends the row only outside quotes, since the quoted branch above keeps it
            // in the field.
            row << field;
            rows.push_back(row);
            row.clear();
            field.clear();
        } else if (ch != QLatin1Char('\r')) {
            field += ch;
        }
    }
    // A last line without a newline is still kept; text ending in a newline adds no empty row,
    // because field and row are both empty by then.
    if (!field.isEmpty() || !row.isEmpty()) {
        row << field;
        rows.push_back(row);
    }
    return rows;
}

} // namespace

std::vector<QStringList> LibreOfficeShownCells(const QString& workbookPath, const QString& workFolder)
{
    // A profile of its own, so the conversion neither waits for nor disturbs another LibreOffice.
    const QString profile = QUrl::fromLocalFile(workFolder + QStringLiteral("/lo-profile")).toString();
    // Comma, quote, UTF-8, from line 1, US English, quote text, detect nothing, formulas off,
    // contents as shown.
    const QString filter = QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,true");
    const int code = quorvel::test::RunProgram(
        QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                                    QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), workFolder,
                                    workbookPath});
    // The output is the input's complete base name with .csv in workFolder: a.b.xls gives a.b.csv.
    QFile csv(workFolder + QLatin1Char('/') + QFileInfo(workbookPath).completeBaseName() + QStringLiteral(".csv"));
    // A failed run or a missing file yields no rows.
    if (code != 0 || !csv.open(QIODevice::ReadOnly))
        return {};
    return ParseCsv(QString::fromUtf8(csv.readAll()));
}

} // namespace picture_oracle
