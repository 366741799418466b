#pragma once

#include "giftlist/sharing/Operation.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace quorvel::sharing {

// What one device writes into the shared folder: who it is and its changes.
struct DeviceLog {
    QString device;
    // The name given when sharing was turned on ("Anna"): who "Bought by" names.
    QString name;
    std::vector<Operation> operations;
};

// Larger files are not read: no family's list comes near it.
constexpr qint64 kLargestDeviceFile = 10 * 1024 * 1024;

// The file's bytes: one line of JSON, then a line with its checksum, so a cut or changed file is
// known as such.
QByteArray EncodeDeviceFile(const DeviceLog& log);

struct DeviceFileRead {
    DeviceLog log;
    // Empty when the file was read; else why it was skipped, in words.
    QString problem;
    bool ok() const { return problem.isEmpty(); }
};

// Reads what another device wrote. Anything cut, changed, oversized or out of bounds is refused
// whole, with the reason.
DeviceFileRead DecodeDeviceFile(const QByteArray& bytes);

// The body (the file without its checksum line) read by the full JSON reader alone. The files this
// program writes are read more quickly by DecodeDeviceFile, to the same result.
DeviceFileRead DecodeDeviceFileBody(const QByteArray& body);

} // namespace quorvel::sharing
