/*
 * Splits a text into pieces of one boundary kind and finds the piece that holds, comes before or
 * comes after an offset. Boundaries builds the sorted list of cuts afresh on each call. SegmentAt
 * finds the piece by binary search. SegmentBefore and SegmentAfter step one piece back or on by
 * calling SegmentAt just before the current piece's start or at its end. Offset -1 stands for the
 * end of the text, and an offset outside 0 to the length gives a default segment.
 */
#include "TextSegments.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace quorvel {

namespace {

// Where the pieces of the given kind start and end, 0 and the length included, in order.
std::vector<int> Boundaries(const QString& text, QAccessible::TextBoundaryType boundary)
{
    const int length = int(text.size());
    std::vector<int> cuts{0};
    const auto addFinder = [&](QTextBoundaryFinder::BoundaryType type, bool itemEdgesOnly) {
        QTextBoundaryFinder finder(type, text);
        // Only boundaries strictly inside the text are taken. 0 and the length are added around
        // them, so neither appears twice.
        for (int position = int(finder.toNextBoundary()); position > 0 && position < length;
             position = int(finder.toNextBoundary())) {
            const auto reasons = finder.boundaryReasons();
            // For words only positions that start or end a word are kept, so there are no cuts
            // inside a run of spaces or signs.
            if (!itemEdgesOnly || (reasons & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)))
                cuts.push_back(position);
        }
    };
    switch (boundary) {
    case QAccessible::CharBoundary:
        addFinder(QTextBoundaryFinder::Grapheme, false);
        break;
    case QAccessible::WordBoundary:
        // Words and the spaces or signs between them take turns.
        addFinder(QTextBoundaryFinder::Word, true);
        break;
    case QAccessible::SentenceBoundary:
        addFinder(QTextBoundaryFinder::Sentence, false);
        break;
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        for (int i = 0; i < length; ++i) {
            // Cuts fall after each newline except one that ends the text. Example: "a\nb\n" gives
            // cuts 0, 2 and 4, two lines, the second keeping its newline.
            if (text[i] == QLatin1Char('\n') && i + 1 < length)
                cuts.push_back(i + 1);
        }
        break;
    case QAccessible::NoBoundary:
        // NoBoundary keeps only 0 and the length, so the whole text is one piece.
        break;
    }
    // An empty text keeps the single cut 0 and so has no piece.
    if (length > 0)
        cuts.push_back(length);
    return cuts;
}

TextSegment Piece(const QString& text, int start, int end)
{
    return {start, end, text.mid(start, end - start)};
}

// The index in cuts of the piece that holds offset (the last piece for the end of the text), or
// -1 when there is none.
int PieceIndex(const std::vector<int>& cuts, int offset, int length, QAccessible::TextBoundaryType boundary)
{
    // Fewer than two cuts means the text is empty.
    if (cuts.size() < 2)
        return -1;
    if (offset == length)
        return boundary == QAccessible::CharBoundary ? -1 : int(cuts.size()) - 2;
    // upper_bound finds the first cut past the offset. Example: cuts 0, 4, 5, 9 with offset 4 give
    // index 1, the piece from 4 to 5.
    const auto after = std::upper_bound(cuts.begin(), cuts.end(), offset);
    return int(after - cuts.begin()) - 1;
}

int Normalised(const QString& text, int offset)
{
    return offset == -1 ? int(text.size()) : offset;
}

bool Outside(const QString& text, int offset)
{
    return offset < 0 || offset > int(text.size());
}

} // namespace

TextSegment SegmentAt(const QString& text, int offset, QAccessible::TextBoundaryType boundary)
{
    offset = Normalised(text, offset);
    if (Outside(text, offset))
        return {};
    const int length = int(text.size());
    const std::vector<int> cuts = Boundaries(text, boundary);
    const int index = PieceIndex(cuts, offset, length, boundary);
    // With no piece, the answer is an empty segment at the offset itself.
    if (index < 0)
        return {offset, offset, {}};
    return Piece(text, cuts[size_t(index)], cuts[size_t(index) + 1]);
}

TextSegment SegmentBefore(const QString& text, int offset, QAccessible::TextBoundaryType boundary)
{
    offset = Normalised(text, offset);
    if (Outside(text, offset))
        return {};
    const TextSegment at = SegmentAt(text, offset, boundary);
    // At the first piece there is nothing before it.
    if (at.start == 0)
        return {0, 0, {}};
    return SegmentAt(text, at.start - 1, boundary);
}

TextSegment SegmentAfter(const QString& text, int offset, QAccessible::TextBoundaryType boundary)
{
    offset = Normalised(text, offset);
    if (Outside(text, offset))
        return {};
    const int length = int(text.size());
    const TextSegment at = SegmentAt(text, offset, boundary);
    // At the last piece nothing follows, and the empty segment sits at the end of the text.
    if (at.end >= length)
        return {length, length, {}};
    // One piece's end is the next piece's start, so a lookup at at.end finds the next piece.
    return SegmentAt(text, at.end, boundary);
}

} // namespace quorvel
