#include "WindowsProgram.h"

#include "EndWatchdog.h"
#include "Form1.h"
#include "GenerationWiring.h"
#include "windowkit/SkinFramework.h"
#include "giftlist/GiftList.h"
#include "preview/Form2.h"
#include "platform/EndRequests.h"
#include "platform/Files.h"
#include "platform/NumberText.h"
#include "platform/Platform.h"
#include "resources/QuorvelResources.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace quorvel {

namespace {

// Ends the program after the window's first paint, without the window's closing step, so a
// measurement leaves the stored lists alone.
class QuitWhenPainted final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int RunWindows(int& argc, char* argv[], const WindowsOptions& options)
{
    if (!options.platformNamed && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("quorvel: there is no display to show the windows on (DISPLAY is not set);\n"
                   "the commands work without one (quorvel --help).\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    // The program ends when the main window closes or the preview is closed, and then without
    // the closing steps of the other windows; Qt's own quit would close them all first.
    QApplication::setQuitOnLastWindowClosed(false);
    initQuorvelResources();
    EndRequests endRequests; // before the store is claimed, so a claimed store is never left by a signal
    RealPlatform services;
    Platform& platform = services.platform();
    if (!ClaimSettingsForWindow(platform)) {
        const QString problem = platform.settings.lastError();
        std::fprintf(stderr, "%s\n",
                     qPrintable(problem.isEmpty() ? QStringLiteral("Quorvel is already running.") : problem));
        return 1;
    }
    GiftList lists(UserLocale());
    // Should the window's thread hang when the system ends the program, the lists are still kept.
    EndWatchdog watchdog(lists, KeepListsForRecovery);
    SkinFramework skin;
    GenerationRelay generation;

    Form1 form(lists, platform, generation, skin, Form1Options{ProgramFolder(), options.showSplash});
    // Leaving by the preview's close box stores the lists as closing the main window does.
    Form2 preview(platform, form, PreviewExit{[&] { form.closingStore().leave(false); }, {}});
    WindowsGeneration run(options.spreadsheet, platform, lists, form, preview);
    generation.setTarget(&run.run());
    preview.setWorkbookExporter(run.exporter());
    QObject::connect(&form, &Form1::closed, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);

    QuitWhenPainted quitWhenPainted;
    if (qEnvironmentVariableIsSet("QUORVEL_QUIT_WHEN_SHOWN"))
        form.installEventFilter(&quitWhenPainted);

    // The system's request to end (log-out, shutdown, a closed terminal) stores the lists without
    // a question; one that comes while they are still being loaded waits for them. Over an open
    // box (a failed store's question) the program ends at once, the box with it.
    bool loaded = false;
    bool endPending = false;
    QObject::connect(&endRequests, &EndRequests::endRequested, &app, [&] {
        if (!loaded) {
            endPending = true;
            form.closingStore().stopAsking();
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
            return;
        }
        const int code = form.closingStore().end();
        if (QApplication::activeModalWidget())
            std::_Exit(code);
        QCoreApplication::exit(code);
    });
    form.Form_Load();
    loaded = true;
    if (endPending)
        return form.closingStore().end();
    form.show();
    return app.exec();
}

} // namespace quorvel
