#pragma once

#include "SegmentedText.h"

#include <QAccessibleWidget>

class QLineEdit;

namespace quorvel {

// What a screen reader sees of an entry box: its label, its text, the caret and the selection, and
// the character, word, sentence or line at any offset through lookups that always end.
class LineEditAccessible final : public QAccessibleWidget, public SegmentedText {
public:
    explicit LineEditAccessible(QLineEdit* box);

    using SegmentedText::text;

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

private:
    QLineEdit* box() const;
    // The text as shown: a password box shows stars.
    QString shownText() const;

protected:
    QString textForReader() const override { return shownText(); }
};

} // namespace quorvel
