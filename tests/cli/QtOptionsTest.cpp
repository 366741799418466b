/*
 * Tests how Qt's standard command-line options are handled. WithoutQtOptions strips them together
 * with their values and keeps the program's own arguments, and NamesQtPlatform spots a platform
 * choice made before "--". Running the program checks that --help-all lists both kinds of option
 * and exits, and that the windows and the commands still start when given Qt options.
 */
#include "tests/cli/CliRunner.h"

#include "app/cli/QtOptions.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::test::CliRunner;

namespace {

// Long enough for a start of the windows, short enough that a program that never ends fails fast.
constexpr int kStartTimeoutMs = 30000;

TEST(QtOptions, AreLeftOutWithTheirValuesAndTheProgramsOwnStay)
{
    // "-style" and "-qwindowtitle" take the next argument with them, "--platform=offscreen"
    // carries its own value, and "-reverse" takes none. Nothing after "--" is removed, so the last
    // "-reverse" stays.
    const QStringList arguments = {"quorvel", "-style", "fusion", "--platform=offscreen", "-reverse",
                                   "export-list", "-qwindowtitle", "Gifts", "out.json", "--no-splash",
                                   "--", "-reverse"};
    EXPECT_EQ(WithoutQtOptions(arguments), (QStringList{"quorvel", "export-list", "out.json", "--no-splash", "--",
                                                        "-reverse"}));
    EXPECT_TRUE(NamesQtPlatform(arguments));
    // A -platform that follows "--" does not count as choosing a platform.
    EXPECT_FALSE(NamesQtPlatform({"quorvel", "--", "-platform", "xcb"}));
    EXPECT_EQ(WithoutQtOptions({"quorvel", "generate", "--output", "a.xls"}),
              (QStringList{"quorvel", "generate", "--output", "a.xls"}));
}

TEST(QtOptions, HelpAllListsQtsOptionsAndEnds)
{
    CliRunner cli;
    cli.environment.remove(QStringLiteral("DISPLAY"));
    const auto help = cli.run({"--help-all"}, kStartTimeoutMs);
    ASSERT_EQ(help.exitCode, 0) << help.err.toStdString();
    for (const char* option : {"--help-all", "--platform", "--reverse", "--no-splash", "export-list"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option << "\n" << help.out.toStdString();
}

TEST(QtOptions, QtsStandardOptionsWorkForTheWindowsAndTheCommands)
{
    CliRunner cli;
    // With this variable set, the windows run is expected to end by itself with code 0 within
    // kStartTimeoutMs.
    cli.environment.insert(QStringLiteral("QUORVEL_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    const auto windows = cli.run({"-style", "fusion", "-reverse", "--no-splash"}, kStartTimeoutMs);
    EXPECT_EQ(windows.exitCode, 0) << windows.err.toStdString();

    // Without any display named in the environment, -platform chooses one.
    cli.environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    cli.environment.remove(QStringLiteral("DISPLAY"));
    cli.environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const auto chosen = cli.run({"-platform", "offscreen", "--no-splash"}, kStartTimeoutMs);
    EXPECT_EQ(chosen.exitCode, 0) << chosen.err.toStdString();

    // The "=" form of a Qt option placed before a command must not stop that command.
    const auto exported = cli.run({"-style=fusion", "export-list", cli.path("out.json")}, kStartTimeoutMs);
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_TRUE(QFile::exists(cli.path("out.json")));
}

} // namespace
