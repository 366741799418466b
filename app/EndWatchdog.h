#pragma once

#include "accessibility/ListChangeText.h"

#include <QLocale>
#include <QObject>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace quorvel {

class GiftList;

// Keeps a copy of the lists in a recovery file, offered at the next start; from any thread.
void KeepListsForRecovery(const ListsSnapshot& copy);

// Stores the lists when the system asks the program to end (SIGTERM, SIGHUP, SIGINT) and the
// window's thread does not answer in time, as when it hangs inside a screen reader's request.
// It keeps a copy of the lists, taken after every change, and a thread of its own that waits for
// the signal; the window's own end (which stores and quits) goes on as before when it answers.
// Construct after EndRequests: its handler is called on as well.
class EndWatchdog final : public QObject {
    Q_OBJECT
public:
    using Store = std::function<void(const ListsSnapshot&)>;
    using End = std::function<void()>;

    EndWatchdog(const GiftList& lists, Store store, std::chrono::milliseconds patience = std::chrono::seconds(3),
                End end = [] { std::_Exit(0); });
    ~EndWatchdog() override;

private:
    void watch();
    void keepCopy();

    const GiftList& mLists;
    Store mStore;
    std::chrono::milliseconds mPatience;
    End mEnd;

    std::mutex mMutex;
    std::condition_variable mAnswered;
    ListsSnapshot mCopy;
    bool mWindowAnswered = false;
    bool mProgramEnding = false; // the window's thread left its event loop and ends the program
    std::thread mThread;
};

} // namespace quorvel
