#pragma once

class QLockFile;

namespace quorvel {

// Takes `lock`, waiting up to `timeoutMs` while a running process holds it. A lock file left by
// a process that is gone, or one that names no owner at all (empty or damaged), is taken over at
// once instead of after QLockFile's stale time.
bool TakeLockFile(QLockFile& lock, int timeoutMs);

} // namespace quorvel
