#pragma once

#include <QAccessibleInterface>

namespace quorvel {

// The reading half of a text interface for a control that shows one text: the pieces at, before
// and after an offset (see TextSegments.h), ranges of it and its length. -2 stands for the caret.
class SegmentedText : public QAccessibleTextInterface {
public:
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

protected:
    virtual QString textForReader() const = 0;

private:
    int atCaretFor(int offset) const;
};

} // namespace quorvel
