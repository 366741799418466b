#pragma once

#include <QStringList>

namespace quorvel::workbook {

// libgsf and GLib report damaged compound files as log lines on the terminal. Once routed, their
// lines are kept per thread for the error that follows (and shown under the logging category
// "quorvel.libgsf" at debug level), never printed as they come.
void RouteLibraryLog();

// The lines logged on this thread since the last call, oldest first.
QStringList TakeLibraryMessages();

} // namespace quorvel::workbook
