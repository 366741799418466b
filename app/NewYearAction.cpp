/*
 * Turns over the year as one step. start reads the year from the platform clock and lets
 * NewYearCommand refuse it with a warning. It then asks a yes/no question whose default is no, and
 * only then pushes the command, so the step can be undone.
 */
#include "NewYearAction.h"

#include "giftlist/GiftList.h"
#include "giftlist/NewYearCommand.h"
#include "platform/Platform.h"

#include <QUndoStack>

namespace quorvel {

NewYearAction::NewYearAction(GiftList& lists, QUndoStack& history, Platform& platform, QObject* parent)
    : QAction(QStringLiteral("Start next Christmas\u2026"), parent), mLists(lists), mHistory(history), mPlatform(platform)
{
    setObjectName(QStringLiteral("StartNextChristmas"));
    setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    setShortcutVisibleInContextMenu(true);
    connect(this, &QAction::triggered, this, &NewYearAction::start);
}

void NewYearAction::start()
{
    // Local time gives the year the old lists are kept under and that the question names.
    const int year = mPlatform.clock.localNow().date().year();
    if (const QString refusal = NewYearCommand::refusal(mLists, year); !refusal.isEmpty()) {
        mPlatform.messages.warn(refusal);
        return;
    }
    if (!mPlatform.messages.askYesNoDefaultNo(
            QStringLiteral("Start next Christmas? The four lists are kept in the history under %1; everyone stays, "
                           "with presents, costs and statuses emptied.")
                .arg(year)))
        return;
    mHistory.push(new NewYearCommand(mLists, year));
}

} // namespace quorvel
