#pragma once

#include "FileService.h"
#include "RegularFile.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace quorvel {

// What a checked write came to. On failure `error` is one sentence for the user that names the
// file and the reason, and the old file (if any) is exactly as it was.
struct [[nodiscard]] FileWriteResult {
    bool ok = false;
    QString error;
    // Only on failure: the target already holds the new bytes (the last step, flushing the
    // folder, failed, so the new name may not survive a power cut).
    bool targetReplaced = false;
    explicit operator bool() const { return ok; }
};

// Every file the program writes goes through here, so that it is complete and on disk, or the
// old file is untouched and the caller has a message:
//
//     if (const FileWriteResult written = WriteFileAtomically(path, bytes); !written)
//         report(written.error);
//
// The bytes go to a temporary file beside the target (".<name>.quorvel-<pid>-<random>.part",
// the visible name shortened so the whole stays within 255 bytes, readable by the user alone);
// every write is checked, the file is flushed to disk and renamed over the target, then the
// folder is flushed. Any failure removes the temporary file. Leftover ".part" files of the same
// target from processes that are gone are removed on the way.
// - A link to a regular file is followed: its target is replaced and the link stays a link.
// - Anything existing that is not a regular file (folder, FIFO, device, socket) is refused at
//   once; it is never opened.
// - A new file gets the user's umask; a replaced file keeps its mode and, where allowed, owner.
//   Permissions that cannot be given fail the write, unless the file has them anyway.
// - In a folder we may not create files in, a writable target is rewritten in place, checked,
//   and its old content put back when that fails.
// `files` is where tests inject failing writes, changes of permissions, flushes and renames.
FileWriteResult WriteFileAtomically(const QString& path, const QByteArray& contents,
                                    FileService& files = SystemFiles());

// The same write in two steps, so that several files can all be written before any of them
// replaces its old file: staging writes the temporary file beside the target, putInPlace()
// renames it over the target. A staged file not put in place is removed with the object.
class [[nodiscard]] StagedFile {
public:
    struct State;
    StagedFile(FileWriteResult result, std::unique_ptr<State> state);
    StagedFile(StagedFile&&) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    ~StagedFile();

    // Whether the new bytes are written and flushed (on failure, why not).
    const FileWriteResult& staged() const { return mResult; }
    // Only after staging succeeded, once.
    FileWriteResult putInPlace();

private:
    FileWriteResult mResult;
    std::unique_ptr<State> mState;
};

StagedFile StageFileAtomically(const QString& path, const QByteArray& contents, FileService& files = SystemFiles());

} // namespace quorvel
