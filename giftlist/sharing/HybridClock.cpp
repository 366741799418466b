#include "giftlist/sharing/HybridClock.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <limits>

namespace quorvel::sharing {

namespace {
// Far enough ahead for any real clock, small enough that no arithmetic on it overflows.
constexpr std::int64_t kLatestWallMs = std::int64_t{1} << 52;

template <typename Number>
std::optional<Number> parseDecimal(const QString& text)
{
    const QByteArray digits = text.toLatin1();
    if (digits.isEmpty() || digits.size() > 20 || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return std::nullopt;
    Number value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}
} // namespace

QString HlcTimestamp::toText() const
{
    return QString::number(wallMs) + QLatin1Char('.') + QString::number(counter);
}

std::optional<HlcTimestamp> HlcTimestamp::fromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 2)
        return std::nullopt;
    const auto wall = parseDecimal<std::int64_t>(parts[0]);
    const auto counter = parseDecimal<std::uint32_t>(parts[1]);
    if (!wall || !counter || *wall > kLatestWallMs)
        return std::nullopt;
    return HlcTimestamp{*wall, *counter};
}

HybridClock::HybridClock(WallClock wallMs) : mWallMs(std::move(wallMs)) {}

HlcTimestamp HybridClock::now()
{
    const std::int64_t wall = std::clamp<std::int64_t>(mWallMs(), 0, kLatestWallMs);
    if (wall > mLast.wallMs)
        mLast = {wall, 0};
    else if (mLast.counter == std::numeric_limits<std::uint32_t>::max())
        mLast = {mLast.wallMs + 1, 0};
    else
        ++mLast.counter;
    return mLast;
}

void HybridClock::observe(const HlcTimestamp& seen)
{
    mLast = std::max(mLast, seen);
}

} // namespace quorvel::sharing
