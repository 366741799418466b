#pragma once

#include "giftlist/GiftListJson.h"

#include <QString>
#include <QStringList>

class QUndoStack;

namespace quorvel {

class GiftList;
struct Platform;

// What becomes of the lists when the program is left. They are stored, unless they could not be
// read at the start and were not changed since (so what could not be read is never overwritten
// with less). When storing fails, the user tries again, saves the lists as a file or leaves them;
// the system's request to end never waits for an answer and keeps them in a recovery file.
class ClosingStore {
public:
    ClosingStore(GiftList& lists, Platform& platform);

    // Right after the stored lists were loaded (readProblem: why they could not be read). Offers
    // lists kept at an earlier end request (one step on `history`), and says at once when the
    // store cannot be written.
    void afterLoad(const QString& readProblem, QUndoStack& history);

    // The user leaves: true when the program may end. Without mayStay the user cannot stay.
    bool leave(bool mayStay = true);

    // The system asks the program to end: nothing is asked; where the lists went is said on
    // stderr. Returns the exit code.
    int end();

    // An end request came during the start: what is left of the start asks nothing.
    void stopAsking() { mAsking = false; }

    static const QStringList& failureChoices();

private:
    enum Choice { Retry, SaveAs, LeaveUnsaved };

    bool mustStore() const;
    bool store(bool tellNotices);
    bool saveAs();
    void offerRecovered(QUndoStack& history);
    GiftLists current() const;

    GiftList& mLists;
    Platform& mPlatform;
    bool mAsking = true;
    bool mReadFailed = false;
    GiftLists mLoaded;
};

} // namespace quorvel
