#include "giftlist/sharing/HybridClock.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace quorvel::sharing {

namespace {
// Far enough ahead for any real clock, small enough that no arithmetic on it overflows.
constexpr std::int64_t kLatestWallMs = std::int64_t{1} << 52;

template <typename Number>
std::optional<Number> parseDecimal(QStringView text)
{
    if (text.isEmpty() || text.size() > 20)
        return std::nullopt;
    char digits[20];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits[i] = static_cast<char>(c);
    }
    Number value{};
    const auto [end, error] = std::from_chars(digits, digits + text.size(), value);
    if (error != std::errc() || end != digits + text.size())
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
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    const auto wall = parseDecimal<std::int64_t>(QStringView(text).left(dot));
    const auto counter = parseDecimal<std::uint32_t>(QStringView(text).mid(dot + 1));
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
