#pragma once

#include "giftlist/GiftListJson.h"
#include "giftlist/sharing/Claims.h"
#include "giftlist/sharing/HybridClock.h"
#include "giftlist/sharing/SharedFolder.h"
#include "platform/FileService.h"
#include "platform/SettingsStore.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::sharing {

inline const QString kSharedFolderKey = QStringLiteral("Shared Folder");
inline const QString kSharedNameKey = QStringLiteral("Shared Name");
inline const QString kDeviceIdKey = QStringLiteral("Device Id");
inline const QString kDeviceFingerprintKey = QStringLiteral("Device Fingerprint");
// The people as last merged: local changes are what turned this into the stored lists.
inline const QString kSharedBaseKey = QStringLiteral("Shared Base");
// The folder's files already reported as skipped, so each is told once.
inline const QString kSharedSkippedKey = QStringLiteral("Shared Skipped");

struct SharingSettings {
    QString folder;
    // Who this computer's claims name ("Bought by Anna").
    QString name;
};

// The sharing this store is set up for; none when sharing is off.
std::optional<SharingSettings> ReadSharingSettings(SettingsStore& store);
// Why the folder or name cannot be used (empty when they can).
QString SharingSettingsProblem(const SharingSettings& settings);
bool StoreSharingSettings(SettingsStore& store, const std::optional<SharingSettings>& settings);

struct SyncResult {
    // Why nothing was synced (empty when it was): the stored lists and this device's file are then as before.
    QString problem;
    // What the others changed: "Added Mom to Family", "Ben set Mom's status to Bought".
    QStringList changes;
    // Two claims of one present made without knowing of each other, and files newly skipped.
    QStringList warnings;
    // The lists as merged and stored, and the presents claimed more than once.
    GiftLists lists;
    RivalClaims rivals;
    // This computer's id: its file in the folder is "quorvel-<device>.json".
    QString device;
    bool ok() const { return problem.isEmpty(); }
};

// Writes this device's changes to its file in the shared folder, merges every device's file and
// stores the merged lists and the new base in one write. `machine` is where the settings live
// (MachineFingerprint): settings copied elsewhere take a new device id.
SyncResult SyncSharedList(SettingsStore& store, const QString& machine, HybridClock::WallClock wallMs,
                          FileService& files = SystemFiles());
// The same with the shared folder already read: the window reads it away from its own thread. A
// read of another folder than the store shares is refused.
SyncResult SyncSharedList(SettingsStore& store, const QString& machine, HybridClock::WallClock wallMs,
                          const FolderRead& read, FileService& files = SystemFiles());

} // namespace quorvel::sharing
