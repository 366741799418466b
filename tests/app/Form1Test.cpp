/*
 * Drives the main window the way a person does, with mouse clicks, key presses and focus changes.
 * Around it are a fake platform (settings, message boxes, dialogs, clock) and a fake spreadsheet
 * generation. The tests cover layout, entry checks, categories, the pointer rule, generation,
 * storing at closing and at an end request, recovery at the next start, keyboard and screen-reader
 * access, and undo and redo. Each test starts from a Session that the MainWindow fixture builds
 * around one FakePlatform and one program folder. Whatever a test writes into the fake settings or
 * the folder before start() is what Form_Load reads. Boxes the window would show collect in
 * platform.messages.shown, and the answers or choices queued there reply to its questions.
 */
#define QTEST_QPA_MOUSE_HANDLING
#include "AppTestSupport.h"
#include "tests/support/FocusProbe.h"
#include "tests/support/LocaleAmounts.h"
#include "tests/support/TestDoubles.h"
#include "tests/support/TestFolders.h"
#include "app/Form1.h"
#include "app/Splash.h"
#include "accessible/Announcer.h"
#include "windowkit/Twips.h"
#include "giftlist/GiftList.h"
#include "giftlist/GiftListJson.h"
#include "giftlist/GiftListStorage.h"
#include "platform/NumberText.h"
#include "resources/QuorvelResources.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <set>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using test::FakeGeneration;
using test::ProgramFolderFixture;

// The field index used by box(), type() and boxTexts() points into this list, in the order name,
// likes, present, cost, email, which is also the order of GiftEntry's fields in typeEntry.
const QStringList kBoxes = {QStringLiteral("txtName"), QStringLiteral("txtLikes"), QStringLiteral("txtPresent"),
                            QStringLiteral("intCost"), QStringLiteral("txtEmail")};

// One start of the program: a gift list, the main window and the doubles around it.
struct Session {
    // Initialisers run in declaration order (lists, generation, skin, form), so Form1 gets
    // references to a gift list, generation and skin that are already built. Without arguments
    // there is no splash screen and the locale is US English.
    Session(test::FakePlatform& platform, const QString& folder, bool splash = false,
            const QLocale& locale = QLocale(QLocale::English, QLocale::UnitedStates))
        : lists(locale)
        , form(lists, platform.platform(), generation, skin, Form1Options{folder, splash})
    {
    }
    // Form_Load runs before show(), so stored lists, skin and cursor are in place when the window
    // first appears. Waiting for exposure makes sure later mouse events reach mapped widgets.
    void start()
    {
        form.Form_Load();
        form.show();
        (void)QTest::qWaitForWindowExposed(&form);
    }

    GiftList lists;
    FakeGeneration generation;
    SkinFramework skin;
    Form1 form;
};

class MainWindow : public ::testing::Test {
protected:
    // The fake clock's time of day is set before the session is built, so the window reads the
    // same value in every test.
    void SetUp() override
    {
        platform.clock.timeOfDay = 1.0;
        session = std::make_unique<Session>(platform, folder.path());
    }
    // The session goes first, and processEvents then handles anything the destroyed window left
    // queued, so none of it runs inside the next test.
    void TearDown() override
    {
        session.reset();
        QApplication::processEvents();
    }
    void start() { session->start(); }
    Form1& form() { return session->form; }
    GiftList& lists() { return session->lists; }

    // A missing widget fails the expectation with its name but still returns null to the caller.
    template <typename T>
    T* child(const QString& name)
    {
        T* widget = form().findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QLineEdit* box(int field) { return child<QLineEdit>(kBoxes[field]); }
    // ListView1 to ListView4 follow the category order of the combo: Family, Relatives, Friends,
    // Knowable people.
    QTreeWidget* listView(int number) { return child<QTreeWidget>(QStringLiteral("ListView%1").arg(number)); }
    QPushButton* button(int number) { return child<QPushButton>(QStringLiteral("PushButton%1").arg(number)); }
    QComboBox* combo() { return child<QComboBox>(QStringLiteral("Combo1")); }

    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // Keys go to whatever has the focus in the active window, as a person's do.
    void pressKeys(const QKeySequence& keys)
    {
        // The window must be active, or focusWidget would name nothing in it and the keys would go
        // to the bare form.
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form();
        QTest::keySequence(target, keys);
    }
    // Redo takes its key sequence as an argument because tests try both Ctrl+Shift+Z and Ctrl+Y.
    void undoKey() { pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z)); }
    void redoKey(const QKeySequence& keys) { pressKeys(keys); }
    // The whole text is selected first so the first typed character replaces it. For an empty
    // text, Delete removes the selection, since no character follows to replace it.
    void type(int field, const QString& text)
    {
        QLineEdit* target = box(field);
        target->setFocus();
        target->selectAll();
        if (text.isEmpty())
            QTest::keyClick(target, Qt::Key_Delete);
        for (QChar c : text) { // keyClicks sends Latin-1 alone: "€" and narrow spaces go as the text of their key
            if (c.unicode() <= 0xFF)
                QTest::keyClicks(target, QString(c));
            else
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key(c.unicode()), QString(c), Qt::NoModifier);
        }
    }
    // All five boxes are always typed, so arguments left empty clear whatever an earlier entry
    // left in them.
    void typeEntry(const QString& name, const QString& likes = {}, const QString& present = {},
                   const QString& cost = {}, const QString& email = {})
    {
        const QStringList texts = {name, likes, present, cost, email};
        for (int field = 0; field < texts.size(); ++field)
            type(field, texts[field]);
    }
    QStringList boxTexts()
    {
        QStringList texts;
        for (int field = 0; field < kBoxes.size(); ++field)
            texts << box(field)->text();
        return texts;
    }
    // Column 0 holds the name and column 3 the cost, in the header order checked by the layout
    // test.
    static QStringList rows(QTreeWidget* view, int column = 0)
    {
        QStringList texts;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            texts << view->topLevelItem(i)->text(column);
        return texts;
    }
    // Returns null when no list is visible, and flags a failure if more than one is.
    QTreeWidget* visibleList()
    {
        QTreeWidget* shown = nullptr;
        for (int number = 1; number <= 4; ++number) {
            if (listView(number)->isVisible()) {
                EXPECT_EQ(shown, nullptr) << "two lists visible";
                shown = listView(number);
            }
        }
        return shown;
    }
    void choose(const QString& category)
    {
        // An ASSERT in this void helper leaves only the helper, and the test goes on.
        QComboBox* type = combo();
        const int index = type->findText(category);
        ASSERT_GE(index, 0);
        type->setFocus();
        // Walk the drop-down list with the keyboard, as a user without the mouse does.
        while (type->currentIndex() < index)
            QTest::keyClick(type, Qt::Key_Down);
        while (type->currentIndex() > index)
            QTest::keyClick(type, Qt::Key_Up);
        if (type->currentText() == CategoryText(lists().currentCategory()))
            Q_EMIT type->activated(index); // choosing the shown category again
    }
    void clickRow(QTreeWidget* view, int row)
    {
        // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to
        // the tree widget itself.
        const QRect rect = view->visualItemRect(view->topLevelItem(row));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void moveOver(QWidget* widget, QPoint position = {})
    {
        // Two moves, as the window system drops a move to where the mouse already is.
        const QPoint target = position.isNull() ? widget->rect().center() : position;
        QTest::mouseMove(widget, target + QPoint(1, 0));
        QTest::mouseMove(widget, target);
    }
    // The costs are the indices, so fill(Family, 3) gives Person 1/0, Person 2/1, Person 3/2. The
    // entries go straight into the model without passing the Save button's checks.
    void fill(GiftCategory category, int count)
    {
        std::vector<GiftEntry> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back({QStringLiteral("Person %1").arg(i + 1), {}, {}, QStringLiteral("%1").arg(i), {}});
        lists().replaceEntries(category, entries);
    }
    // Every box counted here must also be a warning with an OK button alone, so a question box
    // that slips in fails the test.
    QStringList warnings() const
    {
        QStringList texts;
        for (const auto& shown : platform.messages.shown) {
            EXPECT_EQ(shown.icon, MessageIcon::Warning);
            EXPECT_EQ(shown.buttons, MessageButtons::Ok);
            texts << shown.text;
        }
        return texts;
    }

    // Members are destroyed in reverse, so the session, which holds references to the platform's
    // services and the folder path, goes before them.
    ProgramFolderFixture folder;
    test::FakePlatform platform;
    std::unique_ptr<Session> session;
};

// ---- Start-up and layout ----------------------------------------------------------------------

TEST_F(MainWindow, StartsWithFamilyShownEmptyAndTheSpreadsheetChecked)
{
    // Registers the resources, so the icon at kIconResource can be loaded for the comparison.
    initQuorvelResources();
    start();
    EXPECT_EQ(form().windowTitle(), QStringLiteral("Quorvel"));
    // QIcon has no equality, so both icons are drawn at 48 pixels and the images are compared.
    EXPECT_EQ(form().windowIcon().pixmap(48).toImage(),
              QIcon(QString::fromLatin1(kIconResource)).pixmap(48).toImage());
    EXPECT_FALSE(form().windowIcon().isNull());
    EXPECT_EQ(combo()->currentText(), QStringLiteral("Family"));
    QStringList items;
    for (int i = 0; i < combo()->count(); ++i)
        items << combo()->itemText(i);
    EXPECT_EQ(items, (QStringList{"Family", "Relatives", "Friends", "Knowable people"}));
    EXPECT_FALSE(combo()->isEditable());
    EXPECT_EQ(visibleList(), listView(1));
    EXPECT_EQ(listView(1)->topLevelItemCount(), 0);
    EXPECT_EQ(boxTexts(), QStringList(5, QString()));
    // The spreadsheet check runs once during Form_Load.
    EXPECT_EQ(session->generation.checks, 1);
    EXPECT_TRUE(form().updatesEnabled());
    EXPECT_TRUE(platform.messages.shown.empty());
}

TEST_F(MainWindow, HasTheFixedSizeAndFiveColumnsInEveryList)
{
    start();
    // The designed 536 × 497, the totals line under the lists and the line of earlier presents under it.
    EXPECT_EQ(form().size(), QSize(536, 541));
    // Equal minimum and maximum sizes make the window fixed, which together with the missing
    // maximize hint keeps it from being resized.
    EXPECT_EQ(form().minimumSize(), form().maximumSize());
    EXPECT_FALSE(form().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(child<QGroupBox>(QStringLiteral("Frame5"))->title(), QStringLiteral("Gift Entry"));
    for (int number = 1; number <= 4; ++number) {
        QTreeWidget* view = listView(number);
        const QTreeWidgetItem* header = view->headerItem();
        ASSERT_EQ(view->columnCount(), 6);
        QStringList headers;
        QList<int> widths;
        for (int column = 0; column < 6; ++column) {
            headers << header->text(column);
            widths << view->columnWidth(column);
        }
        // The status column stands at the right end, after the designed five.
        EXPECT_EQ(headers, (QStringList{"Name", "Likes", "Present", "Cost", "Email", "Status"}));
        // The five designed widths are 133 + 167 + 167 + 100 + 167 = 734 pixels before the status
        // column's 80.
        EXPECT_EQ(widths, (QList<int>{133, 167, 167, 100, 167, 80}));
        // The columns are wider than the list, which scrolls sideways.
        EXPECT_GT(view->header()->length(), view->viewport()->width());
    }
}

TEST_F(MainWindow, EveryDesignedControlKeepsItsPlaceAndSize)
{
    start();
    // The places are design coordinates in twips, which TwipsRect turns into the pixel rectangles
    // that geometry() returns.
    const QList<std::pair<const char*, QRect>> onWindow = {
        {"PushButton1", TwipsRect(120, 120, 7800, 405)}, {"PushButton5", TwipsRect(120, 630, 3840, 405)},
        {"PushButton6", TwipsRect(4080, 630, 3840, 405)}, {"Frame5", TwipsRect(120, 1095, 7800, 3645)},
        {"ListView1", TwipsRect(120, 4860, 7800, 2490)}, {"ListView2", TwipsRect(120, 4845, 7800, 2490)},
        {"ListView3", TwipsRect(120, 4845, 7800, 2490)}, {"ListView4", TwipsRect(120, 4845, 7800, 2490)}};
    const QList<std::pair<const char*, QRect>> onFrame = {
        {"Label19", TwipsRect(100, 285, 780, 255)},     {"Label22", TwipsRect(100, 765, 780, 255)},
        {"Label5", TwipsRect(100, 1245, 780, 255)},     {"Label24", TwipsRect(100, 1725, 780, 255)},
        {"Label1", TwipsRect(100, 2205, 780, 255)},     {"Label3", TwipsRect(100, 2685, 780, 255)},
        {"txtName", TwipsRect(1020, 240, 6600, 330)},   {"txtLikes", TwipsRect(1020, 720, 6600, 330)},
        {"txtPresent", TwipsRect(1020, 1200, 6600, 330)}, {"intCost", TwipsRect(1020, 1680, 6600, 330)},
        {"txtEmail", TwipsRect(1020, 2160, 6600, 330)}, {"Combo1", TwipsRect(1020, 2640, 6600, 345)},
        {"PushButton4", TwipsRect(240, 3090, 3495, 405)}, {"PushButton3", TwipsRect(3870, 3090, 3735, 405)}};
    auto* frame = child<QGroupBox>(QStringLiteral("Frame5"));
    // geometry() is relative to the parent, so each control must be a direct child of the window
    // or of the frame for these rectangles to mean anything.
    for (const auto& [name, rect] : onWindow) {
        auto* control = form().findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->parentWidget(), &form()) << name;
        EXPECT_EQ(control->geometry(), rect) << name;
    }
    for (const auto& [name, rect] : onFrame) {
        auto* control = frame->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->parentWidget(), frame) << name;
        EXPECT_EQ(control->geometry(), rect) << name;
    }
}

TEST_F(MainWindow, ControlsNeitherOverlapNorClipTheirTexts)
{
    start();
    // Siblings that show together, apart from the four stacked lists, must not overlap (the search
    // takes the place of the line of earlier presents while it is open).
    for (QWidget* parent : {static_cast<QWidget*>(&form()), static_cast<QWidget*>(child<QGroupBox>("Frame5"))}) {
        QList<QWidget*> controls;
        for (QObject* object : parent->children()) {
            auto* widget = qobject_cast<QWidget*>(object);
            // The focus frame lies over the whole window by design.
            if (widget && !widget->isWindow() && widget->isVisibleTo(parent)
                && !widget->objectName().startsWith(QLatin1String("ListView"))
                && widget->objectName() != QLatin1String("FocusFrame"))
                controls << widget;
        }
        // ListView1 stands for the four stacked lists, which take the same place and show one at a
        // time.
        if (parent == &form())
            controls << listView(1);
        for (int i = 0; i < controls.size(); ++i) {
            // A control that reaches past its parent's rectangle would be cut off at the edge.
            EXPECT_TRUE(parent->rect().contains(controls[i]->geometry())) << controls[i]->objectName().toStdString();
            for (int j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                    << controls[i]->objectName().toStdString() << " / " << controls[j]->objectName().toStdString();
        }
    }
    // A button narrower than its size hint would cut its caption.
    for (QPushButton* pushButton : form().findChildren<QPushButton*>()) {
        EXPECT_LE(pushButton->sizeHint().width(), pushButton->width()) << pushButton->text().toStdString();
        EXPECT_TRUE(pushButton->font().bold());
        EXPECT_DOUBLE_EQ(pushButton->font().pointSizeF(), 11.25);
    }
    for (QLabel* label : form().findChildren<QLabel*>()) {
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
        EXPECT_LE(label->fontMetrics().height(), label->height());
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(label->font().pointSize(), 9);
    }
}

// Twelve Tab presses from PushButton1 give thirteen names. Only ListView1 is visible, so it is the
// one list in the chain, and the totals line after it takes the focus too.
TEST_F(MainWindow, TabOrderRunsTopToBottomAndLeftToRight)
{
    start();
    QApplication::setActiveWindow(&form());
    button(1)->setFocus();
    QStringList order{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, (QStringList{"PushButton1", "PushButton5", "PushButton6", "txtName", "txtLikes", "txtPresent",
                                  "intCost", "txtEmail", "Combo1", "PushButton4", "PushButton3", "ListView1",
                                  "TotalsLine"}));
}

TEST_F(MainWindow, TypingRightAfterTheStartGoesIntoTheNameBox)
{
    // The stored entry is written before start(), so Form_Load finds it.
    const std::vector<GiftEntry> stored{{"Mom", "", "", "$89", ""}};
    platform.settings.write(kSettingsApplication, kSettingsSection, StorageKey(GiftCategory::Family),
                            EncodeGiftEntries(stored));
    start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    EXPECT_EQ(QApplication::focusWidget(), box(0));
    // Keys go wherever the focus is, as a person's typing does.
    QTest::keyClicks(nullptr, QStringLiteral("Aunt May"));
    EXPECT_EQ(box(0)->text(), QStringLiteral("Aunt May"));
    EXPECT_EQ(lists().entryFields().Name, QStringLiteral("Aunt May"));
    // Typing changes only the entry fields, and the stored list stays as it was until Save.
    EXPECT_EQ(lists().entries(GiftCategory::Family), stored);
    EXPECT_EQ(rows(listView(1)), QStringList{"Mom"});
    EXPECT_TRUE(platform.messages.shown.empty());
}

TEST_F(MainWindow, EntryBoxesTakeTextsOfAnyLength)
{
    // 40000 is above QLineEdit's default maximum length of 32767, so keeping every character needs
    // the window to raise that limit.
    const QString longText(40000, QLatin1Char('x'));
    start();
    lists().append(GiftEntry{"Long", longText, "", "", ""});
    // A pasted text arrives whole.
    box(2)->setFocus();
    box(2)->insert(longText);
    EXPECT_EQ(box(2)->text().size(), longText.size());
    EXPECT_EQ(lists().entryFields().Present.size(), longText.size());
    // A stored long field shown and edited keeps every character.
    clickRow(listView(1), 0);
    EXPECT_EQ(box(1)->text(), longText);
    box(1)->setFocus();
    // end(false) moves the cursor to the end without selecting, so the typed y is appended rather
    // than replacing the text.
    box(1)->end(false);
    QTest::keyClicks(box(1), QStringLiteral("y"));
    click(button(4));
    EXPECT_EQ(lists().entries(GiftCategory::Family).at(0).Likes, longText + QLatin1Char('y'));
}

TEST_F(MainWindow, StartsWithTheStoredListsAndTheStartUpScreenBeforeTheWindow)
{
    // The value under this key is read as one Family row whose present is shoes and whose cost is
    // $89.
    platform.settings.write(kSettingsApplication, kSettingsSection, QStringLiteral("Inventory List"),
                            QStringLiteral("Mom||SEP1||garden||SEP1||shoes||SEP1||$89||SEP1||||SEP2||"));
    folder.writeSplashPicture(QStringLiteral("holly.png"), QSize(200, 100));
    test::SteppingClock clock(0.5);
    Platform services{platform.settings, platform.messages, platform.dialogs, clock,
                      platform.random,   platform.clipboard, platform.desktop, platform.printing};
    GiftList lists(QLocale(QLocale::English, QLocale::UnitedStates));
    FakeGeneration generation;
    SkinFramework skin;
    // The window is built here with the splash flag on and the stepping clock, so clock reads
    // during Form_Load can be watched.
    Form1 window(lists, services, generation, skin, Form1Options{folder.path(), true});
    bool splashSeen = false;
    bool windowSeenDuringSplash = false;
    // The callback runs on each clock read during Form_Load and samples the top-level windows,
    // which shows what is on screen while the splash runs.
    clock.onRead = [&](double) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("Splash") && top->isVisible())
                splashSeen = true;
        }
        windowSeenDuringSplash = windowSeenDuringSplash || window.isVisible();
        EXPECT_EQ(generation.checks, 0) << "the spreadsheet check comes last";
    };
    window.Form_Load();
    EXPECT_TRUE(splashSeen);
    // The main window was never visible at any clock read, so the splash is over before the window
    // appears.
    EXPECT_FALSE(windowSeenDuringSplash);
    EXPECT_EQ(generation.checks, 1);
    auto* family = window.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    ASSERT_EQ(family->topLevelItemCount(), 1);
    EXPECT_EQ(family->topLevelItem(0)->text(2), QStringLiteral("shoes"));
    EXPECT_EQ(family->topLevelItem(0)->text(3), QStringLiteral("$89"));
}

TEST_F(MainWindow, WithTheSkinFileTheWindowWearsTheSkin)
{
    const QString sheet = QStringLiteral("QPushButton { color: #116611; }");
    folder.writeSkin(sheet);
    start();
    // The skin file's sheet is applied unchanged, and the window's background changes from white.
    EXPECT_EQ(form().styleSheet(), sheet);
    EXPECT_NE(form().palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(MainWindow, WithoutTheSkinFileTheWindowStaysWhite)
{
    // This temporary window, built without a skin file, only provides the design sheet and is
    // destroyed at the end of the statement.
    const QString design = Form1(lists(), platform.platform(), session->generation, session->skin,
                                 Form1Options{folder.path(), false})
                               .styleSheet();
    start();
    EXPECT_EQ(form().styleSheet(), design);
    EXPECT_EQ(form().palette().color(QPalette::Window), QColor(Qt::white));
}

// ---- Typing and saving ------------------------------------------------------------------------

TEST_F(MainWindow, TypingAndSavingAddsARowAndEmptiesTheBoxes)
{
    start();
    typeEntry(QStringLiteral("Mom"), QStringLiteral("gardening"), QStringLiteral("Shoes"), QStringLiteral("$89"),
              QStringLiteral("mom@example.com"));
    // The email reaches the model as it is typed, before Save.
    EXPECT_EQ(lists().entryFields().Email, QStringLiteral("mom@example.com"));
    click(button(4));
    EXPECT_TRUE(platform.messages.shown.empty());
    ASSERT_EQ(listView(1)->topLevelItemCount(), 1);
    const QTreeWidgetItem* row = listView(1)->topLevelItem(0);
    EXPECT_EQ((QStringList{row->text(0), row->text(1), row->text(2), row->text(3), row->text(4)}),
              (QStringList{"Mom", "gardening", "Shoes", "$89", "mom@example.com"}));
    EXPECT_EQ(boxTexts(), QStringList(5, QString()));

    // Picking the row and saving with a changed cost updates it in place.
    clickRow(listView(1), 0);
    EXPECT_EQ(boxTexts(), (QStringList{"Mom", "gardening", "Shoes", "$89", "mom@example.com"}));
    type(3, QStringLiteral("abc"));
    click(button(4));
    EXPECT_TRUE(platform.messages.shown.empty());
    EXPECT_EQ(rows(listView(1), 3), QStringList{QStringLiteral("abc")});
    EXPECT_EQ(box(0)->text(), QStringLiteral("Mom")) << "an update keeps the boxes";
}

TEST_F(MainWindow, TakesTheCostsTypedInTheUsersLocale)
{
    session.reset();
    // The session is rebuilt with the user's locale, so costs are judged by its number format. The
    // first session is reset before that, so only one window exists.
    session = std::make_unique<Session>(platform, folder.path(), false, UserLocale());
    start();
    QStringList kept;
    for (const test::LocaleAmount& row : test::AmountsOfThisLocale()) {
        SCOPED_TRACE(row.typed);
        platform.messages.shown.clear();
        // The name uses the count of accepted costs, so every accepted entry is a new name and
        // adds a row instead of updating one.
        typeEntry(QStringLiteral("Person %1").arg(kept.size()), {}, {}, row.text());
        click(button(4));
        if (row.number)
            kept << row.text();
        EXPECT_EQ(warnings(), row.number ? QStringList() : QStringList{QStringLiteral("Cost must be a number.")});
        EXPECT_EQ(rows(listView(1), 3), kept);
    }
}

// One refused entry: the name, cost and email to type and the warning expected for them.
struct Refusal {
    const char* name;
    const char* cost;
    const char* email;
    const char* message;
};

TEST_F(MainWindow, EachRefusalShowsItsWarningAndAddsNothing)
{
    start();
    // A name of spaces counts as no name, 12abc shows that a number followed by letters is not
    // taken, and an address with nothing before the at sign is refused.
    const Refusal refusals[] = {{"   ", "", "", "You forgot to input name."},
                                {"Dad", "abc", "", "Cost must be a number."},
                                {"Dad", "12abc", "", "Cost must be a number."},
                                {"Dad", "30", "@example.com", "Email address not valid."}};
    for (const Refusal& refusal : refusals) {
        platform.messages.shown.clear();
        typeEntry(QString::fromUtf8(refusal.name), {}, {}, QString::fromUtf8(refusal.cost),
                  QString::fromUtf8(refusal.email));
        click(button(4));
        EXPECT_EQ(warnings(), QStringList{QString::fromUtf8(refusal.message)});
        ASSERT_EQ(platform.messages.shown.size(), 1u);
        EXPECT_EQ(platform.messages.shown[0].title, QStringLiteral("Quorvel"));
        EXPECT_EQ(listView(1)->topLevelItemCount(), 0);
        EXPECT_EQ(box(0)->text(), QString::fromUtf8(refusal.name)) << "the typed entry stays";
    }
}

TEST_F(MainWindow, AFullListRefusesANewNameAndEmptiesTheBoxes)
{
    start();
    // Twenty-two entries fill the list, so the twenty-third name is refused, the count stays 22
    // and the boxes are emptied.
    fill(GiftCategory::Family, 22);
    typeEntry(QStringLiteral("Newcomer"), {}, {}, QStringLiteral("5"));
    click(button(4));
    EXPECT_EQ(warnings(), QStringList{QStringLiteral("Max records reached")});
    EXPECT_EQ(listView(1)->topLevelItemCount(), 22);
    EXPECT_EQ(boxTexts(), QStringList(5, QString()));
}

// ---- Categories, deleting, clearing ----------------------------------------------------------

TEST_F(MainWindow, SwitchingCategoriesShowsThatListAndEmptiesHalfTypedEntries)
{
    start();
    typeEntry(QStringLiteral("Mom"), QStringLiteral("gardening"));
    click(button(4));
    type(0, QStringLiteral("Half typed"));
    // Friends is the third item, so two Down presses reach it, and the boxes typed half-way are
    // emptied on the switch.
    choose(QStringLiteral("Friends"));
    EXPECT_EQ(lists().currentCategory(), GiftCategory::Friends);
    EXPECT_EQ(visibleList(), listView(3));
    EXPECT_EQ(boxTexts(), QStringList(5, QString()));
    EXPECT_EQ(listView(3)->columnCount(), 6);

    typeEntry(QStringLiteral("Mom"));
    click(button(4));
    EXPECT_EQ(rows(listView(3)), QStringList{QStringLiteral("Mom")}) << "the same name in another category is new";
    EXPECT_EQ(rows(listView(1)), QStringList{QStringLiteral("Mom")});

    type(0, QStringLiteral("Again"));
    choose(QStringLiteral("Friends"));
    EXPECT_EQ(boxTexts(), QStringList(5, QString())) << "choosing the shown category still empties the boxes";

    choose(QStringLiteral("Knowable people"));
    EXPECT_EQ(visibleList(), listView(4));
    choose(QStringLiteral("Relatives"));
    EXPECT_EQ(visibleList(), listView(2));
    choose(QStringLiteral("Family"));
    EXPECT_EQ(visibleList(), listView(1));
}

TEST_F(MainWindow, DeletingRemovesTheSelectedRow)
{
    start();
    fill(GiftCategory::Family, 3);
    // Row 1 holds Person 2, so the boxes show that name before the delete.
    clickRow(listView(1), 1);
    EXPECT_EQ(box(0)->text(), QStringLiteral("Person 2"));
    click(button(3));
    EXPECT_EQ(rows(listView(1)), (QStringList{"Person 1", "Person 3"}));
    EXPECT_EQ(boxTexts(), QStringList(5, QString()));
    click(button(3));
    EXPECT_EQ(rows(listView(1)), (QStringList{"Person 1", "Person 3"})) << "nothing is selected after a removal";
    EXPECT_TRUE(platform.messages.shown.empty()) << "no question before deleting";

    // Relatives is empty, so Delete there has no row to remove, and Family keeps its two entries.
    choose(QStringLiteral("Relatives"));
    type(0, QStringLiteral("Typed"));
    click(button(3));
    EXPECT_EQ(boxTexts(), QStringList(5, QString())) << "deleting on an empty list only empties the boxes";
    EXPECT_EQ(lists().entries(GiftCategory::Family).size(), 2u);
}

TEST_F(MainWindow, ClearResetAnsweredYesEmptiesTheListOnDisplay)
{
    start();
    fill(GiftCategory::Family, 2);
    choose(QStringLiteral("Friends"));
    // The Friends list is filled after the switch, and the shown list follows the model.
    fill(GiftCategory::Friends, 3);
    type(0, QStringLiteral("Typed"));
    platform.messages.answers.push_back(MessageAnswer::Yes);
    click(button(5));
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_EQ(platform.messages.shown[0].text, QStringLiteral("Would you like to clear gift list?"));
    EXPECT_EQ(platform.messages.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(platform.messages.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(platform.messages.shown[0].defaultButton, MessageAnswer::No) << "Enter alone never clears";
    // Yes clears only the category on display, Friends in ListView3, and Family keeps its two
    // rows.
    EXPECT_EQ(listView(3)->topLevelItemCount(), 0);
    EXPECT_EQ(listView(1)->topLevelItemCount(), 2);
    EXPECT_EQ(boxTexts(), QStringList(5, QString()));
}

TEST_F(MainWindow, ClearResetAnsweredNoKeepsTheListsButEmptiesTheBoxes)
{
    start();
    fill(GiftCategory::Family, 2);
    type(0, QStringLiteral("Typed"));
    platform.messages.answers.push_back(MessageAnswer::No);
    click(button(5));
    EXPECT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_EQ(listView(1)->topLevelItemCount(), 2);
    EXPECT_EQ(boxTexts(), QStringList(5, QString()));
}

// ---- Sample data ------------------------------------------------------------------------------

TEST_F(MainWindow, LoadSampleOnAnEmptyListAddsMomAndDadAndLeavesAuntInTheBoxes)
{
    start();
    click(button(6));
    EXPECT_TRUE(platform.messages.shown.empty());
    EXPECT_EQ(rows(listView(1)), (QStringList{"Mom", "Dad"}));
    // The third sample is left in the boxes without being saved.
    const GiftEntry aunt = GiftList::SampleEntries()[2];
    EXPECT_EQ(boxTexts(), (QStringList{aunt.Name, aunt.Likes, aunt.Present, aunt.Cost, aunt.Email}));
    // The two samples go in by name, and saving an existing name in the same category updates that
    // row, so a second run adds nothing.
    click(button(6));
    EXPECT_EQ(rows(listView(1)), (QStringList{"Mom", "Dad"})) << "run again, the samples are updated in place";
}

TEST_F(MainWindow, LoadSampleOnANearlyFullListAddsMomAndRefusesDad)
{
    start();
    // With 21 entries there is room for one more, so Mom is added as the twenty-second, Dad is
    // refused with the full-list warning, and the third sample still fills the boxes.
    fill(GiftCategory::Family, 21);
    click(button(6));
    EXPECT_EQ(warnings(), QStringList{QStringLiteral("Max records reached")});
    EXPECT_EQ(listView(1)->topLevelItemCount(), 22);
    EXPECT_EQ(listView(1)->topLevelItem(21)->text(0), QStringLiteral("Mom"));
    EXPECT_EQ(box(0)->text(), QStringLiteral("Aunt"));
}

// ---- The pointer rule -------------------------------------------------------------------------

TEST_F(MainWindow, ThePointerFollowsTheHoverRule)
{
    // The cursor file is 32 by 32 pixels with its hot spot at (9, 1), and that hot spot proves it
    // is the cursor in use.
    folder.writeCursor(QSize(32, 32), QPoint(9, 1));
    start();
    ASSERT_TRUE(form().hasCustomCursor());
    EXPECT_EQ(form().pointer(), Pointer::Default);

    // The pointer turns Custom over the buttons, the email box, the labels and the combo, and
    // stays Default over the other four boxes, the list, the frame's edge and the bare window.
    moveOver(button(1));
    EXPECT_EQ(form().pointer(), Pointer::Custom);
    EXPECT_EQ(form().cursor().hotSpot(), QPoint(9, 1)) << "the hand from the cursor file";
    moveOver(box(4)); // txtEmail
    EXPECT_EQ(form().pointer(), Pointer::Custom);
    moveOver(child<QLabel>(QStringLiteral("Label19")));
    EXPECT_EQ(form().pointer(), Pointer::Custom);
    moveOver(combo());
    EXPECT_EQ(form().pointer(), Pointer::Custom);
    moveOver(box(0)); // txtName
    EXPECT_EQ(form().pointer(), Pointer::Default);
    EXPECT_EQ(form().cursor().shape(), Qt::ArrowCursor);

    // Before each box the mouse passes over a Custom control, so a Default result is a real change
    // and not what was left from before.
    for (int field : {1, 2, 3}) {
        moveOver(button(4));
        EXPECT_EQ(form().pointer(), Pointer::Custom);
        moveOver(box(field));
        EXPECT_EQ(form().pointer(), Pointer::Default) << kBoxes[field].toStdString();
    }
    moveOver(button(3));
    moveOver(listView(1)->viewport());
    EXPECT_EQ(form().pointer(), Pointer::Default);
    moveOver(button(5));
    moveOver(child<QGroupBox>(QStringLiteral("Frame5")), QPoint(3, 60));
    EXPECT_EQ(form().pointer(), Pointer::Default);
    moveOver(button(6));
    moveOver(&form(), QPoint(2, 2));
    EXPECT_EQ(form().pointer(), Pointer::Default);
}

TEST_F(MainWindow, ABusyPointerStaysBusyWhateverTheMousePasses)
{
    start();
    // Busy is set by hand, and no hover may replace it.
    form().setPointer(Pointer::Busy);
    for (QWidget* over : {static_cast<QWidget*>(button(1)), static_cast<QWidget*>(box(0)),
                          static_cast<QWidget*>(listView(1)->viewport()), static_cast<QWidget*>(&form())}) {
        moveOver(over);
        EXPECT_EQ(form().pointer(), Pointer::Busy);
    }
}

TEST_F(MainWindow, WithoutACursorFileTheHandIsTheDesktopsOwn)
{
    start();
    EXPECT_FALSE(form().hasCustomCursor());
    moveOver(button(1));
    EXPECT_EQ(form().pointer(), Pointer::Custom);
    // Without a cursor file, Custom falls back to Qt's pointing-hand shape.
    EXPECT_EQ(form().cursor().shape(), Qt::PointingHandCursor);
}

// ---- Generation -------------------------------------------------------------------------------

TEST_F(MainWindow, StartCreatingTemplateRunsTheGenerationWithTheBusyPointer)
{
    start();
    Pointer during = Pointer::Default;
    bool drawingDuring = true;
    // The callback runs inside the generation and records the pointer and whether drawing is on at
    // that moment.
    session->generation.duringRun = [&] {
        during = form().pointer();
        drawingDuring = form().updatesEnabled();
    };
    click(button(1));
    EXPECT_EQ(session->generation.runs, 1);
    EXPECT_EQ(during, Pointer::Busy);
    EXPECT_FALSE(drawingDuring);
    EXPECT_EQ(form().pointer(), Pointer::Default);
    EXPECT_TRUE(form().updatesEnabled());
}

TEST_F(MainWindow, StartCreatingTemplateCancelledLeavesThePointerAndDrawsAgain)
{
    start();
    // The mouse rests on button 1 first, so after a cancel the pointer comes back to Custom, as
    // the hover gives it, rather than to Default.
    moveOver(button(1));
    session->generation.cancel = true;
    click(button(1));
    EXPECT_EQ(session->generation.runs, 0);
    EXPECT_EQ(form().pointer(), Pointer::Custom);
    EXPECT_TRUE(form().updatesEnabled());
}

TEST_F(MainWindow, AFailingGenerationIsReportedWithItsLineAndTheHandlerGoesOn)
{
    start();
    // The fake generation fails, and the error box below is the window's report of that failure.
    session->generation.fail = true;
    click(button(1));
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_EQ(platform.messages.shown[0].title, QStringLiteral("Application Error"));
    EXPECT_EQ(platform.messages.shown[0].text,
              QStringLiteral("Spreadsheet gone\r\nin Quorvel11/7/2013.Form1.PushButton1_Click at line 106\r\r"
                             "Please email screenshot of this message to ")
                  + kSupportAddress);
    // Pointer and drawing are set back after the error box, as they are after a run that succeeds.
    EXPECT_EQ(form().pointer(), Pointer::Default);
    EXPECT_TRUE(form().updatesEnabled());
}

// ---- Closing ----------------------------------------------------------------------------------

TEST_F(MainWindow, ClosingStoresTheFourListsAndARestartShowsThem)
{
    start();
    // Family gets the two samples, the third sample stays unsaved in the boxes, and Relatives
    // stays empty.
    click(button(6)); // Mom, Dad in Family
    choose(QStringLiteral("Friends"));
    typeEntry(QStringLiteral("Sam"), QStringLiteral("chess"), {}, QStringLiteral("12.50"));
    click(button(4));
    choose(QStringLiteral("Knowable people"));
    typeEntry(QStringLiteral("Postman"));
    click(button(4));
    choose(QStringLiteral("Relatives"));
    QSignalSpy closed(&form(), &Form1::closed);
    EXPECT_TRUE(form().close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(platform.messages.shown.empty());

    // The new session reads the same fake settings that closing wrote into, so the restart shows
    // what was stored.
    session = std::make_unique<Session>(platform, folder.path());
    start();
    // The restart shows Family, not Relatives, which was shown at closing.
    EXPECT_EQ(visibleList(), listView(1));
    EXPECT_EQ(rows(listView(1)), (QStringList{"Mom", "Dad"}));
    EXPECT_EQ(rows(listView(2)), QStringList());
    EXPECT_EQ(rows(listView(3)), QStringList{QStringLiteral("Sam")});
    // The cost comes back exactly as typed, 12.50.
    EXPECT_EQ(rows(listView(3), 3), QStringList{QStringLiteral("12.50")});
    EXPECT_EQ(rows(listView(4)), QStringList{QStringLiteral("Postman")});
    choose(QStringLiteral("Friends"));
    EXPECT_EQ(visibleList(), listView(3));
}

TEST_F(MainWindow, AFailedStoreAtClosingKeepsTheWindowOpenUntilTheUserChooses)
{
    const QString saved = folder.file(QStringLiteral("saved.json"));
    // In chosen, each value answers one failure box, in order. In savePaths, each value answers
    // one save dialog. closes is the expected result of close(), and boxes is the number of
    // failure boxes expected.
    struct Case {
        std::deque<int> chosen; // -1: the box closed without a choice
        std::deque<QString> savePaths;
        bool closes;
        size_t boxes;
    };
    // Choice 0 brings another box while writes are still refused. Choice 2 lets the window close.
    // Choice 1 opens the save dialog: with no path queued another box follows, and with the path
    // queued the window closes after one box and the lists are in the saved file.
    const Case cases[] = {{{-1}, {}, false, 1},     {{0, -1}, {}, false, 2},     {{0, 2}, {}, true, 2},
                          {{2}, {}, true, 1},       {{1, -1}, {}, false, 2},     {{1}, {saved}, true, 1}};
    for (const Case& c : cases) {
        // The trace labels a case by its counts, for example {1} with one path gives 11.
        SCOPED_TRACE(c.chosen.size() * 10 + c.savePaths.size());
        QFile::remove(saved);
        platform.messages.shown.clear();
        // The fake is reset before the session is built, so the start reads normally. Writes are
        // refused only after the samples are loaded, so the only failure is the store at closing.
        platform.settings.refuseWrites = false;
        platform.settings.error.clear();
        session = std::make_unique<Session>(platform, folder.path());
        start();
        click(button(6));
        platform.settings.refuseWrites = true;
        platform.settings.error = QStringLiteral("The disk is full.");
        platform.messages.chosen = c.chosen;
        platform.dialogs.answers = c.savePaths;
        QSignalSpy closed(&form(), &Form1::closed);
        EXPECT_EQ(form().close(), c.closes);
        EXPECT_EQ(closed.count(), c.closes ? 1 : 0);
        EXPECT_EQ(form().isVisible(), !c.closes);
        ASSERT_EQ(platform.messages.shown.size(), c.boxes);
        const auto& box = platform.messages.shown.back();
        // Each box offers the same choices, with the first as the default.
        EXPECT_EQ(box.choices, ClosingStore::failureChoices());
        EXPECT_EQ(box.defaultChoice, 0);
        EXPECT_TRUE(box.text.contains(QStringLiteral("could not be saved"))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(platform.settings.error));
        if (!c.savePaths.empty()) {
            QFile file(saved);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // The saved file holds the Family list with its two samples.
            EXPECT_EQ(GiftListsFromJson(file.readAll())[0].size(), 2u);
        }
    }
}

TEST_F(MainWindow, AStoreThatCannotBeWrittenIsSaidAtTheStart)
{
    // With writes refused and an error set before the start, the fake fails both the read and the
    // check that the store can be written.
    platform.settings.refuseWrites = true;
    platform.settings.error = QStringLiteral("The disk is full.");
    start();
    // The double's error is also a failed read, said first.
    ASSERT_EQ(warnings().size(), 2);
    EXPECT_TRUE(warnings()[1].contains(QStringLiteral("cannot be stored"))) << warnings()[1].toStdString();
    EXPECT_TRUE(warnings()[1].contains(platform.settings.error));
}

// A read error at start leaves nothing changed, so neither closing nor an end request writes
// anything.
TEST_F(MainWindow, ListsThatCouldNotBeReadAreWrittenBackOnlyWhenChanged)
{
    platform.settings.error = QStringLiteral("No room for a private copy in the temporary folder.");
    start();
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_TRUE(form().close());
    EXPECT_EQ(platform.settings.writes, 0);
    EXPECT_EQ(form().closingStore().end(), 0);
    EXPECT_EQ(platform.settings.writes, 0);

    // The write counter lives in the fixture's platform and covers both sessions, so 1 means the
    // second session wrote once, after its samples changed the lists.
    session = std::make_unique<Session>(platform, folder.path());
    start();
    click(button(6));
    EXPECT_TRUE(form().close());
    EXPECT_EQ(platform.settings.writes, 1);
}

TEST_F(MainWindow, AnEndRequestKeepsListsThatCannotBeStoredAndTheNextStartOffersThem)
{
    start();
    click(button(6));
    platform.settings.refuseWrites = true;
    platform.settings.error = QStringLiteral("The disk is full.");
    const size_t boxesBefore = platform.messages.shown.size();
    // A nonzero result from end() means the lists could not be stored, and they are kept in a file
    // under XDG_CONFIG_HOME instead.
    EXPECT_NE(form().closingStore().end(), 0);
    EXPECT_EQ(platform.messages.shown.size(), boxesBefore) << "no box at an end request";
    // The file name follows the recovery-file pattern, and exactly one such file is expected.
    const QStringList kept = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).entryList({"Tarnwick.recovered-lists-*"});
    ASSERT_EQ(kept.size(), 1);

    platform.settings.refuseWrites = false;
    platform.settings.error.clear();
    // The Yes start takes up the file, and the No start after it gets no offer.
    for (const MessageAnswer answer : {MessageAnswer::Yes, MessageAnswer::No}) {
        platform.messages.shown.clear();
        session = std::make_unique<Session>(platform, folder.path());
        if (answer == MessageAnswer::Yes) {
            platform.messages.answers = {answer};
            start();
            // The offer names the kept file and defaults to Yes.
            ASSERT_EQ(platform.messages.shown.size(), 1u);
            EXPECT_TRUE(platform.messages.shown[0].text.contains(kept[0]));
            EXPECT_EQ(platform.messages.shown[0].defaultButton, MessageAnswer::Yes);
            EXPECT_EQ(rows(listView(1)), (QStringList{"Mom", "Dad"}));
            // The list gets the focus so Ctrl+Z reaches the list undo and not a box's own typing.
            listView(1)->setFocus();
            undoKey();
            EXPECT_EQ(rows(listView(1)), QStringList()) << "restoring is one step undone";
        } else {
            start();
            EXPECT_TRUE(platform.messages.shown.empty()) << "offered once";
        }
    }
}

TEST_F(MainWindow, WhatTheStoreHasToSayIsShownOnceOnClosing)
{
    start();
    const QString notice = QStringLiteral("a copy was kept as \"Tarnwick.ini.unreadable-1\"");
    // The fake store reports this notice when the lists are stored at closing.
    platform.settings.notices = {notice};
    EXPECT_TRUE(form().close());
    EXPECT_EQ(platform.messages.texts(), QStringList{notice});
    // A second store on the same platform shows no box, so the count stays at the one box from
    // closing.
    StoreGiftListOrTell(GiftList(), platform.platform());
    EXPECT_EQ(platform.messages.shown.size(), 1u);
}

TEST_F(MainWindow, StoreThatCannotBeReadIsReportedAtStart)
{
    platform.settings.error = QStringLiteral("\"Tarnwick.ini\" is a FIFO, not a regular file; it is left as it is.");
    start();
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    // The read error is shown at start in a single box that carries its text.
    EXPECT_TRUE(platform.messages.shown[0].text.contains(QStringLiteral("is a FIFO")));
}

TEST(WindowClaim, SecondProgramOnTheSameStoreSaysSoAndDoesNotStart)
{
    test::FakePlatform platform;
    // The first claim on the fake settings succeeds without a box.
    EXPECT_TRUE(ClaimSettingsForWindow(platform.platform()));
    EXPECT_TRUE(platform.messages.shown.empty());
    platform.settings.usedElsewhere = true;
    // With the store in use elsewhere, the claim fails with one box saying the program is already
    // running.
    EXPECT_FALSE(ClaimSettingsForWindow(platform.platform()));
    EXPECT_EQ(platform.messages.texts(), QStringList{QStringLiteral("Quorvel is already running.")});
    platform.settings.error = QStringLiteral("The lock file \"Tarnwick.ini.window\" cannot be taken");
    // An error while taking the lock also fails the claim, and the box shows the error's text.
    EXPECT_FALSE(ClaimSettingsForWindow(platform.platform()));
    EXPECT_EQ(platform.messages.texts().last(), platform.settings.error);
}

// ---- Keyboard, screen readers and visible focus ----------------------------------------------

TEST_F(MainWindow, MovingThroughTheListWithKeysShowsTheSelectedEntry)
{
    // Forty rows are filled before start(), so the list scrolls and Page Down has a page to move
    // by.
    fill(GiftCategory::Family, 40);
    start();
    QTreeWidget* list = listView(1);
    list->setFocus();
    // The first Down picks the first row, the next ones move on.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(box(0)->text(), QStringLiteral("Person 1"));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(boxTexts(), (QStringList{"Person 2", "", "", "1", ""}));
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(box(0)->text(), QStringLiteral("Person 40"));
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(box(0)->text(), QStringLiteral("Person 1"));
    // Page Down moves by however many rows fit on screen. Names start at Person 1, so row r shows
    // Person r + 1.
    QTest::keyClick(list, Qt::Key_PageDown);
    const int row = list->indexOfTopLevelItem(list->currentItem());
    EXPECT_GT(row, 1);
    EXPECT_EQ(box(0)->text(), QStringLiteral("Person %1").arg(row + 1));
    QTest::keyClick(list, Qt::Key_PageUp);
    EXPECT_EQ(box(0)->text(), QStringLiteral("Person 1"));
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(box(0)->text(), QStringLiteral("Person 1")) << "the top row stays shown";
}

TEST_F(MainWindow, EnterInAnyBoxSavesTheEntry)
{
    start();
    for (int field = 0; field < kBoxes.size(); ++field) {
        typeEntry(QStringLiteral("Person %1").arg(field), QStringLiteral("books"));
        // Even fields get Return and odd fields Enter from the keypad, so both keys save from
        // every box.
        QTest::keyClick(box(field), field % 2 ? Qt::Key_Enter : Qt::Key_Return);
        EXPECT_EQ(listView(1)->topLevelItemCount(), field + 1) << kBoxes[field].toStdString();
        EXPECT_EQ(boxTexts(), QStringList(5, QString()));
    }
    // A refused entry is refused as the button refuses it.
    typeEntry(QString(), QStringLiteral("books"));
    QTest::keyClick(box(1), Qt::Key_Return);
    EXPECT_EQ(warnings().size(), 1);
    EXPECT_EQ(listView(1)->topLevelItemCount(), 5);
}

TEST_F(MainWindow, EnterOrSpaceOnAFocusedButtonPressesIt)
{
    start();
    button(6)->setFocus();
    // Return, Space and keypad Enter on a focused button each press it.
    QTest::keyClick(button(6), Qt::Key_Return);
    EXPECT_EQ(listView(1)->topLevelItemCount(), 2) << "the sample data";
    button(5)->setFocus();
    platform.messages.answers.push_back(MessageAnswer::Yes);
    QTest::keyClick(button(5), Qt::Key_Space);
    EXPECT_EQ(listView(1)->topLevelItemCount(), 0) << "cleared after the question";
    button(1)->setFocus();
    QTest::keyClick(button(1), Qt::Key_Enter);
    EXPECT_EQ(session->generation.runs, 1);
}

TEST_F(MainWindow, AltKeysReachEveryButtonTheTypeAndTheBoxesWithoutClashing)
{
    start();
    QApplication::setActiveWindow(&form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    std::set<int> keys;
    QStringList captions;
    // Every button caption must carry a mnemonic, and inserting its key into keys fails on a
    // second use of the same letter.
    for (QPushButton* pushButton : form().findChildren<QPushButton*>()) {
        const QKeySequence key = QKeySequence::mnemonic(pushButton->text());
        ASSERT_FALSE(key.isEmpty()) << pushButton->objectName().toStdString();
        EXPECT_TRUE(keys.insert(key[0].toCombined()).second) << pushButton->text().toStdString();
        captions << QString(pushButton->text()).remove(QLatin1Char('&'));
    }
    // The labels of the entry boxes; the totals line under the lists is no caption.
    for (QLabel* label : child<QGroupBox>(QStringLiteral("Frame5"))->findChildren<QLabel*>()) {
        const QKeySequence key = QKeySequence::mnemonic(label->text());
        ASSERT_FALSE(key.isEmpty()) << label->objectName().toStdString();
        EXPECT_TRUE(keys.insert(key[0].toCombined()).second) << label->text().toStdString();
        ASSERT_NE(label->buddy(), nullptr);
        captions << QString(label->text()).remove(QLatin1Char('&'));
    }
    // The captions are sorted, so the check does not depend on the order findChildren returns.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{"Clear/Reset Data", "Cost:", "Delete Selected Gift Entry", "Email:", "Likes:",
                                     "Load Sample/Example Data", "Name:", "Present:", "Save Gift Entry",
                                     "Start Creating Template", "Type:"}));

    QTest::keyClick(&form(), Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), combo());
    // Alt+O reaches the cost box through the label's buddy, not through a button.
    QTest::keyClick(&form(), Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), box(3));
    QTest::keyClick(&form(), Qt::Key_L, Qt::AltModifier);
    // The Alt key presses the button as a click shown on screen, so the samples arrive after some
    // event-loop turns, and the test waits for them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listView(1)->topLevelItemCount() == 2; })) << "Alt+L loads the samples";
}

TEST_F(MainWindow, ScreenReadersHearTheBoxesByTheirLabelsAndTheListsByCategory)
{
    start();
    const QStringList spoken = {"Name", "Likes", "Present", "Cost", "Email"};
    // A box's accessible name is its label text without the colon, and its label relation points
    // to that same label.
    for (int field = 0; field < kBoxes.size(); ++field) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(box(field));
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->text(QAccessible::Name), spoken[field]);
        // The label that names the box is the one that stands beside it.
        bool labelled = false;
        for (const auto& [other, relation] : reader->relations(QAccessible::Label))
            labelled = labelled || QString(other->text(QAccessible::Name)).remove(QLatin1Char('&')) == spoken[field] + QLatin1Char(':');
        EXPECT_TRUE(labelled) << spoken[field].toStdString();
    }
    // The type selection speaks its choice; its label names it.
    QStringList comboLabels;
    for (const auto& [other, relation] : QAccessible::queryAccessibleInterface(combo())->relations(QAccessible::Label))
        comboLabels << QString(other->text(QAccessible::Name)).remove(QLatin1Char('&'));
    EXPECT_TRUE(comboLabels.contains(QStringLiteral("Type:"))) << comboLabels.join('|').toStdString();
    const QStringList lists = {"Family list", "Relatives list", "Friends list", "Knowable people list"};
    // Each list is named for its category followed by list.
    for (int number = 1; number <= 4; ++number)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(listView(number))->text(QAccessible::Name), lists[number - 1]);
    // The button's accessible name is its caption without the ampersand.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button(4))->text(QAccessible::Name), QStringLiteral("Save Gift Entry"));
}

TEST_F(MainWindow, TheFocusedControlHasAFrameTwoPixelsWideInThePlainAndTheSkinnedLook)
{
    for (const bool skinned : {false, true}) {
        if (skinned) {
            session.reset();
            // The skin here is the one in the source tree's resources. The session is rebuilt
            // after writing it, so Form_Load applies it.
            QFile skin(test::SourceDir() + QStringLiteral("/resources/x/o.cjs"));
            ASSERT_TRUE(skin.open(QIODevice::ReadOnly));
            folder.writeSkin(QString::fromUtf8(skin.readAll()));
            session = std::make_unique<Session>(platform, folder.path());
        }
        // Each pass fills Family in the session it runs with, and that session is rebuilt for the
        // skinned pass.
        fill(GiftCategory::Family, 3);
        start();
        QApplication::setActiveWindow(&form());
        // The window opens with the focus on the name; each control starts without it here.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        for (QWidget* control : {static_cast<QWidget*>(box(0)), static_cast<QWidget*>(box(4)),
                                 static_cast<QWidget*>(combo()), static_cast<QWidget*>(listView(1)),
                                 static_cast<QWidget*>(button(1)), static_cast<QWidget*>(button(3)),
                                 static_cast<QWidget*>(button(6))}) {
            // The frame must be absent before the focus arrives, so the width measured afterwards
            // comes from the focus alone.
            EXPECT_EQ(test::DrawnFocusFrameWidth(form(), *control), 0) << control->objectName().toStdString();
            control->setFocus(Qt::TabFocusReason);
            EXPECT_GE(test::DrawnFocusFrameWidth(form(), *control), 2)
                << control->objectName().toStdString() << (skinned ? " skinned" : " plain");
            control->clearFocus();
        }
    }
}

TEST_F(MainWindow, ACellWhoseTextIsCutShowsTheWholeTextAsATooltip)
{
    const QString longLikes = QStringLiteral("hiking in the mountains, old maps, strong coffee and jazz records");
    lists().replaceEntries(GiftCategory::Family, {{QStringLiteral("Mom"), longLikes, {}, {}, {}}});
    start();
    QTreeWidget* list = listView(1);
    const auto tooltipAt = [&](int column) {
        // Any tooltip left from an earlier call is hidden first, so only the help event sent here
        // can make one visible.
        QToolTip::hideText();
        const QRect cell = list->visualRect(list->model()->index(0, column));
        QHelpEvent help(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
        QCoreApplication::sendEvent(list->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The name fits its 133-pixel column, while the likes text is wider than its 167 pixels.
    EXPECT_EQ(tooltipAt(0), QString()) << "a name that fits has no tooltip";
    EXPECT_EQ(tooltipAt(1), longLikes);
}

// ---- Undo and redo ----------------------------------------------------------------------------

TEST_F(MainWindow, UndoAndRedoKeysTakeBackEveryChangeToTheLists)
{
    start();
    // Ann is added and then updated by name. The samples bring Mom and Dad, and row 1, Mom, is
    // deleted, which leaves Ann and Dad.
    typeEntry(QStringLiteral("Ann"), QStringLiteral("tea"));
    click(button(4));
    typeEntry(QStringLiteral("Ann"), QStringLiteral("books"));
    click(button(4));
    click(button(6));
    clickRow(listView(1), 1);
    click(button(3));
    ASSERT_EQ(rows(listView(1)), (QStringList{"Ann", "Dad"}));

    undoKey();
    EXPECT_EQ(rows(listView(1)), (QStringList{"Ann", "Mom", "Dad"})) << "the delete";
    undoKey();
    EXPECT_EQ(rows(listView(1)), QStringList{"Ann"}) << "both samples in one step";
    undoKey();
    EXPECT_EQ(rows(listView(1), 1), QStringList{"tea"}) << "the update";
    undoKey();
    EXPECT_EQ(listView(1)->topLevelItemCount(), 0) << "the addition";
    undoKey();
    // With the stack empty, one more undo changes nothing.
    EXPECT_EQ(listView(1)->topLevelItemCount(), 0) << "nothing more to undo";

    // Ctrl+Shift+Z and Ctrl+Y both redo, and four redos bring back the final list.
    redoKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(rows(listView(1), 1), QStringList{"tea"});
    redoKey(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(rows(listView(1), 1), QStringList{"books"});
    redoKey(QKeySequence(Qt::CTRL | Qt::Key_Y));
    redoKey(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(rows(listView(1)), (QStringList{"Ann", "Dad"}));
    EXPECT_EQ(lists().entries(GiftCategory::Family).size(), 2u);
}

TEST_F(MainWindow, UndoingAClearAfterTheQuestionShowsTheListAgain)
{
    start();
    choose(QStringLiteral("Friends"));
    fill(GiftCategory::Friends, 3);
    platform.messages.answers.push_back(MessageAnswer::Yes);
    click(button(5));
    ASSERT_EQ(listView(3)->topLevelItemCount(), 0);
    choose(QStringLiteral("Relatives"));
    type(0, QStringLiteral("Half typed"));
    // The focus is put on a button, so Ctrl+Z reaches the list undo, since a focused box would
    // undo its own typing first.
    button(1)->setFocus();

    undoKey();
    EXPECT_EQ(rows(listView(3)), (QStringList{"Person 1", "Person 2", "Person 3"}));
    EXPECT_EQ(visibleList(), listView(3)) << "undoing shows the category that changed";
    EXPECT_EQ(combo()->currentText(), QStringLiteral("Friends"));
    EXPECT_EQ(lists().currentCategory(), GiftCategory::Friends);
    // Undo switches back to Friends but leaves the text typed in the Relatives view in the boxes.
    EXPECT_EQ(box(0)->text(), QStringLiteral("Half typed")) << "undo leaves the boxes alone";
    redoKey(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(listView(3)->topLevelItemCount(), 0);
}

TEST_F(MainWindow, TheDeleteKeyOnASelectedRowDeletesItUndoably)
{
    start();
    fill(GiftCategory::Family, 3);
    // Clicking the row also gives the focus to the list, so Delete goes to it.
    clickRow(listView(1), 1);
    ASSERT_EQ(QApplication::focusWidget(), listView(1));
    pressKeys(QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(rows(listView(1)), (QStringList{"Person 1", "Person 3"}));
    pressKeys(QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(rows(listView(1)), (QStringList{"Person 1", "Person 3"})) << "no row selected, nothing deleted";
    undoKey();
    EXPECT_EQ(rows(listView(1)), (QStringList{"Person 1", "Person 2", "Person 3"}));
    EXPECT_TRUE(platform.messages.shown.empty());
}

TEST_F(MainWindow, UndoInAnEntryBoxTakesBackItsTypingThenTheLastListChange)
{
    start();
    typeEntry(QStringLiteral("Ann"));
    click(button(4));
    type(1, QStringLiteral("tea"));
    // The box keeps its own undo history for the typed text, and that comes before the list's
    // history.
    pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(box(1)->text(), QString());
    EXPECT_EQ(lists().entryFields().Likes, QString()) << "the model follows the box";
    EXPECT_EQ(rows(listView(1)), QStringList{"Ann"}) << "the box's own typing goes first";
    pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(listView(1)->topLevelItemCount(), 0) << "with nothing of its own to undo, the list change";
    pressKeys(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(rows(listView(1)), QStringList{"Ann"});
}

TEST_F(MainWindow, AfterADeleteByItsAltKeyCtrlZInTheBoxBringsTheRowBack)
{
    start();
    fill(GiftCategory::Family, 2);
    clickRow(listView(1), 0);
    box(0)->setFocus();
    // Alt+D deletes row 0 while the name box has the focus. The deletion comes after the click
    // shown on screen, so the wait polls up to 50 times 20 ms.
    pressKeys(QKeySequence(Qt::ALT | Qt::Key_D));
    for (int wait = 0; wait < 50 && listView(1)->topLevelItemCount() == 2; ++wait)
        QTest::qWait(20); // the Alt key presses the button as a click shown on screen
    ASSERT_EQ(rows(listView(1)), QStringList{"Person 2"});
    // The focus stays in a box, and Ctrl+Z from there still reaches the list change.
    ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    undoKey();
    EXPECT_EQ(rows(listView(1)), (QStringList{"Person 1", "Person 2"}));
}

TEST_F(MainWindow, UndoAndRedoSendTheFocusToTheRowThatChanged)
{
    start();
    fill(GiftCategory::Family, 3);
    clickRow(listView(1), 1);
    click(button(3));
    choose(QStringLiteral("Friends"));
    // The focus is moved to the Friends list, so the undo must send it back to Family.
    listView(3)->setFocus();

    undoKey();
    EXPECT_EQ(visibleList(), listView(1));
    EXPECT_EQ(QApplication::focusWidget(), listView(1)) << "not Start Creating Template";
    ASSERT_NE(listView(1)->currentItem(), nullptr);
    EXPECT_EQ(listView(1)->currentItem()->text(0), QStringLiteral("Person 2"));
    redoKey(QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(QApplication::focusWidget(), listView(1));
    // Redoing removes Person 2 again, so the current row becomes Person 3, which moved into its
    // place.
    EXPECT_EQ(listView(1)->currentItem()->text(0), QStringLiteral("Person 3")) << "the row now in its place";
}

TEST_F(MainWindow, EachListChangeIsAnnouncedWithTheTotalsOfItsCategory)
{
    start();
    const auto* announcer = form().findChild<Announcer*>();
    ASSERT_NE(announcer, nullptr);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(const_cast<Announcer*>(announcer));
    // The announcer is reached as an accessible notification, and its name is the last sentence.
    EXPECT_EQ(spoken->role(), QAccessible::Notification);
    const auto said = [&] { return spoken->text(QAccessible::Name); };

    typeEntry(QStringLiteral("Dad"), {}, {}, QStringLiteral("19"));
    click(button(4));
    typeEntry(QStringLiteral("Mom"), {}, {}, QStringLiteral("100"));
    click(button(4));
    // 19 + 100 gives the $119.00 in the total.
    EXPECT_EQ(said(), QStringLiteral("Saved Mom in Family. Family: 2 people, $119.00"));
    clickRow(listView(1), 0);
    click(button(3));
    // Row 0 is Dad, saved first, so the total falls to $100.00 with one person.
    EXPECT_EQ(said(), QStringLiteral("Deleted Dad from Family. Family: 1 person, $100.00"));
    undoKey();
    EXPECT_EQ(said().toStdString(), "Undone: Deleted Dad from Family. Family: 2 people, $119.00");
    platform.messages.answers.push_back(MessageAnswer::Yes);
    click(button(5));
    EXPECT_EQ(said(), QStringLiteral("Cleared Family. Family: 0 people, $0.00"));
    click(button(6));
    // The two samples' costs add up to the $119.00 in the sentence.
    EXPECT_EQ(said(), QStringLiteral("Added 2 people to Family. Family: 2 people, $119.00"));
}

TEST_F(MainWindow, DeletingTheOnlyPersonOfAListIsAnnouncedAsADeletion)
{
    start();
    typeEntry(QStringLiteral("Dad"), {}, {}, QStringLiteral("19"));
    click(button(4));
    clickRow(listView(1), 0);
    click(button(3));
    // An empty list is still announced as a deletion, and the total says 0 people and $0.00.
    EXPECT_EQ(form().findChild<Announcer*>()->lastSentence().toStdString(), "Deleted Dad from Family. Family: 0 people, $0.00");
}

TEST_F(MainWindow, ScreenReadersMeetAFrameAndTheChosenType)
{
    start();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&form())->role(), QAccessible::Window);
    QAccessibleInterface* type = QAccessible::queryAccessibleInterface(combo());
    ASSERT_NE(type->textInterface(), nullptr);
    // The combo's text interface reads back the chosen type, and it follows a later choice.
    EXPECT_EQ(type->textInterface()->text(0, -1), QStringLiteral("Family"));
    choose(QStringLiteral("Friends"));
    EXPECT_EQ(type->text(QAccessible::Value), QStringLiteral("Friends"));
    EXPECT_EQ(type->textInterface()->text(0, -1), QStringLiteral("Friends"));
}

TEST_F(MainWindow, TheTotalsLineTakesTheFocusAndSaysWhenItChanges)
{
    start();
    auto* totals = child<QLabel>(QStringLiteral("TotalsLine"));
    totals->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), totals);
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(totals);
    // The model is changed directly, and the totals line, which has the focus, follows it.
    fill(GiftCategory::Family, 2);
    EXPECT_TRUE(line->text(QAccessible::Name).startsWith(QStringLiteral("Family: 2 people")))
        << line->text(QAccessible::Name).toStdString();
}

} // namespace
} // namespace quorvel
