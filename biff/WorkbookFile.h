#pragma once

#include "generate/SpreadsheetApp.h"
#include "biff/CompoundFile.h"
#include "biff/Model.h"

#include <QString>

#include <memory>

namespace quorvel::workbook {

// An Excel 97-2003 workbook read from its file: the model and the file's other streams.
struct WorkbookFile {
    CompoundFile file; // its workbook stream emptied once read into the model
    std::unique_ptr<Workbook> model;
};

// Reads the workbook at path; throws SpreadsheetError saying why a file cannot be opened
// (missing, empty, not a workbook, another format, damaged).
WorkbookFile ReadWorkbookFile(const QString& path);

} // namespace quorvel::workbook
