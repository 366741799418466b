#pragma once

#include "platform/Clock.h"
#include "platform/SettingsStore.h"

#include <QString>
#include <QTextStream>

namespace quorvel {

// quorvel share --folder DIR --name NAME: shares this store's lists through DIR (a folder Syncthing,
// Nextcloud or a network share keeps in step) and syncs once. `machine` is the settings file's path.
int ShareCommand(SettingsStore& store, const QString& machine, Clock& clock, const QString& folder,
                 const QString& name, QTextStream& out, QTextStream& err);
// quorvel share --off: the lists stay as they are, no longer shared.
int ShareOffCommand(SettingsStore& store, QTextStream& err);
// quorvel sync: writes this computer's changes, merges the others' and prints what changed.
int SyncCommand(SettingsStore& store, const QString& machine, Clock& clock, QTextStream& out, QTextStream& err);

} // namespace quorvel
