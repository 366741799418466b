#include "ListHistory.h"

#include "ListChangeText.h"
#include "accessible/Announcer.h"
#include "giftlist/GiftList.h"
#include "giftlist/GiftListUndo.h"
#include "giftlist/GiftTotals.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUndoStack>
#include <QWidget>

namespace quorvel {

namespace {

bool IsUndoKey(const QKeyEvent& key)
{
    return key.matches(QKeySequence::Undo);
}

bool IsRedoKey(const QKeyEvent& key)
{
    const bool ctrlY = key.key() == Qt::Key_Y && key.modifiers() == Qt::ControlModifier;
    return key.matches(QKeySequence::Redo) || ctrlY;
}

} // namespace

ListHistory::ListHistory(QWidget& window, GiftList& lists, const GiftTotals& totals, Announcer& announcer,
                         FocusRow focusRow)
    : QObject(&window)
    , mLists(lists)
    , mTotals(totals)
    , mAnnouncer(announcer)
    , mFocusRow(std::move(focusRow))
    , mStack(new QUndoStack(this))
{
    auto* undoAction = new QAction(QStringLiteral("Undo"), &window);
    undoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    connect(undoAction, &QAction::triggered, this, &ListHistory::undo);
    auto* redoAction = new QAction(QStringLiteral("Redo"), &window);
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redoAction, &QAction::triggered, this, &ListHistory::redo);
    window.addAction(undoAction);
    window.addAction(redoAction);
}

void ListHistory::record(const QString& text, const std::function<void()>& change)
{
    step(Step::Did, [&] { RecordListChange(*mStack, mLists, text, change); });
}

void ListHistory::undo()
{
    if (mStack->canUndo())
        step(Step::Undid, [this] { mStack->undo(); });
    else
        mAnnouncer.announce(QStringLiteral("Nothing to undo"));
}

void ListHistory::redo()
{
    if (mStack->canRedo())
        step(Step::Redid, [this] { mStack->redo(); });
    else
        mAnnouncer.announce(QStringLiteral("Nothing to redo"));
}

void ListHistory::step(Step kind, const std::function<void()>& change)
{
    const ListsSnapshot before = SnapshotOf(mLists);
    try {
        change();
    } catch (...) {
        // What a change that failed half way did alter is said all the same.
        tell(kind, before);
        throw;
    }
    tell(kind, before);
}

void ListHistory::tell(Step kind, const ListsSnapshot& before)
{
    const ListsSnapshot after = SnapshotOf(mLists);
    const std::optional<ListChangeText> said = DescribeListChange(before, after, mLists.currentCategory());
    if (!said)
        return;
    // An undo names the change it took back, as that change was named when it was done.
    const QString sentence = kind == Step::Undid
                                 ? QStringLiteral("Undone: ")
                                       + DescribeListChange(after, before, mLists.currentCategory())->sentence
                             : kind == Step::Redid ? QStringLiteral("Redone: ") + said->sentence
                                                   : said->sentence;
    mAnnouncer.announce(sentence + QStringLiteral(". ") + mTotals.shownText());
    if (kind != Step::Did)
        mFocusRow(said->category, said->row);
}

void ListHistory::shareKeysWith(QLineEdit& box)
{
    box.installEventFilter(this);
}

bool ListHistory::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* box = qobject_cast<QLineEdit*>(watched);
        const auto& key = *static_cast<QKeyEvent*>(event);
        // Not taken by the box, the key goes on to the window's undo and redo.
        if (box && ((IsUndoKey(key) && !box->isUndoAvailable()) || (IsRedoKey(key) && !box->isRedoAvailable())))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quorvel
