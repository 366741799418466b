/*
 * Checks that every output made from a template whose list sheet follows a cover shows the list
 * sheet. A Python script first builds the covered template, and the CLI, given the caller's engine
 * arguments, generates a workbook with a picture and then a PDF. A Python script reads which sheet
 * is active, and pdftotext reads the PDF's text. Run is the shared helper for these external
 * tools.
 */
#include "ListSheetOutputs.h"

#include "tests/support/TestFolders.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace quorvel::test {

namespace {

// Waits at most one minute. A non-zero exit is recorded as a non-fatal failure along with the
// tool's error text, and standard output is returned anyway.
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

void ExpectEveryOutputShowsTheListSheet(const CliRunner& cli, const QStringList& engine)
{
    const QString cliFolder = SourceDir() + QStringLiteral("/tests/cli/");
    const QString templatePath = cli.path("covered.xlt");
    Run(SystemPython(), {SourceDir() + QStringLiteral("/tests/libreoffice/make_template.py"), templatePath,
                         QStringLiteral("--shown-cover")});
    QFile list(cli.path("lists.json"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(R"({"Family": [{"Name": "Mom", "Present": "Walking Shoes", "Cost": "$89"}]})");
    list.close();
    // The engine arguments come before the command, and each run may take up to 240000 ms.
    const auto generate = [&](const QString& output, const QStringList& more = {}) {
        const CliResult result = cli.run(engine + QStringList{"generate", "--list", cli.path("lists.json"), "--template",
                                                              templatePath, "--output", output} + more,
                                         240000);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    };

    generate(cli.path("gifts.xls"), {"--picture", cli.path("gifts.png")});
    // Stops here if building the template or generating failed, since every later read would only
    // repeat that failure.
    ASSERT_FALSE(::testing::Test::HasFailure());
    const QJsonObject shown =
        QJsonDocument::fromJson(Run(SystemPython(), {cliFolder + QStringLiteral("shown_sheet.py"), cli.path("gifts.xls")}).toUtf8())
            .object();
    EXPECT_EQ(shown["active"].toString(), QStringLiteral("Xmas")) << QJsonDocument(shown).toJson().toStdString();
    EXPECT_LE(shown["firstTab"].toInt(), 1) << "the tab of the active sheet is in view";
    const QJsonArray sheets = shown["sheets"].toArray();
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_FALSE(sheets[0]["selected"].toBool()) << "the cover's tab is not selected with it";
    EXPECT_TRUE(sheets[1]["selected"].toBool());
    // The picture is the list's: as wide as its twenty columns, not the cover's one line.
    const QImage picture(cli.path("gifts.png"));
    ASSERT_FALSE(picture.isNull());
    // More than 200 pixels high distinguishes the list's picture from the cover's single line.
    EXPECT_GT(picture.height(), 200);

    generate(cli.path("gifts.pdf"));
    const QString text = Run(QStringLiteral("pdftotext"), {cli.path("gifts.pdf"), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Mom")) && text.contains(QStringLiteral("Merry Christmas"))) << text.toStdString();
    // Without the cover's text, the PDF holds only the list sheet.
    EXPECT_FALSE(text.contains(QStringLiteral("Our family gift book"))) << text.toStdString();
}

} // namespace quorvel::test
