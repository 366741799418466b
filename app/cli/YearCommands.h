#pragma once

#include "platform/Clock.h"
#include "platform/SettingsStore.h"

#include <QString>
#include <QTextStream>

namespace quorvel {

// quorvel new-year [YEAR]: the stored lists go into the history under YEAR (this year without
// one); the people stay with Name, Likes and Email.
int NewYearListCommand(SettingsStore& store, Clock& clock, const QString& year, QTextStream& err);

// quorvel history [NAME]: the history, one tab-separated line per entry; with a name, theirs only.
int HistoryCommand(SettingsStore& store, const QString& name, bool named, QTextStream& out, QTextStream& err);

} // namespace quorvel
