#include "ListCommands.h"

#include "giftlist/GiftListJson.h"
#include "giftlist/GiftListStorage.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

namespace quorvel {

namespace {

GiftLists storedLists(SettingsStore& store)
{
    GiftList list;
    LoadGiftList(list, store);
    GiftLists lists;
    for (GiftCategory category : kGiftCategories)
        lists[CategoryIndex(category)] = list.entries(category);
    return lists;
}

void tellNotices(SettingsStore& store, QTextStream& err)
{
    for (const QString& notice : store.takeNotices())
        err << notice << "\n";
}

} // namespace

int ExportListCommand(SettingsStore& store, const QString& path, QTextStream& err)
{
    const GiftLists lists = storedLists(store);
    if (!store.lastError().isEmpty()) {
        err << "Cannot read the stored lists: " << store.lastError() << "\n" << path << " was not written.\n";
        return 1;
    }
    if (const FileWriteResult written = WriteFileAtomically(path, GiftListsToJson(lists)); !written) {
        err << written.error << "\n";
        return 1;
    }
    return 0;
}

int ImportListCommand(SettingsStore& store, const QString& path, QTextStream& err)
{
    if (!store.claimExclusiveUse(kSettingsApplication, StoreUse::Command)) {
        if (store.lastError().isEmpty())
            err << "Quorvel is running and holds the stored lists; close it and import again.\n";
        else
            err << store.lastError() << "\n";
        err << "The stored lists are unchanged.\n";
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
    return 0;
}

} // namespace quorvel
