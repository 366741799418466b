#include "MessageBoxes.h"

#include "DialogOwner.h"

#include <QMessageBox>

namespace quorvel {

MessageAnswer QtMessageBoxes::show(const QString& text, const QString& title, MessageButtons buttons,
                                   MessageIcon icon, MessageAnswer defaultButton)
{
    // The texts break lines with CR LF or a bare CR; a label breaks them at LF only.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, title,
                    shown, QMessageBox::NoButton);
    StandOverActiveWindow(box);
    box.setTextFormat(Qt::PlainText);
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(defaultButton == MessageAnswer::No ? QMessageBox::No : QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int result = box.exec();
    if (buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

} // namespace quorvel
