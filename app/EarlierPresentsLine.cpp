/*
 * A label that shows the earlier presents of the person in the Name box, and guards a save against
 * repeating one. showHistory reads the archive again for the entry's name whenever the entry
 * fields or the archive change. It cuts the text to the label's width and keeps the whole text for
 * the tool tip and the spoken name. confirmSave looks up an earlier year for the same name and
 * present and asks about each pair once; the pairs the user said yes to stay in mConfirmed for as
 * long as the label lives.
 */
#include "EarlierPresentsLine.h"

#include "giftlist/GiftArchive.h"
#include "giftlist/GiftList.h"
#include "platform/MessageBoxes.h"

namespace quorvel {

EarlierPresentsLine::EarlierPresentsLine(const GiftList& lists, QWidget* parent) : QLabel(parent), mLists(lists)
{
    setObjectName(QStringLiteral("HistoryLine"));
    setTextFormat(Qt::PlainText);
    connect(&lists, &GiftList::entryFieldsChanged, this, &EarlierPresentsLine::showHistory);
    connect(&lists, &GiftList::archiveChanged, this, &EarlierPresentsLine::showHistory);
    // Called once here so a name already in the fields is shown before any signal arrives.
    showHistory();
}

void EarlierPresentsLine::showHistory()
{
    // No name, no history: the earlier years are not even read.
    const QString& name = mLists.entryFields().Name;
    const QString text = name.isEmpty() ? QString() : DescribeHistory(mLists.archive().history(name));
    // Long histories end in "…"; the tool tip and the screen reader have all of it.
    setText(fontMetrics().elidedText(text, Qt::ElideRight, width()));
    setToolTip(text);
    setAccessibleName(text.isEmpty() ? QString() : QStringLiteral("Earlier presents: ") + text);
}

bool EarlierPresentsLine::confirmSave(MessageBoxes& messages)
{
    const GiftEntry& fields = mLists.entryFields();
    const std::optional<int> year = EarlierYearOf(mLists.archive(), fields.Name, fields.Present);
    // The key joins the name to the trimmed, case-folded present with a NUL character, so "Scarf "
    // and "scarf" count as one pair, and no split between name and present can make two pairs look
    // alike.
    const QString pair = fields.Name + QChar(0) + fields.Present.trimmed().toCaseFolded();
    if (!year || mConfirmed.contains(pair))
        return true;
    if (!messages.askYesNoDefaultNo(QStringLiteral("%1 got \"%2\" in %3 already. Save the same present again?")
                                        .arg(fields.Name, fields.Present.trimmed(), QString::number(*year))))
        return false;
    mConfirmed.insert(pair);
    return true;
}

} // namespace quorvel
