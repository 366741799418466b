#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

struct SeenBox {
    QString defaultButton;
    QStringList buttons;
};

// Shows a real question and, once it is up, notes its buttons and presses Enter.
MessageAnswer askAndPressEnter(MessageAnswer defaultButton, SeenBox& seen)
{
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text().remove(QLatin1Char('&'));
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text().remove(QLatin1Char('&'));
        QTest::keyClick(box, Qt::Key_Return);
    });
    QtMessageBoxes boxes;
    return boxes.show(QStringLiteral("Would you like to clear gift list?"), kProgramTitle, MessageButtons::YesNo,
                      MessageIcon::None, defaultButton);
}

} // namespace

TEST(QtMessageBoxes, EnterAloneGivesTheQuestionsDefaultAnswer)
{
    SeenBox seen;
    EXPECT_EQ(askAndPressEnter(MessageAnswer::No, seen), MessageAnswer::No);
    EXPECT_EQ(seen.defaultButton, QStringLiteral("No"));
    seen.buttons.sort();
    EXPECT_EQ(seen.buttons, (QStringList{"No", "Yes"}));

    SeenBox yes;
    EXPECT_EQ(askAndPressEnter(MessageAnswer::Yes, yes), MessageAnswer::Yes);
    EXPECT_EQ(yes.defaultButton, QStringLiteral("Yes"));
}
