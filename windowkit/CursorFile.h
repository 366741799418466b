#pragma once

#include <QCursor>
#include <QString>

#include <optional>

namespace quorvel {

// Loads a Windows cursor file (.cur) as a cursor with its own hot spot; nothing when the file
// cannot be read as a cursor.
std::optional<QCursor> LoadCursorFile(const QString& path);

} // namespace quorvel
