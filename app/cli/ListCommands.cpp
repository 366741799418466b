#include "ListCommands.h"

#include "giftlist/GiftArchive.h"
#include "giftlist/GiftListJson.h"
#include "giftlist/GiftListStorage.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <QJsonDocument>

#include <optional>

namespace quorvel {

namespace {

const QString kHistoryMember = QStringLiteral("History");

GiftLists storedLists(const GiftList& list)
{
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

int ExportListCommand(SettingsStore& store, const QString& path, QTextStream& err, bool withHistory)
{
    GiftList list;
    LoadGiftList(list, store);
    if (!store.lastError().isEmpty()) {
        err << "Cannot read the stored lists: " << store.lastError() << "\n" << path << " was not written.\n";
        return 1;
    }
    QByteArray json = GiftListsToJson(storedLists(list));
    if (withHistory) {
        if (!list.archive().unreadable.isEmpty()) {
            err << "The stored history of earlier years cannot be read.\n" << path << " was not written.\n";
            return 1;
        }
        QJsonObject root = GiftListsToJsonObject(storedLists(list));
        root.insert(kHistoryMember, ArchiveToJson(list.archive()));
        json = QJsonDocument(root).toJson(QJsonDocument::Indented);
    }
    if (const FileWriteResult written = WriteFileAtomically(path, json); !written) {
        err << written.error << "\n";
        return 1;
    }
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
    std::optional<GiftArchive> archive;
    try {
        QJsonObject root = JsonRootObject(json);
        if (root.contains(kHistoryMember)) {
            if (!root.value(kHistoryMember).isObject())
                throw UserFacingError(QStringLiteral("\"History\" must hold the earlier years."));
            archive = ArchiveFromJson(root.take(kHistoryMember).toObject());
        }
        lists = GiftListsFromJsonObject(root, GiftList::kMaxEntries);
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
