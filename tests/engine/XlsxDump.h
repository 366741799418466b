#pragma once

#include <QJsonObject>
#include <QString>

namespace quorvel::test {

// What openpyxl reads in an .xlsx file (see tests/export/xlsx_oracle.py, mode "dump"). Fails the
// test fatally when the reader fails: call it inside ASSERT_NO_FATAL_FAILURE.
void DumpXlsx(const QString& path, QJsonObject* dump);

} // namespace quorvel::test
