/*
 * Builds a Form1 on the fake platform, generation and skin objects, over a temporary program
 * folder and a US-English GiftList, for tests of the main window. A test calls start() itself, so
 * it can fill the lists or the folder first, and TearDown destroys the window. The helpers find
 * controls by object name, such as ListView<n> and PushButton<n>, and give null when no control
 * has that name; popup() is whichever popup is open at the moment.
 */
#pragma once

#include "AppTestSupport.h"
#include "app/Form1.h"
#include "giftlist/GiftList.h"
#include "tests/support/TestDoubles.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace quorvel::test {

// The main window on the test doubles, started and shown, with the controls a test reaches for.
class MainWindowFixture : public ::testing::Test {
protected:
    void start()
    {
        form = std::make_unique<Form1>(lists, platform.platform(), generation, skin, Form1Options{folder.path(), false});
        form->Form_Load();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // The window is made active by hand, so that key events the tests send reach it.
        QApplication::setActiveWindow(form.get());
    }
    void TearDown() override
    {
        form.reset();
        QApplication::processEvents();
    }
    template <typename T>
    T* child(const QString& name)
    {
        return form->findChild<T*>(name);
    }
    QTreeWidget* list(int number) { return child<QTreeWidget>(QStringLiteral("ListView%1").arg(number)); }
    QPushButton* button(int number) { return child<QPushButton>(QStringLiteral("PushButton%1").arg(number)); }
    QMenu* popup() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    // Names shown in a list, the hidden rows left out.
    QStringList shownNames(int number)
    {
        QStringList names;
        // Column 0 of each visible top-level row is taken, in row order.
        for (int row = 0; row < list(number)->topLevelItemCount(); ++row) {
            if (!list(number)->topLevelItem(row)->isHidden())
                names << list(number)->topLevelItem(row)->text(0);
        }
        return names;
    }

    ProgramFolderFixture folder;
    FakePlatform platform;
    FakeGeneration generation;
    SkinFramework skin;
    GiftList lists{QLocale(QLocale::English, QLocale::UnitedStates)};
    std::unique_ptr<Form1> form;
};

} // namespace quorvel::test
