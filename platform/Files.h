#pragma once

#include <QString>

namespace quorvel {

// True when the path names an existing file whose modification time can be read.
// Never fails: an empty path, a folder path ending in a separator or any error gives false.
bool FileExists(const QString& path);

// Deletes the file; every failure (missing, read-only, a folder, a bad path) is ignored.
void DeleteFileQuietly(const QString& path);

// Creates an empty file at path, readable and writable by the user alone, where nothing is yet
// (not even a dangling link). False when something is there or the file cannot be made. A file
// written over it later keeps that mode, so temporary files in a shared folder stay private.
bool ReserveNewFile(const QString& path);

// The folder that holds the program file. QUORVEL_PROGRAM_FOLDER overrides it (tests, tools).
QString ProgramFolder();

// The user's temporary folder: the environment variable "temp" looked up without regard to
// case; where it is unset or empty, the system's temporary folder. Never the file-system root.
QString TemporaryFolder();

// Joins a folder and a name with "/" (no doubled separator).
QString JoinPath(const QString& folder, const QString& name);

} // namespace quorvel
