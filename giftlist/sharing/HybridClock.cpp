#include "giftlist/sharing/HybridClock.h"

#include <algorithm>
#include <limits>

namespace quorvel::sharing {

namespace {
// Far enough ahead for any real clock, small enough that no arithmetic on it overflows.
constexpr std::int64_t kLatestWallMs = std::int64_t{1} << 52;

// Digits only (at most 20, leading zeros allowed), no larger than largest.
template <typename Text>
std::optional<std::uint64_t> parseDecimal(Text text, std::uint64_t largest)
{
    if (text.isEmpty() || text.size() > 20)
        return std::nullopt;
    std::uint64_t value = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > largest)
            return std::nullopt;
    }
    return value;
}

// Every device file holds two readings an operation: read without searching or copying.
template <typename Text>
std::optional<HlcTimestamp> timestampFromText(Text text)
{
    qsizetype dot = 0;
    while (dot < text.size() && text[dot].unicode() != u'.')
        ++dot;
    if (dot == text.size())
        return std::nullopt;
    const auto wall = parseDecimal(text.left(dot), kLatestWallMs);
    const auto counter = parseDecimal(text.mid(dot + 1), std::numeric_limits<std::uint32_t>::max());
    if (!wall || !counter)
        return std::nullopt;
    return HlcTimestamp{std::int64_t(*wall), std::uint32_t(*counter)};
}
} // namespace

QString HlcTimestamp::toText() const
{
    return QString::number(wallMs) + QLatin1Char('.') + QString::number(counter);
}

std::optional<HlcTimestamp> HlcTimestamp::fromText(QStringView text)
{
    return timestampFromText(text);
}

std::optional<HlcTimestamp> HlcTimestamp::fromText(QLatin1StringView text)
{
    return timestampFromText(text);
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
