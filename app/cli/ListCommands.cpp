#include "ListCommands.h"

#include "StoredLists.h"
#include "generate/SheetCapacity.h"
#include "giftlist/GiftArchive.h"
#include "giftlist/GiftListJson.h"
#include "giftlist/GiftListStorage.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <QJsonDocument>

#include <algorithm>
#include <optional>

namespace quorvel {

namespace {

const QString kHistoryMember = QStringLiteral("History");

void warnOverflow(const GiftLists& lists, QTextStream& err)
{
    if (const QStringList overflow = GiftSheetOverflow(lists); !overflow.isEmpty())
        err << "Warning: " << OverflowText(overflow) << "\nThe lists are kept whole; generate refuses them until they fit.\n";
}

// An imported entry without an id is the stored one of its category and name, so other computers
// sharing the list see it changed rather than replaced.
void keepStoredIds(GiftLists& lists, const GiftList& stored)
{
    for (GiftCategory category : kGiftCategories) {
        std::vector<GiftEntry> unmatched = stored.entries(category);
        for (const auto& imported : lists)
            for (const GiftEntry& entry : imported)
                std::erase_if(unmatched, [&](const GiftEntry& old) { return old.Id == entry.Id; });
        for (GiftEntry& entry : lists[CategoryIndex(category)]) {
            if (!entry.Id.isEmpty())
                continue;
            const auto same = std::find_if(unmatched.begin(), unmatched.end(),
                                           [&](const GiftEntry& old) { return old.Name == entry.Name; });
            if (same != unmatched.end()) {
                entry.Id = same->Id;
                if (entry.Status == same->Status)
                    entry.StatusBy = same->StatusBy;
                unmatched.erase(same);
            }
        }
    }
}

void tellNotices(SettingsStore& store, QTextStream& err)
{
    for (const QString& notice : store.takeNotices())
        err << notice << "\n";
}

} // namespace

int ExportListCommand(SettingsStore& store, const QString& path, QTextStream& err, bool withHistory)
{
    GiftList list;
    try {
        ReadStoredList(store, list);
    } catch (const UserFacingError& error) {
        err << error.description() << "\n" << path << " was not written.\n";
        return 1;
    }
    const GiftLists lists = ListsOf(list);
    QJsonObject root = GiftListsToJsonObject(lists);
    if (withHistory) {
        if (!list.archive().unreadable.isEmpty()) {
            err << "The stored history of earlier years cannot be read.\n" << path << " was not written.\n";
            return 1;
        }
        root.insert(kHistoryMember, ArchiveToJson(list.archive()));
    }
    // Everything the store holds goes out, so nothing is lost; what a workbook cannot hold is said.
    if (const FileWriteResult written = WriteFileAtomically(path, JsonText(root)); !written) {
        err << written.error << "\n";
        return 1;
    }
    warnOverflow(lists, err);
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
    std::optional<GiftArchive> archive;
    try {
        QJsonObject root = JsonRootObject(json);
        if (root.contains(kHistoryMember)) {
            if (!root.value(kHistoryMember).isObject())
                throw UserFacingError(QStringLiteral("\"History\" must hold the earlier years."));
            archive = ArchiveFromJson(root.take(kHistoryMember).toObject());
        }
        lists = GiftListsFromJsonObject(root);
    } catch (const UserFacingError& error) {
        err << "Cannot import " << path << ": " << error.description() << "\nThe stored lists are unchanged.\n";
        return 1;
    }
    // The history of earlier years stays unless the file brings one. A store that cannot be read
    // keeps what could be read of it: importing is how such a store is mended.
    GiftList list;
    LoadGiftList(list, store);
    if (archive)
        list.setArchive(std::move(*archive));
    keepStoredIds(lists, list);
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
