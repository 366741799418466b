#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace quorvel {

enum class MessageIcon { None, Warning };
enum class MessageButtons { Ok, YesNo };
// Values as the message-box results are numbered: 1 OK, 6 Yes, 7 No.
enum class MessageAnswer { Ok = 1, Yes = 6, No = 7 };

inline const QString kProgramTitle = QStringLiteral("Quorvel");

// Modal message boxes. Tests answer them with a double.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // defaultButton is the answer Enter alone gives: Ok, or Yes or No for a question.
    virtual MessageAnswer show(const QString& text, const QString& title, MessageButtons buttons, MessageIcon icon,
                               MessageAnswer defaultButton) = 0;
    // A box with buttons captioned `choices`; returns the index chosen, or -1 when the box was
    // closed without a choice (Escape). Enter alone gives defaultChoice.
    virtual int choose(const QString& text, const QStringList& choices, int defaultChoice, MessageIcon icon) = 0;

    MessageAnswer show(const QString& text, const QString& title, MessageButtons buttons, MessageIcon icon)
    {
        return show(text, title, buttons, icon, buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes);
    }

    // The kinds the program uses, titled "Quorvel".
    void warn(const QString& text) { show(text, kProgramTitle, MessageButtons::Ok, MessageIcon::Warning); }
    void notify(const QString& text) { show(text, kProgramTitle, MessageButtons::Ok, MessageIcon::None); }
    bool askYesNo(const QString& text)
    {
        return show(text, kProgramTitle, MessageButtons::YesNo, MessageIcon::None) == MessageAnswer::Yes;
    }
    // A question whose Yes destroys something: Enter alone answers No.
    bool askYesNoDefaultNo(const QString& text)
    {
        return show(text, kProgramTitle, MessageButtons::YesNo, MessageIcon::None, MessageAnswer::No)
               == MessageAnswer::Yes;
    }
};

// QMessageBox over the active window.
class QtMessageBoxes final : public MessageBoxes {
public:
    using MessageBoxes::show;
    MessageAnswer show(const QString& text, const QString& title, MessageButtons buttons, MessageIcon icon,
                       MessageAnswer defaultButton) override;
    int choose(const QString& text, const QStringList& choices, int defaultChoice, MessageIcon icon) override;
};

} // namespace quorvel
