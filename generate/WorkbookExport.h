#pragma once

#include "generate/SpreadsheetApp.h"

#include <QString>
#include <QStringList>

namespace quorvel {

// Writes a saved .xls workbook again in another format.
class WorkbookExporter {
public:
    virtual ~WorkbookExporter() = default;
    // Writes the workbook at source to target as format; returns what the target cannot carry
    // over, one line each. Throws UserFacingError when it cannot.
    virtual QStringList exportWorkbook(const QString& source, const QString& target, WorkbookFormat format) = 0;
};

// Through a fresh instance of the chosen spreadsheet application, which quits afterwards.
class SpreadsheetExporter final : public WorkbookExporter {
public:
    explicit SpreadsheetExporter(SpreadsheetProvider& spreadsheets) : mSpreadsheets(spreadsheets) {}
    QStringList exportWorkbook(const QString& source, const QString& target, WorkbookFormat format) override;

private:
    SpreadsheetProvider& mSpreadsheets;
};

// The warning that lists what a saved file does not carry over.
QString LossesWarning(const QString& path, const QStringList& losses);

} // namespace quorvel
