#pragma once

#include <QString>

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>

namespace quorvel::sharing {

// A hybrid logical clock reading: wall time in milliseconds, and a counter that orders readings
// within one millisecond or while the wall clock lags behind what another device has seen.
struct HlcTimestamp {
    std::int64_t wallMs = 0;
    std::uint32_t counter = 0;

    auto operator<=>(const HlcTimestamp&) const = default;
    bool isZero() const { return wallMs == 0 && counter == 0; }

    // "1765187700000.3": what the shared files hold.
    QString toText() const;
    static std::optional<HlcTimestamp> fromText(QStringView text);
    static std::optional<HlcTimestamp> fromText(QLatin1StringView text);
};

// Readings that never go backwards and always follow every reading seen from other devices, so
// a change made after seeing another device's change wins over it even when this device's
// wall clock is behind.
class HybridClock {
public:
    using WallClock = std::function<std::int64_t()>;
    explicit HybridClock(WallClock wallMs);

    HlcTimestamp now();
    void observe(const HlcTimestamp& seen);
    HlcTimestamp last() const { return mLast; }

private:
    WallClock mWallMs;
    HlcTimestamp mLast;
};

} // namespace quorvel::sharing
