#include "VisibleText.h"

#include <QFontMetricsF>

#include <algorithm>
#include <climits>
#include <vector>

namespace quorvel::workbook {

namespace {

constexpr int kFirstTry = 64;

// Grows a count of characters by doubling until `enough` says it covers what is needed; each
// try measures no more than twice what shows.
template <typename Enough> int GrowUntil(int size, Enough enough)
{
    int count = std::min(kFirstTry, size);
    while (count < size && !enough(count))
        count = std::min(size, count * 2);
    return count;
}

QString Head(const QString& text, int count)
{
    if (count < text.size() && count > 0 && text.at(count - 1).isHighSurrogate())
        ++count;
    return text.left(count);
}

QString Tail(const QString& text, int count)
{
    int from = text.size() - count;
    if (from > 0 && from < text.size() && text.at(from).isLowSurrogate())
        --from;
    return text.mid(from);
}

} // namespace

VisiblePart VisibleLine(const QString& text, const QFont& font, int reach, TextEnd end)
{
    const QFontMetrics metrics(font);
    const int size = int(text.size());
    switch (end) {
    case TextEnd::Start:
        return {Head(text, GrowUntil(size, [&](int n) { return metrics.horizontalAdvance(Head(text, n)) > reach; }))};
    case TextEnd::End:
        return {Tail(text, GrowUntil(size, [&](int n) { return metrics.horizontalAdvance(Tail(text, n)) > reach; }))};
    case TextEnd::Middle:
        break;
    }
    // Centred: the middle by width, found from the characters' own advances (to a pixel).
    const QFontMetricsF exact(font);
    std::vector<qreal> ends(std::size_t(size) + 1, 0);
    for (int i = 0; i < size; ++i)
        ends[i + 1] = ends[i] + exact.horizontalAdvance(text.at(i));
    const qreal middle = ends.back() / 2;
    const auto from = std::lower_bound(ends.begin(), ends.end(), middle - reach) - ends.begin();
    const auto to = std::upper_bound(ends.begin(), ends.end(), middle + reach) - ends.begin();
    int first = std::max(0, int(from) - 1);
    int last = std::min(size, int(to) + 1);
    if (first > 0 && text.at(first).isLowSurrogate())
        --first;
    if (last < size && text.at(last - 1).isHighSurrogate())
        ++last;
    // The part's middle lies beside the whole text's middle by half the difference of what was
    // cut at either end; right-to-left, the start is on the right.
    const int offCentre = qRound((ends[first] + ends[last] - ends.back()) / 2);
    return {text.mid(first, last - first), text.isRightToLeft() ? -offCentre : offCentre};
}

QString VisibleWrappedStart(const QString& text, const QFontMetrics& metrics, int width, int height)
{
    const QRect room(0, 0, std::max(1, width), INT_MAX / 2);
    // One more line than fits, so the last line in view breaks where the whole text breaks.
    const int needed = height + 2 * metrics.lineSpacing();
    return Head(text, GrowUntil(int(text.size()), [&](int n) {
                    return metrics.boundingRect(room, Qt::TextWordWrap, Head(text, n)).height() > needed;
                }));
}

} // namespace quorvel::workbook
