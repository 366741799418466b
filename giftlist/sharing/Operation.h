#pragma once

#include "giftlist/sharing/HybridClock.h"

#include <QString>

#include <cstdint>
#include <tuple>

namespace quorvel::sharing {

// One change one device made to one field of one person. For every (person, field) the
// operation with the highest (clock, device, sequence) wins, so every machine picks the same
// value whatever order it reads the devices' files in.
struct Operation {
    HlcTimestamp clock;
    QString device;
    std::uint64_t sequence = 0;
    QString person;
    QString field;
    QString value;
    // The clock of the winning value this one replaced, as its device saw it: two claims made on
    // top of the same value were made without knowing of each other.
    HlcTimestamp replaces;

    bool operator==(const Operation&) const = default;
};

inline auto WinningKey(const Operation& op) { return std::tie(op.clock, op.device, op.sequence); }
inline bool Wins(const Operation& candidate, const Operation& current)
{
    return WinningKey(candidate) > WinningKey(current);
}

} // namespace quorvel::sharing
