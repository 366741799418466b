#pragma once

#include "AtomicFile.h"

namespace quorvel {

// Copies a regular file (links followed; FIFOs and devices refused without waiting on them) to
// target through WriteFileAtomically: the whole copy, or the old target as it was.
FileWriteResult CopyFileAtomically(const QString& source, const QString& target, FileService& files = SystemFiles());

} // namespace quorvel
