#pragma once

#include "tests/support/TestFolders.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

namespace quorvel::test {

// What xlrd and a walk over the records see in each file (see scripts/dump_xls.py), by path.
QJsonObject DumpWorkbooks(const QStringList& paths);

// The files converted by LibreOffice, in one run, to flat ODF spreadsheets; their XML by path.
QMap<QString, QString> LibreOfficeFlatXml(const QStringList& paths, const QString& outDir);

// The first sheet of the file as gnumeric's ssconvert reads it, as CSV; empty when it refuses.
QString GnumericCsv(const QString& path, const QString& outDir, QString* messages = nullptr);

// Gift-sheet templates written by three different programs, made once per test program.
struct TemplateSet {
    QString xlwt;        // python3-xlwt
    QString gnumeric;    // ssconvert's Excel 97-2003 export of the xlwt file
    QString libreOffice; // LibreOffice's Excel 97-2003 export of the xlwt file
    QString xmas;        // the program's own template, written by LibreOffice
    QString sharedFormulas; // LibreOffice's export of columns of like formulas (SHRFMLA records)
    QString crossSheet;     // LibreOffice's export of formulas reaching another sheet, names and the clock
    QString namedTotals;    // LibreOffice's export of totals through defined names and a "Cover" sheet
    QString folder;
};
const TemplateSet& Templates();

} // namespace quorvel::test
