/*
 * Runs one sync of the stored gift lists with the shared folder. Local edits are what turned the
 * base (the people as last merged, kept in the settings) into the stored lists. They are laid over
 * the merge of every device's file, recorded as this device's operations and written to its own
 * file. All logs are then merged again, put into the lists and stored with the new base, device id
 * and skipped files in one write, which is left out when nothing differs.
 */
#include "giftlist/sharing/SharedListSync.h"

#include "giftlist/GiftListStorage.h"
#include "giftlist/sharing/DeviceIdentity.h"
#include "giftlist/sharing/SharedFields.h"
#include "giftlist/sharing/SharedFolder.h"
#include "giftlist/sharing/SharedPeopleLists.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <map>

namespace quorvel::sharing {

namespace {

QString setting(SettingsStore& store, const QString& key)
{
    return store.read(kSettingsApplication, kSettingsSection, key);
}

// The local changes, base to store, laid over what all devices agree on: fields this computer did
// not touch keep the others' newer values.
PeopleSnapshot withLocalChanges(const SharedPeople& merged, const PeopleSnapshot& base, const PeopleSnapshot& stored,
                                const QString& name)
{
    // Example: the base holds Name=Mom, Likes=tea; the stored lists hold Name=Mom, Likes=coffee;
    // another device set Name=Mother. Only Likes differs from the base, so after holds
    // Name=Mother, Likes=coffee.
    PeopleSnapshot after = VisiblePeople(merged);
    for (const auto& [id, fields] : stored) {
        const auto old = base.find(id);
        PersonFields changed;
        for (const auto& [field, text] : fields)
            if (old == base.end() || !old->second.contains(field) || old->second.at(field) != text)
                changed[field] = text;
        // A status set here is this computer's claim, unless who set it was given with it (an import).
        if (changed.contains(Field::Status) && (!changed.contains(Field::StatusBy) || fields.at(Field::StatusBy).isEmpty()))
            changed[Field::StatusBy] = fields.at(Field::Status) == QLatin1String("Idea") ? QString() : name;
        if (changed.empty())
            continue;
        // An edit to someone another computer deleted brings them back whole.
        PersonFields& person = after[id];
        // Empty means the merge does not show the person (new here or deleted elsewhere), so every
        // stored field is taken, not just the changed ones.
        if (person.empty())
            person = fields;
        for (const auto& [field, text] : changed)
            person[field] = text;
    }
    // A person in the base who is no longer stored was deleted here and is dropped from the
    // result, which record then turns into a Deleted operation.
    for (const auto& [id, fields] : base)
        if (!stored.contains(id))
            after.erase(id);
    return after;
}

// Beside each person in the base: the clock of the status they had, so a claim made here is known
// as made on top of that status, even when another computer's claim arrived in between.
const QString kStatusClock = QStringLiteral("StatusClock");

SharedPeople statusesAsOfBase(SharedPeople merged, const PeopleSnapshot& base)
{
    // Works on a copy: only the input to record sees the base's status clock, so add writes that
    // clock as replaces, while the merge itself is left untouched.
    for (auto& [id, person] : merged) {
        const auto old = base.find(id);
        const auto status = person.fields.find(Field::Status);
        if (old == base.end() || status == person.fields.end() || !old->second.contains(kStatusClock))
            continue;
        // An unreadable clock text leaves the merged clock in place.
        if (const auto clock = HlcTimestamp::fromText(old->second.at(kStatusClock)))
            status->second.clock = *clock;
    }
    return merged;
}

PeopleSnapshot baseOf(const SharedPeople& merged, PeopleSnapshot people)
{
    // merged.at throws for an id the merge lacks, so every person passed in here must come from
    // merged.
    for (auto& [id, fields] : people)
        if (const Operation* status = merged.at(id).winner(Field::Status))
            fields[kStatusClock] = status->clock.toText();
    return people;
}

// Entries whose id is damaged or twice in the store get new ones before they are shared.
void mendIds(GiftList& lists)
{
    // seen spans all categories, so an id already used in an earlier category is replaced too; the
    // first holder keeps it.
    QSet<QString> seen;
    for (GiftCategory category : kGiftCategories) {
        std::vector<GiftEntry> entries = lists.entries(category);
        bool mended = false;
        for (GiftEntry& entry : entries) {
            if (!IsSharedId(entry.Id) || seen.contains(entry.Id)) {
                entry.Id = NewSharedId();
                mended = true;
            }
            seen.insert(entry.Id);
        }
        if (mended)
            lists.replaceEntries(category, std::move(entries));
    }
}

// This device's operations as its file (and any copies the engine made of it) hold them.
std::vector<Operation> ownOperations(const FolderRead& folder, const QString& device)
{
    // Keyed by sequence, the same operation in the device's file and in a conflict copy counts
    // once, and the log read later wins for that sequence. Operations naming another device are
    // ignored.
    std::map<std::uint64_t, Operation> bySequence;
    for (const DeviceLog& log : folder.logs)
        if (log.device == device)
            for (const Operation& op : log.operations)
                if (op.device == device)
                    bySequence.insert_or_assign(op.sequence, op);
    std::vector<Operation> operations;
    for (auto& [sequence, op] : bySequence)
        operations.push_back(std::move(op));
    return operations;
}

QStringList newlySkipped(const FolderRead& folder, QStringList& reported)
{
    QStringList warnings;
    QStringList now;
    for (const SkippedFile& file : folder.skipped) {
        now << file.fileName;
        if (!reported.contains(file.fileName))
            warnings << QStringLiteral("Skipped %1 in the shared folder: %2.").arg(file.fileName, file.problem);
    }
    // Only files skipped in this read stay reported, so a file that reads again and later fails is
    // warned about anew.
    reported = now;
    return warnings;
}

} // namespace

std::optional<SharingSettings> ReadSharingSettings(SettingsStore& store)
{
    SharingSettings settings{setting(store, kSharedFolderKey), setting(store, kSharedNameKey)};
    // An empty folder setting means sharing is off, whatever name is stored.
    if (settings.folder.isEmpty())
        return std::nullopt;
    return settings;
}

QString SharingSettingsProblem(const SharingSettings& settings)
{
    if (settings.name.trimmed().isEmpty())
        return QStringLiteral("Please give a name for this computer's claims (--name Anna).");
    if (const QString problem = FieldValueProblem(Field::StatusBy, settings.name); !problem.isEmpty())
        return QStringLiteral("The name %1.").arg(problem);
    const QFileInfo folder(settings.folder);
    if (!folder.isDir())
        return QStringLiteral("The shared folder %1 does not exist or is no folder.").arg(settings.folder);
    if (!folder.isWritable())
        return QStringLiteral("The shared folder %1 cannot be written.").arg(settings.folder);
    return {};
}

bool StoreSharingSettings(SettingsStore& store, const std::optional<SharingSettings>& settings)
{
    // The folder is kept as an absolute path, and that exact text is what a read's folder must
    // equal.
    SettingsValues values{{kSharedFolderKey, settings ? QDir(settings->folder).absolutePath() : QString()},
                          {kSharedNameKey, settings ? settings->name : QString()}};
    // Turned off, the base goes too: turned on again, everything stored is this computer's to share.
    if (!settings)
        values.append({{kSharedBaseKey, QString()}, {kSharedSkippedKey, QString()}});
    return store.writeValues(kSettingsApplication, kSettingsSection, values);
}

SyncResult SyncSharedList(SettingsStore& store, const QString& machine, HybridClock::WallClock wallMs,
                          FileService& files)
{
    const std::optional<SharingSettings> settings = ReadSharingSettings(store);
    // Without settings an empty read is passed on, and the second overload reports sharing as off.
    return SyncSharedList(store, machine, std::move(wallMs),
                          settings ? SharedFolder(settings->folder).readAll() : FolderRead{}, files);
}

SyncResult SyncSharedList(SettingsStore& store, const QString& machine, HybridClock::WallClock wallMs,
                          const FolderRead& read, FileService& files)
{
    SyncResult result;
    const std::optional<SharingSettings> settings = ReadSharingSettings(store);
    if (!settings) {
        result.problem = QStringLiteral("Sharing is off; turn it on with: quorvel share --folder DIR --name NAME");
        return result;
    }
    // A read taken of another folder is refused rather than merged into this store.
    if (read.folder != settings->folder) {
        result.problem = QStringLiteral("The shared folder is now %1.").arg(settings->folder);
        return result;
    }
    GiftList lists;
    LoadGiftList(lists, store);
    if (!store.lastError().isEmpty()) {
        result.problem = QStringLiteral("Cannot read the stored lists: %1").arg(store.lastError());
        return result;
    }
    // This is taken before mendIds, so mended ids count as a change that must be stored.
    const PeopleSnapshot loaded = PeopleOfLists(lists);
    mendIds(lists);
    const DeviceIdentity identity = EnsureDeviceIdentity(
        {setting(store, kDeviceIdKey), setting(store, kDeviceFingerprintKey)}, MachineFingerprint(machine));
    result.device = identity.id;
    const SharedFolder folder(settings->folder);

    HybridClock clock(std::move(wallMs));
    OperationLog log(identity.id, clock);
    // This device's earlier operations come from the folder, not from the settings; with its file
    // absent, the sequence starts over at 1.
    log.load(ownOperations(read, identity.id));
    std::vector<std::vector<Operation>> logs;
    for (const DeviceLog& other : read.logs)
        if (other.device != identity.id)
            logs.push_back(other.operations);
    // Own operations go last so they can be swapped for the newly recorded ones before the second
    // merge.
    logs.push_back(log.operations());
    const SharedPeople before = MergeOperations(logs);

    const PeopleSnapshot stored = PeopleOfLists(lists);
    const PeopleSnapshot base = DecodePeople(setting(store, kSharedBaseKey));
    // A device with no file of its own writes one even when nothing changed.
    const bool ownFileThere = std::any_of(read.logs.begin(), read.logs.end(),
                                          [&](const DeviceLog& one) { return one.device == identity.id; });
    const PeopleSnapshot after = withLocalChanges(before, base, stored, settings->name);
    // A failed write returns before anything is stored, so the lists and base stay as they were
    // and the same edits are found again on the next sync.
    if (log.record(statusesAsOfBase(before, base), after) > 0 || !ownFileThere) {
        log.compact();
        if (const FileWriteResult written = folder.write({identity.id, settings->name, log.operations()}, files);
            !written) {
            result.problem = QStringLiteral("Cannot write this computer's changes into the shared folder %1: %2")
                                 .arg(settings->folder, written.error);
            return result;
        }
    }
    logs.back() = log.operations();
    // This second merge uses this device's compacted log, so the stored lists include the
    // operations just written.
    const SharedPeople merged = MergeOperations(logs);
    PutPeopleInLists(merged, lists);
    const PeopleSnapshot now = PeopleOfLists(lists);

    QStringList reported = setting(store, kSharedSkippedKey).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    result.warnings = DescribeRivalClaims(merged) + newlySkipped(read, reported);
    const SettingsValues alongside{{kDeviceIdKey, identity.id},
                                   {kDeviceFingerprintKey, identity.fingerprint},
                                   {kSharedBaseKey, EncodePeople(baseOf(merged, now))},
                                   {kSharedSkippedKey, reported.join(QLatin1Char('\n'))}};
    // A sync that changes nothing writes nothing: the window syncs every few seconds.
    const bool unchanged = now == loaded && std::all_of(alongside.begin(), alongside.end(), [&](const auto& value) {
        return setting(store, value.first) == value.second;
    });
    // The base goes in the same write as the lists, as the next sync reads local edits off the
    // difference between the two.
    if (!unchanged && !StoreGiftList(lists, store, alongside)) {
        result.problem = QStringLiteral("Cannot store the merged lists: %1").arg(store.lastError());
        return result;
    }
    // stored already holds this computer's edits, so only what the others changed shows up here.
    result.changes = DescribeChanges(stored, now);
    result.rivals = RivalClaimsOf(merged);
    for (GiftCategory category : kGiftCategories)
        result.lists[size_t(CategoryIndex(category))] = lists.entries(category);
    return result;
}

} // namespace quorvel::sharing
