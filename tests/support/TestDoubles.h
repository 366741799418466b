#pragma once

#include "generate/WindowPorts.h"
#include "platform/Platform.h"

#include <QPageLayout>

#include <QMap>
#include <QStringList>

#include <deque>
#include <utility>
#include <vector>

namespace quorvel::test {

// Settings in memory; can be told to refuse writes or to be in use by another program.
class MemorySettingsStore final : public SettingsStore {
public:
    QString read(const QString& application, const QString& section, const QString& key,
                 const QString& defaultValue = QString()) override;
    bool writeValues(const QString& application, const QString& section, const SettingsValues& values) override;
    QString lastError() const override { return error; }
    QString writeProblem(const QString&) override { return refuseWrites ? error : QString(); }
    QStringList takeNotices() override { return std::exchange(notices, {}); }
    bool claimExclusiveUse(const QString&, StoreUse) override { return !usedElsewhere; }

    QMap<QString, QString> values; // "application/section/key"
    bool refuseWrites = false;
    bool usedElsewhere = false;
    int writes = 0;   // calls of writeValues that succeeded
    QString error;    // what lastError() says
    QStringList notices;
};

// Records every message box and answers from a queue (Yes when the queue is empty).
class FakeMessageBoxes final : public MessageBoxes {
public:
    struct Shown {
        QString text;
        QString title;
        MessageButtons buttons;
        MessageIcon icon;
        MessageAnswer defaultButton;
        QStringList choices = {}; // the captions of a box with its own choices
        int defaultChoice = -1;
    };
    using MessageBoxes::show;
    MessageAnswer show(const QString& text, const QString& title, MessageButtons buttons, MessageIcon icon,
                       MessageAnswer defaultButton) override;
    // Answers from `chosen` (-1, closed without a choice, when it is empty).
    int choose(const QString& text, const QStringList& choices, int defaultChoice, MessageIcon icon) override;

    QStringList texts() const;
    std::vector<Shown> shown;
    std::deque<MessageAnswer> answers;
    std::deque<int> chosen;
};

// Answers the save dialog from a queue (cancel when empty) and records the requests.
class FakeFileDialogs final : public FileDialogs {
public:
    QString askSaveFileName(const QString& title, const QString& filter, const QString& fileName,
                            QString* selectedFilter = nullptr) override;
    // Answers from `answers` too, and records the title.
    QString askExistingFolder(const QString& title, const QString& start) override;

    std::deque<QString> answers;
    // The filter chosen with each answer; without one, the first filter offered.
    std::deque<QString> chosenFilters;
    QStringList titles;
    QStringList filters;

private:
    QString nextAnswer();
};

// Answers the print dialog: prints into a PDF file when `pdfPath` is set, else declines.
class FakePrintDialogs final : public PrintDialogs {
public:
    bool askPrint(QPrinter& printer) override;

    QString pdfPath;
    int shown = 0;
    QPageLayout layoutShown; // the paper and orientation the dialog opened with
};

// A clock the test moves by hand.
class FakeClock final : public Clock {
public:
    double secondsSinceMidnight() override { return timeOfDay; }
    double steadySeconds() override { return steady; }
    QDateTime localNow() override { return QDateTime(today, QTime(0, 0).addMSecs(int(timeOfDay * 1000))); }
    double timeOfDay = 0;
    double steady = 0;
    QDate today{2026, 12, 24};
};

class FakeDesktopServices final : public DesktopServices {
public:
    bool openUrl(const QString& url) override
    {
        opened.append(url);
        return true;
    }
    QStringList opened;
};

// All doubles together.
class FakePlatform {
public:
    FakePlatform() : mPlatform{settings, messages, dialogs, clock, random, clipboard, desktop, printing} {}
    Platform& platform() { return mPlatform; }

    MemorySettingsStore settings;
    FakeMessageBoxes messages;
    FakeFileDialogs dialogs;
    FakeClock clock;
    StdRandomSource random;
    PrivateClipboard clipboard;
    FakeDesktopServices desktop;
    FakePrintDialogs printing;

private:
    Platform mPlatform;
};

// The preview alone: no main window behind it.
class NoMainWindow final : public MainWindowPort {
public:
    void setPointer(Pointer) override {}
    void hideWindow() override {}
    void showWindow() override {}
};

} // namespace quorvel::test
