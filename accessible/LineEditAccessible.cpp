/*
 * Gives a screen reader its view of a QLineEdit. The value, description, state and the editing
 * half of the text interface act on the box directly, while piece-by-piece reading comes from
 * SegmentedText through shownText. Because shownText masks the text for echo modes other than
 * Normal, lengths, offsets and character rectangles all refer to what the box shows. The signals
 * added in the constructor make the objects connected to them appear as controlled by the box.
 */
#include "LineEditAccessible.h"


#include <QFontMetrics>
#include <QLineEdit>

namespace quorvel {

LineEditAccessible::LineEditAccessible(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText)
{
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit* LineEditAccessible::box() const
{
    return static_cast<QLineEdit*>(widget());
}

QString LineEditAccessible::shownText() const
{
    switch (box()->echoMode()) {
    case QLineEdit::Normal:
        return box()->text();
    case QLineEdit::NoEcho:
        return {};
    default:
        // Each echo mode other than Normal and NoEcho gives one star per character: 6 characters
        // give 6 stars, which keeps offsets in line with the stored text.
        return QString(box()->text().size(), QLatin1Char('*'));
    }
}

QString LineEditAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return shownText();
    QString said = QAccessibleWidget::text(t);
    // The hint stands for an empty box only: a box holding a value is not "no budget".
    if (said.isEmpty() && t == QAccessible::Description && box()->text().isEmpty())
        said = box()->placeholderText();
    return said;
}

void LineEditAccessible::setText(QAccessible::Text t, const QString& text)
{
    // Only the value is written to the box; any other kind goes to the widget's accessible texts.
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    box()->setText(text);
}

QAccessible::State LineEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !box()->isReadOnly();
    state.readOnly = box()->isReadOnly();
    state.selectableText = true;
    // Every echo mode that is not Normal counts as a password box, NoEcho included.
    state.passwordEdit = box()->echoMode() != QLineEdit::Normal;
    return state;
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // A line edit has one selection. Any other index, or no selected text, reports 0 to 0.
    if (selectionIndex != 0 || !box()->hasSelectedText())
        return;
    *startOffset = box()->selectionStart();
    *endOffset = box()->selectionEnd();
}

int LineEditAccessible::selectionCount() const
{
    return box()->hasSelectedText() ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset)
{
    // Because there is only one selection, adding a selection replaces the current one.
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        box()->deselect();
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // QLineEdit takes a start and a length. Example: offsets 2 to 5 become setSelection(2, 3).
    if (selectionIndex == 0)
        box()->setSelection(startOffset, endOffset - startOffset);
}

int LineEditAccessible::cursorPosition() const
{
    return box()->cursorPosition();
}

void LineEditAccessible::setCursorPosition(int position)
{
    box()->setCursorPosition(position);
}

QRect LineEditAccessible::characterRect(int offset) const
{
    const QString shown = shownText();
    // Offsets past the last character, the end of the text included, have no rectangle.
    if (offset < 0 || offset >= shown.size())
        return {};
    // Measured from the caret, which knows how far the box has scrolled its text.
    const QFontMetrics metrics(box()->font());
    const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The caret's x minus the width of the text before it gives where character 0 is drawn,
    // however far the box has scrolled. Example: caret centre at 50 with 30 pixels of text before
    // it puts the text's start at 20, and character 2 at 20 plus the width of the first 2
    // characters.
    const int caretX = caret.center().x() - metrics.horizontalAdvance(shown.left(box()->cursorPosition()));
    const int left = caretX + metrics.horizontalAdvance(shown.left(offset));
    const int width = metrics.horizontalAdvance(shown.mid(offset, 1));
    const QRect local(left, caret.top(), width, caret.height());
    // The rectangle is built in the box's own coordinates and mapped to the screen only at the
    // end.
    return QRect(box()->mapToGlobal(local.topLeft()), local.size());
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = box()->mapFromGlobal(point);
    // A point outside the box gives -1, meaning no character.
    if (!box()->rect().contains(local))
        return -1;
    return box()->cursorPositionAt(local);
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // Moving the caret to the end first and then to the start makes the box scroll both ends into
    // view where they fit, and leaves the caret at the start.
    box()->setCursorPosition(endIndex);
    box()->setCursorPosition(startIndex);
}

} // namespace quorvel
