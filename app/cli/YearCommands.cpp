#include "YearCommands.h"

#include "giftlist/GiftArchive.h"
#include "giftlist/GiftList.h"
#include "giftlist/GiftListStorage.h"
#include "giftlist/NewYearCommand.h"

namespace quorvel {

int NewYearListCommand(SettingsStore& store, Clock& clock, const QString& yearText, QTextStream& err)
{
    bool isNumber = true;
    const int year = yearText.isEmpty() ? clock.localNow().date().year() : yearText.toInt(&isNumber);
    if (!isNumber) {
        err << "\"" << yearText << "\" is no year: quorvel new-year [YEAR], for instance quorvel new-year 2025.\n";
        return 2;
    }
    if (!store.claimExclusiveUse(kSettingsApplication, StoreUse::Command)) {
        err << "Quorvel is running and holds the stored lists; use \"Start next Christmas\" there, or close it and "
               "try again.\nThe stored lists are unchanged.\n";
        return 1;
    }
    GiftList lists;
    LoadGiftList(lists, store);
    if (!store.lastError().isEmpty()) {
        err << "Cannot read the stored lists: " << store.lastError() << "\nThe stored lists are unchanged.\n";
        return 1;
    }
    if (const QString refusal = NewYearCommand::refusal(lists, year); !refusal.isEmpty()) {
        err << refusal << "\nThe stored lists are unchanged.\n";
        return 1;
    }
    NewYearCommand(lists, year).redo();
    const bool stored = StoreGiftList(lists, store);
    for (const QString& notice : store.takeNotices())
        err << notice << "\n";
    if (!stored) {
        err << "Cannot store the lists: " << store.lastError() << "\nThe stored lists are unchanged.\n";
        return 1;
    }
    return 0;
}

int HistoryCommand(SettingsStore& store, const QString& name, bool named, QTextStream& out, QTextStream& err)
{
    GiftList lists;
    LoadGiftList(lists, store);
    if (!store.lastError().isEmpty()) {
        err << "Cannot read the stored lists: " << store.lastError() << "\n";
        return 1;
    }
    if (!lists.archive().unreadable.isEmpty()) {
        err << "The stored history of earlier years cannot be read.\n";
        return 1;
    }
    for (const HistoryEntry& entry : lists.archive().all()) {
        if (!named || entry.entry.Name == name)
            out << HistoryLine(entry) << "\n";
    }
    return 0;
}

} // namespace quorvel
