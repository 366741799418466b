/*
 * Gives each LibreOffice test its own office profile and a provider built on it, and checks
 * results through Python scripts run as child processes: one writes templates, another prints as
 * JSON what xlrd reads in a saved workbook. Tests save into the scratch folder, quit the instance,
 * read the file back, and may then count office processes still running on the profile.
 */
#include "OfficeFixture.h"

#include "tests/support/TestFolders.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>

namespace quorvel::test {

namespace {

// Runs the system Python on the arguments and returns its standard output; ok is true only when it
// ended normally with exit code 0 within 60 seconds, otherwise a non-fatal test failure carries
// its standard error.
QString runPython(const QStringList& arguments, bool* ok)
{
    QProcess python;
    python.start(SystemPython(), arguments);
    *ok = python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
    if (!*ok)
        ADD_FAILURE() << "python3 " << arguments.join(QLatin1Char(' ')).toStdString() << " failed: "
                      << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput());
}

} // namespace

OfficeFixture::OfficeFixture()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name make the folder, so each test, and each parameter of a parameterized
    // test (whose name ends in /0, /1), gets a profile of its own.
    mProfileDir = BuildDir() + QStringLiteral("/libreoffice-test-profiles/") + QString::fromLatin1(test->test_suite_name())
                  + QLatin1Char('.') + QString::fromLatin1(test->name());
    LibreOfficeOptions options;
    options.profileDir = mProfileDir;
    mClock.today = QDate::currentDate().addYears(3);
    mProvider = std::make_unique<LibreOfficeSpreadsheetProvider>(mClipboard, mClock, options);
}

OfficeFixture::~OfficeFixture() = default;

QString OfficeFixture::makeTemplate(const QString& fileName, Cover cover)
{
    const QString path = scratch(fileName);
    QStringList arguments{SourceDir() + QStringLiteral("/tests/libreoffice/make_template.py"), path};
    if (cover == Cover::First)
        arguments << QStringLiteral("--cover");
    bool ok = false;
    runPython(arguments, &ok);
    return path;
}

QJsonObject OfficeFixture::readWorkbook(const QString& path)
{
    bool ok = false;
    const QString json = runPython({SourceDir() + QStringLiteral("/tests/libreoffice/read_xls.py"), path}, &ok);
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

QJsonObject OfficeFixture::saveQuitAndRead(SpreadsheetApp& app, SpreadsheetWorkbook& workbook, const QString& name)
{
    const QString saved = scratch(name);
    workbook.saveAs(saved);
    app.quit();
    return readWorkbook(saved);
}

int OfficeFixture::officeProcessesLeft() const
{
    QProcess pgrep;
    // With -f pgrep matches the whole command line, so only processes started with this profile's
    // UserInstallation URL count; -c prints their number instead of their ids.
    pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-f"), QStringLiteral("-c"), QStringLiteral("UserInstallation=file://") + mProfileDir});
    pgrep.waitForFinished(10000);
    return QString::fromLatin1(pgrep.readAllStandardOutput()).trimmed().toInt();
}

} // namespace quorvel::test
