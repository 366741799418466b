#pragma once

#include "platform/SettingsStore.h"

#include <QString>
#include <QTextStream>

namespace quorvel {

// quorvel export-list [--history] FILE.json: the four stored lists as JSON; with the history of
// earlier years as the member "History" when asked.
int ExportListCommand(SettingsStore& store, const QString& path, QTextStream& err, bool withHistory = false);

// quorvel import-list FILE.json: replaces the four stored lists; a bad file changes nothing. The
// history stays, unless the file holds one ("History"), which then replaces it.
int ImportListCommand(SettingsStore& store, const QString& path, QTextStream& err);

} // namespace quorvel
