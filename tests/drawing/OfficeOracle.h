#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The real readers the picture is checked against.
namespace picture_oracle {

// Writes the formatted test workbook with python3-xlwt; empty on success, else the reason.
QString MakeFormattedWorkbook(const QString& path);

// The cells of the first sheet as LibreOffice shows them (a headless conversion to CSV with
// "contents as shown"), row by row; empty when LibreOffice is not there or failed.
std::vector<QStringList> LibreOfficeShownCells(const QString& workbookPath, const QString& workFolder);

} // namespace picture_oracle
