#pragma once

#include "SegmentedText.h"

#include <QAccessibleWidget>

class QComboBox;

namespace quorvel {

// A drop-down list as a screen reader reads it: its label, the choice it shows as its value and
// as its text, so the choice is read with the label and again whenever it changes. The text is
// all selected, as in a box that offers its choice: Orca speaks a selected text that replaces
// the old one, and so hears each new choice.
class ComboBoxAccessible final : public QAccessibleWidget, public SegmentedText {
public:
    explicit ComboBoxAccessible(QComboBox* box);

    using SegmentedText::text;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface: the choice, read only, selected, caret at its start.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}

protected:
    QString textForReader() const override;

private:
    QComboBox* box() const;
};

} // namespace quorvel
