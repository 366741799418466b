#pragma once

#include "giftlist/sharing/DeviceFile.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace quorvel::sharing {

// What the readers of a device file check alike, whichever way they read it.

inline const QString kDeviceFileFormat = QStringLiteral("quorvel-shared-list");
constexpr int kDeviceFileVersion = 1;
// JSON holds integers exactly up to 2^53.
constexpr std::uint64_t kLargestSequence = std::uint64_t{1} << 53;

// Why the file's device id or name cannot be taken (empty when they can).
QString DeviceProblem(const QString& device, const QString& name);

// One operation from its parts as read, or why it is none ("has a bad clock").
QString CheckedOperation(std::optional<HlcTimestamp> clock, std::optional<std::uint64_t> sequence, QString person,
                         QString field, QString value, std::optional<HlcTimestamp> replaces, const QString& device,
                         Operation& op);

} // namespace quorvel::sharing
