/*
 * Answers the reading queries of a text interface from one string, textForReader, which each
 * subclass supplies. Each query passes that string to the segment functions of TextSegments and
 * copies the range found into the caller's offsets. Offset -2 is turned into the caret position
 * before any lookup.
 */
#include "SegmentedText.h"

#include "TextSegments.h"

namespace quorvel {

namespace {

QString Answer(const TextSegment& segment, int* startOffset, int* endOffset)
{
    *startOffset = segment.start;
    *endOffset = segment.end;
    return segment.text;
}

} // namespace

QString SegmentedText::text(int startOffset, int endOffset) const
{
    // An end of -1 stands for the end of the text.
    if (endOffset == -1)
        endOffset = characterCount();
    // An end past the text is accepted because mid clips it. Example: for "abc", 1 to 10 gives
    // "bc".
    if (startOffset < 0 || startOffset > endOffset)
        return {};
    return textForReader().mid(startOffset, endOffset - startOffset);
}

QString SegmentedText::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                        int* endOffset) const
{
    return Answer(SegmentBefore(textForReader(), atCaretFor(offset), boundaryType), startOffset, endOffset);
}

QString SegmentedText::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                       int* endOffset) const
{
    return Answer(SegmentAfter(textForReader(), atCaretFor(offset), boundaryType), startOffset, endOffset);
}

QString SegmentedText::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                    int* endOffset) const
{
    return Answer(SegmentAt(textForReader(), atCaretFor(offset), boundaryType), startOffset, endOffset);
}

int SegmentedText::characterCount() const
{
    return int(textForReader().size());
}

QString SegmentedText::attributes(int offset, int* startOffset, int* endOffset) const
{
    // There are no attributes: one empty run spans the whole text.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

int SegmentedText::atCaretFor(int offset) const
{
    return offset == -2 ? cursorPosition() : offset;
}

} // namespace quorvel
