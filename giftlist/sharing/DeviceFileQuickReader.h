#pragma once

#include "giftlist/sharing/DeviceFile.h"

#include <QByteArrayView>

#include <optional>

namespace quorvel::sharing {

// Reads a file body laid out exactly as EncodeDeviceFile writes it (compact JSON, members in
// order, no \u escapes) straight from its bytes, with every check of the full reader. Anything
// else, or anything the checks refuse, gives none: the full JSON reader then decides, so the
// quick reader never takes a file the full reader would refuse or read otherwise.
std::optional<DeviceLog> ReadWrittenLayout(QByteArrayView body);

} // namespace quorvel::sharing
