#include "ListCommands.h"

#include "StoredLists.h"
#include "generate/SheetCapacity.h"

#include "giftlist/GiftListJson.h"
#include "giftlist/GiftListStorage.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

namespace quorvel {

namespace {

void warnOverflow(const GiftLists& lists, QTextStream& err)
{
    if (const QStringList overflow = GiftSheetOverflow(lists); !overflow.isEmpty())
        err << "Warning: " << OverflowText(overflow) << "\nThe lists are kept whole; generate refuses them until they fit.\n";
}

void tellNotices(SettingsStore& store, QTextStream& err)
{
    for (const QString& notice : store.takeNotices())
        err << notice << "\n";
}

} // namespace

int ExportListCommand(SettingsStore& store, const QString& path, QTextStream& err)
{
    GiftLists lists;
    try {
        lists = ReadStoredLists(store);
    } catch (const UserFacingError& error) {
        err << error.description() << "\n" << path << " was not written.\n";
        return 1;
    }
    // Everything the store holds goes out, so nothing is lost; what a workbook cannot hold is said.
    if (const FileWriteResult written = WriteFileAtomically(path, GiftListsToJson(lists)); !written) {
        err << written.error << "\n";
        return 1;
    }
    warnOverflow(lists, err);
    return 0;
}

int ImportListCommand(SettingsStore& store, const QString& path, QTextStream& err)
{
    if (!store.claimExclusiveUse(kSettingsApplication, StoreUse::Command)) {
        err << "Quorvel is running and holds the stored lists; close it and import again.\n"
               "The stored lists are unchanged.\n";
        return 1;
    }
    QByteArray json;
    if (const QString problem = ReadRegularFile(path, json); !problem.isEmpty()) {
        err << problem << "\nThe stored lists are unchanged.\n";
        return 1;
    }
    GiftLists lists;
    try {
        lists = GiftListsFromJson(json);
    } catch (const UserFacingError& error) {
        err << "Cannot import " << path << ": " << error.description() << "\nThe stored lists are unchanged.\n";
        return 1;
    }
    GiftList list;
    for (GiftCategory category : kGiftCategories)
        list.replaceEntries(category, lists[CategoryIndex(category)]);
    const bool stored = StoreGiftList(list, store);
    tellNotices(store, err);
    if (!stored) {
        err << "Cannot store the lists: " << store.lastError() << "\nThe stored lists are unchanged.\n";
        return 1;
    }
    warnOverflow(lists, err);
    return 0;
}

} // namespace quorvel
