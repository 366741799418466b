/*
 * Runs the outside readers and writers that the engine tests compare against: a Python script
 * dumping files through xlrd, LibreOffice converting to flat ODF, and gnumeric's ssconvert
 * converting to CSV. It also builds the set of templates those programs write. Each helper hands
 * its files to a program through RunProgram or QProcess and reads the result back from disk, so a
 * program that produces nothing shows up as an empty text or an error entry. Templates builds its
 * files once into the build tree and rebuilds them only when a script or source is newer.
 */
#include "WorkbookOracles.h"

#include "tests/support/TestFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

namespace quorvel::test {

namespace {

QString script(const QString& name)
{
    // Scripts and .fods sources live beside these tests in the source tree, not in the build tree.
    return SourceDir() + QStringLiteral("/tests/engine/scripts/") + name;
}

QString readText(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty string, which callers see as the program having
    // produced nothing.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

QJsonObject DumpWorkbooks(const QStringList& paths)
{
    QProcess process;
    process.start(SystemPython(), QStringList{script(QStringLiteral("dump_xls.py"))} + paths);
    // Waits at most two minutes; if the output then does not parse as JSON, object() is empty and
    // every path gets an error entry below.
    process.waitForFinished(120000);
    const QByteArray out = process.readAllStandardOutput();
    QJsonObject result = QJsonDocument::fromJson(out).object();
    // A reader that fails outright says why in every file's entry.
    const QString said = QString::fromUtf8(process.readAllStandardError());
    for (const QString& path : paths)
        if (!result.contains(path))
            result[path] = QJsonObject{{QStringLiteral("error"), QStringLiteral("dump failed: ") + said}};
    return result;
}

QMap<QString, QString> LibreOfficeFlatXml(const QStringList& paths, const QString& outDir)
{
    QDir().mkpath(outDir);
    // A profile inside outDir keeps this LibreOffice run apart from a user's own profile and from
    // other runs; LibreOffice takes it as a file URL.
    const QString profile = QUrl::fromLocalFile(outDir + QStringLiteral("/profile")).toString();
    RunProgram(QStringLiteral("soffice"),
               QStringList{QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                           QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"), outDir}
                   + paths);
    QMap<QString, QString> result;
    for (const QString& path : paths)
        result[path] = readText(outDir + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".fods"));
    return result;
}

QString GnumericCsv(const QString& path, const QString& outDir, QString* messages)
{
    QDir().mkpath(outDir);
    const QString csv = outDir + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".csv");
    // Removing an earlier CSV first means a refusal shows as an empty result rather than a stale
    // file.
    QFile::remove(csv);
    QString said;
    RunProgram(QStringLiteral("ssconvert"), {path, csv}, &said);
    if (messages)
        *messages = said;
    return readText(csv);
}

// Made once into the build tree and shared by the test programs (ctest runs every test in a
// process of its own); a lock keeps parallel runs from making them twice.
const TemplateSet& Templates()
{
    // A function-local static: the set is built on the first call, and later calls in the same
    // process return it.
    static TemplateSet set = [] {
        TemplateSet t;
        t.folder = BuildDir() + QStringLiteral("/workbook-test-templates");
        QDir().mkpath(t.folder);
        t.xlwt = t.folder + QStringLiteral("/xlwt.xls");
        t.gnumeric = t.folder + QStringLiteral("/gnumeric.xls");
        t.libreOffice = t.folder + QStringLiteral("/libreoffice.xls");
        t.sharedFormulas = t.folder + QStringLiteral("/shared-formulas.xls");
        t.crossSheet = t.folder + QStringLiteral("/cross-sheet.xls");
        t.namedTotals = t.folder + QStringLiteral("/named-totals.xls");
        t.xmas = SourceDir() + QStringLiteral("/resources/xmas.xlt");
        QLockFile lock(t.folder + QStringLiteral("/making.lock"));
        // A lock older than five minutes counts as stale, so a run killed while making the files
        // does not hold up later ones.
        lock.setStaleLockTime(300000);
        lock.lock();
        const QStringList made{t.xlwt, t.gnumeric, t.libreOffice, t.sharedFormulas, t.crossSheet, t.namedTotals};
        QDateTime scripts;
        for (const char* name : {"make_xlwt_template.py", "shared-formulas.fods", "cross-sheet.fods", "named-totals.fods"})
            scripts = std::max(scripts, QFileInfo(script(QString::fromLatin1(name))).lastModified());
        // The made files count as fresh only if all of them exist and none is older than the
        // newest source; one missing or stale file rebuilds them all.
        const bool fresh = std::all_of(made.begin(), made.end(), [&](const QString& path) {
            return QFileInfo(path).exists() && QFileInfo(path).lastModified() >= scripts;
        });
        // Returning here or at the end destroys the lock, which releases it, and other processes
        // waiting on it then find the files fresh.
        if (fresh)
            return t;
        for (const QString& path : made)
            QFile::remove(path);
        RunProgram(SystemPython(), {script(QStringLiteral("make_xlwt_template.py")), t.xlwt});
        // The gnumeric copy is converted from the xlwt file written just above, so the order of
        // these calls matters.
        RunProgram(QStringLiteral("ssconvert"), {QStringLiteral("--export-type=Gnumeric_Excel:excel_biff8"), t.xlwt, t.gnumeric});
        QTemporaryDir work;
        const QString lo = work.filePath(QStringLiteral("lo"));
        // One LibreOffice run converts the xlwt file and the three .fods sources into the
        // temporary folder lo.
        RunProgram(QStringLiteral("soffice"),
                   {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
                    QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("xls"),
                    QStringLiteral("--outdir"), lo, t.xlwt, script(QStringLiteral("shared-formulas.fods")),
                    script(QStringLiteral("cross-sheet.fods")), script(QStringLiteral("named-totals.fods"))});
        // Each output moves from the temporary folder to its fixed name before work is removed at
        // the end of the lambda.
        QFile::rename(lo + QStringLiteral("/shared-formulas.xls"), t.sharedFormulas);
        QFile::rename(lo + QStringLiteral("/cross-sheet.xls"), t.crossSheet);
        QFile::rename(lo + QStringLiteral("/named-totals.xls"), t.namedTotals);
        QFile::rename(lo + QStringLiteral("/xlwt.xls"), t.libreOffice);
        return t;
    }();
    return set;
}

} // namespace quorvel::test
