/*
 * Checks what EndWatchdog does after a SIGTERM in three cases: the window's thread never gets back
 * to its event loop, the thread answers the end request, or the watchdog is destroyed before any
 * event loop runs. The watchdog is given the lists, a store callback that copies the snapshot into
 * `kept`, a 200 ms wait and an end callback that counts calls in `ends`. The tests then read those
 * two values. Only a thread that does not answer should lead to a stored copy and to an end call.
 */
#include "tests/support/TestDoubles.h"
#include "app/EndWatchdog.h"
#include "giftlist/GiftList.h"
#include "platform/EndRequests.h"

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <optional>
#include <csignal>
#include <thread>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using namespace std::chrono_literals;

const QLocale kLocale(QLocale::English, QLocale::UnitedStates);

// The members are built in the order they are declared and destroyed in reverse, so the watchdog
// is destroyed first and its callbacks, which capture this, never write into kept or ends after
// they are gone.
struct Ending {
    GiftList lists{kLocale};
    std::optional<ListsSnapshot> kept;
    EndRequests requests;
    std::atomic<int> ends = 0;
    EndWatchdog watchdog{lists, [this](const ListsSnapshot& copy) { kept = copy; }, 200ms, [this] { ++ends; }};

    void change(const QString& name) { lists.replaceEntries(GiftCategory::Friends, {GiftEntry{name, {}, {}, {}, {}}}); }
    std::vector<GiftEntry> storedFriends() const
    {
        // A value-initialised list stands in when nothing was kept, so tests compare against an
        // empty vector instead of dereferencing an empty optional.
        return kept ? (*kept)[size_t(CategoryIndex(GiftCategory::Friends))] : std::vector<GiftEntry>{};
    }
};

TEST(EndWatchdog, AWindowThreadThatHangsAtTheEndStillHasTheListsStoredWithTheLastChange)
{
    Ending ending;
    ending.change(QStringLiteral("Ann"));
    ending.change(QStringLiteral("Bea"));
    // The wait that follows polls at most 100 times 50 ms, 5 s in all, so a watchdog that never
    // fires fails the test instead of hanging it.
    std::raise(SIGTERM);
    // The window's thread hangs: it never returns to its event loop while this runs.
    for (int waited = 0; ending.ends == 0 && waited < 100; ++waited)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(ending.ends, 1);
    // Only the second name is expected, so the snapshot shows the lists as they are when the
    // watchdog acts, not as they were at the first change.
    EXPECT_EQ(ending.storedFriends(), (std::vector<GiftEntry>{{QStringLiteral("Bea"), {}, {}, {}, {}}}));
}

TEST(EndWatchdog, AWindowThreadThatAnswersEndsTheProgramItself)
{
    Ending ending;
    ending.change(QStringLiteral("Ann"));
    QSignalSpy asked(&ending.requests, &EndRequests::endRequested);
    std::raise(SIGTERM);
    // This runs the event loop for 600 ms, three times the watchdog's 200 ms, so the window's
    // thread is free to answer the request.
    QTest::qWait(600);
    EXPECT_EQ(asked.count(), 1) << "the window's own end runs as before";
    EXPECT_EQ(ending.ends, 0);
    EXPECT_TRUE(ending.storedFriends().empty()) << "keeping the lists is left to the window";
}

TEST(EndWatchdog, AWindowThreadThatEndsTheProgramBeforeItsEventLoopAnswersLeavesNothingToRecover)
{
    std::optional<ListsSnapshot> kept;
    std::atomic<int> ends = 0;
    {
        GiftList lists{kLocale};
        EndRequests requests;
        EndWatchdog watchdog{lists, [&](const ListsSnapshot& copy) { kept = copy; }, 200ms, [&] { ++ends; }};
        std::raise(SIGTERM);
        // The window's thread stores the lists and leaves its event loop before the watchdog's question runs.
    }
    // Neither callback ran, because the watchdog was destroyed at the end of the scope before its
    // wait ran out.
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(kept.has_value()) << "a recovery file would be offered at the next start";
}

} // namespace
} // namespace quorvel
