#pragma once

#include "libreoffice/LibreOfficeSpreadsheet.h"
#include "platform/Clipboard.h"
#include "tests/support/TestDoubles.h"

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace quorvel::test {

// A provider on a profile of this test's own (kept in the build tree between runs, so only the
// first run pays for a fresh profile), a scratch folder and the readers that check the results.
class OfficeFixture : public ::testing::Test {
protected:
    OfficeFixture();
    ~OfficeFixture() override;

    // A template made by xlwt: headings in rows 1 and 2, "Merry Christmas" in A25; with a cover,
    // a sheet "Cover" comes before that sheet, which is the active one.
    enum class Cover { None, First };
    QString makeTemplate(const QString& fileName = QStringLiteral("gifts.xlt"), Cover cover = Cover::None);
    // What xlrd reads in a workbook (see read_xls.py); fails the test when it cannot.
    QJsonObject readWorkbook(const QString& path);
    // Saves the workbook in the scratch folder under the name, quits the instance and reads the
    // saved file as readWorkbook does.
    QJsonObject saveQuitAndRead(SpreadsheetApp& app, SpreadsheetWorkbook& workbook, const QString& name);
    // Office processes still running on this test's profile.
    int officeProcessesLeft() const;

    QString scratch(const QString& name) const { return mScratch.filePath(name); }

    PrivateClipboard mClipboard;
    // Dates typed without a year fall in its year, never in the year the tests run in.
    FakeClock mClock;
    QString mProfileDir;
    std::unique_ptr<LibreOfficeSpreadsheetProvider> mProvider;

private:
    QTemporaryDir mScratch;
};

} // namespace quorvel::test
