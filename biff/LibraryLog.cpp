/*
 * Collects GLib and libgsf log messages per thread instead of printing them. RouteLibraryLog
 * installs Keep once as GLib's default handler. Keep formats, logs and stores each line, and
 * TakeLibraryMessages hands over this thread's lines and empties them.
 */
#include "LibraryLog.h"

#include <QLoggingCategory>

#include <glib.h>

#include <mutex>

namespace quorvel::workbook {

namespace {

Q_LOGGING_CATEGORY(libraryLog, "quorvel.libgsf", QtWarningMsg)

// Bounded: a damaged file can make a library complain once per sector.
constexpr qsizetype kKeptLines = 16;

QStringList& Kept()
{
    thread_local QStringList lines;
    return lines;
}

void Keep(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer)
{
    const QString line = QStringLiteral("%1: %2").arg(QString::fromUtf8(domain ? domain : "GLib"),
                                                      QString::fromUtf8(message ? message : ""));
    qCDebug(libraryLog).noquote() << line;
    QStringList& lines = Kept();
    // Lines past the sixteenth are still logged at debug level but are not kept.
    if (lines.size() < kKeptLines)
        lines.append(line);
}

} // namespace

void RouteLibraryLog()
{
    static std::once_flag once;
    std::call_once(once, [] { g_log_set_default_handler(Keep, nullptr); });
}

QStringList TakeLibraryMessages()
{
    return std::exchange(Kept(), {});
}

} // namespace quorvel::workbook
