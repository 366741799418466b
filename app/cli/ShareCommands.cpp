#include "ShareCommands.h"

#include "giftlist/sharing/SharedListSync.h"

namespace quorvel {

namespace {

bool claimStore(SettingsStore& store, QTextStream& err)
{
    if (store.claimExclusiveUse(kSettingsApplication, StoreUse::Command))
        return true;
    if (store.lastError().isEmpty())
        err << "Quorvel is running and holds the stored lists; it syncs them itself.\n";
    else
        err << store.lastError() << "\n";
    return false;
}

} // namespace

int SyncCommand(SettingsStore& store, const QString& machine, Clock& clock, QTextStream& out, QTextStream& err)
{
    if (!claimStore(store, err))
        return 1;
    const sharing::SyncResult result = sharing::SyncSharedList(
        store, machine, [&clock] { return clock.localNow().toMSecsSinceEpoch(); });
    for (const QString& notice : store.takeNotices())
        err << notice << "\n";
    if (!result.ok()) {
        err << result.problem << "\nThe stored lists are unchanged.\n";
        return 1;
    }
    for (const QString& change : result.changes)
        out << change << "\n";
    for (const QString& warning : result.warnings)
        err << warning << "\n";
    return 0;
}

int ShareCommand(SettingsStore& store, const QString& machine, Clock& clock, const QString& folder,
                 const QString& name, QTextStream& out, QTextStream& err)
{
    const sharing::SharingSettings settings{folder, name};
    if (const QString problem = sharing::SharingSettingsProblem(settings); !problem.isEmpty()) {
        err << problem << "\nSharing is unchanged.\n";
        return 1;
    }
    if (!claimStore(store, err))
        return 1;
    if (!sharing::StoreSharingSettings(store, settings)) {
        err << "Cannot store the setting: " << store.lastError() << "\n";
        return 1;
    }
    return SyncCommand(store, machine, clock, out, err);
}

int ShareOffCommand(SettingsStore& store, QTextStream& err)
{
    if (!claimStore(store, err))
        return 1;
    if (!sharing::StoreSharingSettings(store, std::nullopt)) {
        err << "Cannot store the setting: " << store.lastError() << "\n";
        return 1;
    }
    return 0;
}

} // namespace quorvel
