#pragma once

#include <QAccessible>
#include <QString>

namespace quorvel {

// A piece of a text: [start, end) and what it holds.
struct TextSegment {
    int start = 0;
    int end = 0;
    QString text;
};

// The character, word, sentence, line or paragraph of a text at, before or after an offset, as a
// screen reader asks for them. Every lookup makes one pass over the text and always ends: Qt's own
// lookups spin forever at the end of a text. An offset of -1 means the end; offsets outside the
// text give an empty segment. At the end of a text a character is empty and a word, sentence or
// line is the last one, so reading at the caret after typing gives what was typed.
TextSegment SegmentAt(const QString& text, int offset, QAccessible::TextBoundaryType boundary);
TextSegment SegmentBefore(const QString& text, int offset, QAccessible::TextBoundaryType boundary);
TextSegment SegmentAfter(const QString& text, int offset, QAccessible::TextBoundaryType boundary);

} // namespace quorvel
