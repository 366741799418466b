#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace quorvel {

// Empty when `path` is missing or is (or links to) a regular file; otherwise why it must not be
// read or replaced, as a sentence naming the path. Never opens the file, so a FIFO cannot hang.
QString NotRegularFileProblem(const QString& path);

// The sentence NotRegularFileProblem gives for a file of the given mode.
QString NotRegularFileText(const QString& path, mode_t mode);

// Reads a whole regular file (links followed) without ever blocking on a FIFO or reading a
// device. Returns the empty text on success, else a sentence naming the path and the reason.
// A file larger than `maxBytes` is refused.
QString ReadRegularFile(const QString& path, QByteArray& contents, qint64 maxBytes = qint64(1) << 30);

} // namespace quorvel
