#include "CommandLine.h"

#include "GenerateCommand.h"
#include "ListCommands.h"
#include "ShareCommands.h"
#include "YearCommands.h"
#include "QtOptions.h"
#include "app/SpreadsheetChoice.h"
#include "app/WindowsProgram.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QStringDecoder>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace quorvel {

namespace {

const char* kDescription =
    "Quorvel keeps a Christmas gift list and turns it into a print-ready Excel workbook.\n"
    "\n"
    "Commands:\n"
    "  (none)                      start the program's windows (--no-splash: without the start-up screen)\n"
    "  export-list FILE.json       write the four stored lists to FILE.json (--history: with earlier years)\n"
    "  import-list FILE.json       replace the four stored lists with those in FILE.json\n"
    "  new-year [YEAR]             keep this year's lists in the history and start the next Christmas\n"
    "  history [NAME]              print the earlier years: YEAR, CATEGORY, NAME, PRESENT, COST, STATUS\n"
    "  share --folder DIR --name NAME  share the lists through DIR (a Syncthing or Nextcloud folder);\n"
    "                              NAME is who your claims name (\"Bought by NAME\"); share --off stops\n"
    "  sync                        write this computer's changes to the shared folder, merge the others'\n"
    "  generate                    make the workbook without windows (--output OUT.xls|OUT.xlsx|OUT.pdf,\n"
    "                              --format, --list, --template, --picture, --left-to-buy)";

struct Options {
    QCommandLineOption list{QStringLiteral("list"), QStringLiteral("generate: the lists to use (JSON)."),
                            QStringLiteral("FILE.json")};
    QCommandLineOption output{QStringLiteral("output"),
                              QStringLiteral("generate: the file to write; .xls, .xlsx or .pdf decides its format."),
                              QStringLiteral("OUT.xls")};
    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("generate: xls, xlsx or pdf, whatever the output's extension."),
                              QStringLiteral("FORMAT")};
    QCommandLineOption templatePath{QStringLiteral("template"), QStringLiteral("generate: the template to fill."),
                                    QStringLiteral("PATH")};
    QCommandLineOption picture{QStringLiteral("picture"),
                               QStringLiteral("generate: also write the sheet picture (the extension decides the format)."),
                               QStringLiteral("OUT.png")};
    QCommandLineOption spreadsheet{QStringLiteral("spreadsheet"),
                                   QStringLiteral("The spreadsheet application: embedded (default) or libreoffice."),
                                   QStringLiteral("NAME"), kEmbeddedSpreadsheet};
    QCommandLineOption leftToBuy{QStringLiteral("left-to-buy"),
                                 QStringLiteral("generate: only the presents still to buy (status Idea or Ordered).")};
    QCommandLineOption history{QStringLiteral("history"),
                               QStringLiteral("export-list: also write the history of earlier years.")};
    QCommandLineOption folder{QStringLiteral("folder"), QStringLiteral("share: the shared folder."),
                              QStringLiteral("DIR")};
    QCommandLineOption name{QStringLiteral("name"), QStringLiteral("share: your name, which your claims show."),
                            QStringLiteral("NAME")};
    QCommandLineOption off{QStringLiteral("off"), QStringLiteral("share: stop sharing the lists.")};
    QCommandLineOption noSplash{QStringLiteral("no-splash"), QStringLiteral("Skip the start-up screen for this run.")};
};

void configure(QCommandLineParser& parser, const Options& options)
{
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({options.list, options.output, options.format, options.templatePath, options.picture,
                       options.spreadsheet, options.leftToBuy, options.history,
                       options.folder, options.name, options.off, options.noSplash});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("export-list, import-list, new-year, history, share, sync or generate"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the list command's file"));
}

int runListCommand(const QStringList& positional, bool withHistory, QTextStream& err)
{
    const QString& command = positional.first();
    if (positional.size() != 2) {
        err << "Usage: quorvel " << command << (command == QLatin1String("export-list") ? " [--history]" : "")
            << " FILE.json\n";
        return 2;
    }
    QtSettingsStore store;
    if (command == QLatin1String("export-list"))
        return ExportListCommand(store, positional.at(1), err, withHistory);
    return ImportListCommand(store, positional.at(1), err);
}

int runYearCommand(const QStringList& positional, QTextStream& err)
{
    const QString& command = positional.first();
    if (positional.size() > 2) {
        err << "Usage: quorvel " << command << (command == QLatin1String("history") ? " [NAME]" : " [YEAR]") << "\n";
        return 2;
    }
    QtSettingsStore store;
    if (command == QLatin1String("history")) {
        QTextStream out(stdout);
        return HistoryCommand(store, positional.value(1), positional.size() == 2, out, err);
    }
    SystemClock clock;
    return NewYearListCommand(store, clock, positional.value(1), err);
}

// Qt takes -name for the window system's class name; share's --name is ours, and share opens no window.
QStringList OurArguments(const QStringList& arguments)
{
    const QStringList plain = WithoutQtOptions(arguments);
    const auto command = std::find_if(plain.begin() + std::min<qsizetype>(1, plain.size()), plain.end(),
                                      [](const QString& argument) { return !argument.startsWith(QLatin1Char('-')); });
    return command != plain.end() && *command == QLatin1String("share") ? arguments : plain;
}

int runShareCommand(const QCommandLineParser& parser, const Options& options, QTextStream& err)
{
    const QStringList positional = parser.positionalArguments();
    const bool share = positional.first() == QLatin1String("share");
    const bool off = parser.isSet(options.off);
    if (positional.size() != 1 || (share && off == parser.isSet(options.folder))
        || (share && !off && !parser.isSet(options.name))) {
        err << (share ? "Usage: quorvel share --folder DIR --name NAME, or quorvel share --off\n" : "Usage: quorvel sync\n");
        return 2;
    }
    QtSettingsStore store;
    SystemClock clock;
    QTextStream out(stdout);
    const QString machine = QtSettingsStore::filePath(kSettingsApplication);
    if (!share)
        return SyncCommand(store, machine, clock, out, err);
    if (off)
        return ShareOffCommand(store, err);
    return ShareCommand(store, machine, clock, parser.value(options.folder), parser.value(options.name), out, err);
}

int runGenerate(const QCommandLineParser& parser, const Options& options, QTextStream& err)
{
    PrivateClipboard clipboard;
    SystemClock clock;
    StdRandomSource random;
    std::unique_ptr<SpreadsheetProvider> spreadsheets;
    try {
        spreadsheets = CreateSpreadsheetProvider(parser.value(options.spreadsheet), clipboard, clock, random);
    } catch (const UserFacingError& error) {
        err << error.description() << "\n";
        return 2;
    }
    QtSettingsStore store;
    GenerateOptions generate{parser.value(options.list), parser.value(options.output),
                             parser.value(options.templatePath), parser.value(options.picture),
                             parser.value(options.format), parser.isSet(options.leftToBuy)};
    return GenerateCommand(generate, *spreadsheets, clipboard, store, err);
}

// --help-all lists Qt's own options too, which only a widget application knows; it needs no display.
int ShowHelpAll(int argc, char* argv[], QCommandLineParser& parser)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    parser.process(app); // prints the help and ends the program
    return 0;
}

// File names are the file system's bytes. Qt keeps paths as text and turns bytes that are not
// UTF-8 into U+FFFD, so such a name would be written or read under another name: refused.
bool IsUtf8(const char* argument)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(QByteArrayView(argument));
    return !utf8.hasError();
}

} // namespace

int RunProgram(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        if (!IsUtf8(argv[i])) {
            QTextStream(stderr) << "The argument \"" << QString::fromUtf8(argv[i])
                                << "\" is not UTF-8 text. File names are taken as UTF-8; please rename the file "
                                   "or choose another name.\n";
            return 2;
        }
        arguments.append(QFile::decodeName(argv[i]));
    }
    const Options options;
    QCommandLineParser parser;
    configure(parser, options);
    // Qt's options (-style, -platform, -reverse, ...) are left to the application object.
    const bool parsed = parser.parse(OurArguments(arguments));
    if (parsed && parser.isSet(QStringLiteral("help-all")))
        return ShowHelpAll(argc, argv, parser);
    const QStringList positional = parser.positionalArguments();
    const QString command = positional.value(0);
    QTextStream err(stderr);

    if (!parsed || parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version"))
        || command != QLatin1String("generate")) {
        if (command.isEmpty() && parsed && !parser.isSet(QStringLiteral("help"))
            && !parser.isSet(QStringLiteral("version"))) {
            WindowsOptions windows;
            windows.showSplash = !parser.isSet(options.noSplash);
            windows.spreadsheet = parser.value(options.spreadsheet);
            windows.platformNamed = NamesQtPlatform(arguments);
            return RunWindows(argc, argv, windows);
        }
        QCoreApplication app(argc, argv);
        // --help, --version and unknown options end here
        parser.process(OurArguments(QCoreApplication::arguments()));
        if (command == QLatin1String("export-list") || command == QLatin1String("import-list"))
            return runListCommand(positional, parser.isSet(options.history), err);
        if (command == QLatin1String("share") || command == QLatin1String("sync"))
            return runShareCommand(parser, options, err);
        if (command == QLatin1String("new-year") || command == QLatin1String("history"))
            return runYearCommand(positional, err);
        err << "Unknown command \"" << command << "\" (quorvel --help).\n";
        return 2;
    }

    // The sheet picture draws text, which needs the GUI module; no display is needed for it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (positional.size() != 1) {
        err << "Usage: quorvel generate --output OUT.xls|OUT.xlsx|OUT.pdf [--format xls|xlsx|pdf] [--list FILE.json]"
               " [--template PATH] [--picture OUT.png] [--left-to-buy]\n";
        return 2;
    }
    return runGenerate(parser, options, err);
}

} // namespace quorvel
