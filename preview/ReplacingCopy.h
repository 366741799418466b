#pragma once

#include "platform/FileService.h"

#include <QString>

namespace quorvel {

// Copies source to target byte for byte, whole or not at all (WriteFileAtomically: a link's
// file is replaced, a replaced file keeps its permissions, a new one follows the umask, special
// files are refused). Throws UserFacingError describing the failure.
void CopyFileReplacing(const QString& source, const QString& target, FileService& files = SystemFiles());

// True when both paths name the same file (after following links and "." / ".." parts).
bool IsSameFile(const QString& first, const QString& second);

} // namespace quorvel
