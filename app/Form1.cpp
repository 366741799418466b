/*
 * The main window: it places the entry controls, one list view per category, the totals line and
 * the bottom line in twips, and ties them to the GiftList model. Button handlers run their work as
 * numbered GuardedProcedure steps, and changes to the lists go through recordListChange, so each
 * becomes one undo step named after its button. The model drives the view back: listChanged
 * rebuilds a view, entryFieldsChanged refills the boxes, and currentCategoryChanged swaps the view
 * shown through listViewTemp. Form_Load must follow construction: it fills the combo box and
 * headers, loads lists and budgets, then starts ClosingStore and WindowSharing. closeEvent asks
 * ClosingStore whether the window may close.
 */
#include "Form1.h"

#include "BudgetDialog.h"
#include "GiftListMenu.h"
#include "HeaderSorting.h"
#include "EarlierPresentsLine.h"
#include "NewYearAction.h"
#include "SearchBar.h"
#include "GiftListView.h"
#include "MainWindowFit.h"
#include "Splash.h"
#include "TotalsLine.h"
#include "WindowSharing.h"
#include "accessibility/ListHistory.h"
#include "accessible/Announcer.h"
#include "accessible/AccessibleInterfaces.h"
#include "windowkit/ApplySkin.h"
#include "windowkit/ButtonKeys.h"
#include "windowkit/CenterForm.h"
#include "windowkit/CursorFile.h"
#include "windowkit/FocusFrame.h"
#include "windowkit/MirrorLayout.h"
#include "windowkit/OpenWebSite.h"
#include "windowkit/SystemLook.h"
#include "windowkit/WindowFrame.h"
#include "windowkit/Twips.h"
#include "generate/GenerationRun.h"
#include "giftlist/Budgets.h"
#include "giftlist/GiftFields.h"
#include "giftlist/GiftList.h"
#include "giftlist/GiftTotals.h"
#include "giftlist/GiftListStorage.h"
#include "giftlist/GiftListUndo.h"
#include "platform/ErrorReport.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "resources/QuorvelResources.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTreeWidget>

#include <limits>

namespace quorvel {

namespace {

// The designed client area in twips, made into pixels by TwipsToPixels for the fixed window size.
constexpr int kClientWidthTwips = 8040;
constexpr int kClientHeightTwips = 7455;
// The totals line below the lists, and under it the line of a person's earlier presents (or the
// search), add two lines to the designed height.
constexpr int kTotalsLineTwips = 330;
constexpr int kAddedLines = 2;
// By field: Name, Likes, Present, Cost, Email, and the status at the right end.
constexpr std::array<int, kGiftFields.size()> kColumnWidthsTwips = {2000, 2500, 2500, 1500, 2500, 1200};

// Set on each control one by one in the constructor, because the window's style sheet keeps fonts
// from passing down.
QFont windowFont()
{
    return QFont(QStringLiteral("Arial"), 9, QFont::Bold);
}

QFont buttonFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    return font;
}

// The designed frame: a thin line with its title standing on it. A skin replaces the window's
// style sheet, and this rule with it.
const char* kDesignStyleSheet = R"(
QGroupBox#Frame5 { border: 1px solid #a0a0a0; margin-top: 7px; }
QGroupBox#Frame5::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px;
                          padding: 0 2px; background-color: palette(window); }
)";

// Passes on what the store has to say after a write and, when it failed, why.
void TellAfterStoring(bool stored, const QString& failure, Platform& platform)
{
    // Notices are passed on even when the write worked; a failure joins the caller's sentence to
    // the store's lastError.
    for (const QString& notice : platform.settings.takeNotices())
        platform.messages.notify(notice);
    if (!stored)
        platform.messages.notify(failure + QStringLiteral("\n\n") + platform.settings.lastError());
}

} // namespace

// The user-facing store: a failure is told in a message box, not thrown or returned.
void StoreGiftListOrTell(const GiftList& lists, Platform& platform)
{
    TellAfterStoring(StoreGiftList(lists, platform.settings), QStringLiteral("The gift list could not be saved."),
                     platform);
}

bool ClaimSettingsForWindow(Platform& platform)
{
    // When the claim fails and lastError is empty, another running copy is taken to hold the
    // settings; any other error is shown as a warning.
    if (platform.settings.claimExclusiveUse(kSettingsApplication))
        return true;
    const QString problem = platform.settings.lastError();
    if (problem.isEmpty())
        platform.messages.notify(QStringLiteral("Quorvel is already running."));
    else
        platform.messages.warn(problem);
    return false;
}

Form1::Form1(GiftList& lists, Platform& platform, ReportGeneration& generation, SkinFramework& skin,
             Form1Options options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , mLists(lists)
    , mPlatform(platform)
    , mGeneration(generation)
    , mSkin(skin)
    , mOptions(std::move(options))
    , mClosing(lists, platform)
{
    InstallAccessibleInterfaces();
    setObjectName(QStringLiteral("Form1"));
    setFont(windowFont());
    QPalette white = palette();
    white.setColor(QPalette::Window, DesignedWindowColour());
    setPalette(white);
    setAutoFillBackground(true);
    // Example: the height is 7455 + 2 × 330 = 8115 twips, the designed height plus the totals line
    // and the line beneath it.
    setFixedSize(TwipsToPixels(kClientWidthTwips), TwipsToPixels(kClientHeightTwips + kAddedLines * kTotalsLineTwips));
    setStyleSheet(QString::fromUtf8(kDesignStyleSheet));
    // Mouse tracking lets mouseMoveEvent see moves made with no button held, so the pointer can
    // change on hover.
    setMouseTracking(true);
    createControls();
    // Each control carries the font itself: a style sheet on the window stops fonts passing down.
    for (QWidget* control : findChildren<QWidget*>()) {
        // Push buttons are skipped because createControls already gave them buttonFont.
        if (!qobject_cast<QPushButton*>(control))
            control->setFont(windowFont());
    }
    setTabOrder();
    // The order counts: createHistoryKeys needs mTotals from createControls and makes mHistory and
    // mAnnouncer, which createBottomLine and createSharing use.
    connectModel();
    createHistoryKeys();
    createBottomLine();
    createSharing();
    // Runs after every control is placed, so all of them get mirrored.
    MirrorPlacedControls(*this);
    new FocusFrame(*this);
}

void Form1::FitToScreen(const QRect& available, const QMargins& frame)
{
    // The line under the totals (earlier presents, or the search box in its place) stays with them.
    QList<QWidget*> below{mTotalsLine, mEarlierPresentsLine};
    // The search bar is not kept in a member, so it is looked up by type.
    if (auto* search = findChild<SearchBar*>())
        below.append(search);
    FitMainWindowToScreen(*this, QList<QWidget*>(mListViews.begin(), mListViews.end()), below, available, frame);
}

Form1::~Form1() = default;

void Form1::createControls()
{
    // Every push button is hover-watched as a PushButton area, which gives it the custom hand
    // pointer.
    auto button = [this](const char* name, const char* text, QWidget* parent, QRect rect) {
        auto* pushButton = new QPushButton(QString::fromUtf8(text), parent);
        pushButton->setObjectName(QString::fromUtf8(name));
        pushButton->setFont(buttonFont());
        pushButton->setGeometry(rect);
        watchHover(pushButton, HoverArea::PushButton);
        return pushButton;
    };
    // The & marks each caption's Alt key; no two controls of the window share one.
    PushButton1 = button("PushButton1", "&Start Creating Template", this, TwipsRect(120, 120, 7800, 405));
    PushButton5 = button("PushButton5", "&Clear/Reset Data", this, TwipsRect(120, 630, 3840, 405));
    PushButton6 = button("PushButton6", "&Load Sample/Example Data", this, TwipsRect(4080, 630, 3840, 405));

    Frame5 = new QGroupBox(QStringLiteral("Gift Entry"), this);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    Frame5->setGeometry(TwipsRect(120, 1095, 7800, 3645));
    watchHover(Frame5, HoverArea::Plain);

    struct Row {
        const char* label;
        const char* labelText;
        const char* box;
        const char* spokenName; // what a screen reader announces for the box
        int top;
    };
    // Tops are in twips inside Frame5; each label sits 45 twips below its box's top.
    const std::array<Row, 6> rows = {{{"Label19", "&Name:", "txtName", "Name", 240},
                                      {"Label22", "L&ikes:", "txtLikes", "Likes", 720},
                                      {"Label5", "&Present:", "txtPresent", "Present", 1200},
                                      {"Label24", "C&ost:", "intCost", "Cost", 1680},
                                      {"Label1", "&Email:", "txtEmail", "Email", 2160},
                                      {"Label3", "&Type:", "Combo1", "Type", 2640}}};
    for (size_t i = 0; i < rows.size(); ++i) {
        QLabel* label = new QLabel(QString::fromUtf8(rows[i].labelText), Frame5);
        label->setObjectName(QString::fromUtf8(rows[i].label));
        label->setGeometry(TwipsRect(100, rows[i].top + 45, 780, 255));
        watchHover(label, HoverArea::Unaware);
        mLabels[i] = label;
        // Rows past mEntryBoxes get only a label; their control is Combo1, made after this loop.
        if (i < mEntryBoxes.size()) {
            auto* box = new QLineEdit(Frame5);
            box->setObjectName(QString::fromUtf8(rows[i].box));
            box->setGeometry(TwipsRect(1020, rows[i].top, 6600, 330));
            // A field holds any length; the box would cut pasted and shown texts at 32,767.
            box->setMaxLength(std::numeric_limits<int>::max());
            // The e-mail box leaves the pointer alone; the other four set the arrow.
            watchHover(box, rows[i].box == std::string_view("txtEmail") ? HoverArea::Unaware : HoverArea::Plain);
            // The row index is the field index, so the box in row i edits field i of the model.
            const int field = int(i);
            // textEdited, not textChanged: Qt does not emit it for setText, so showEntryFields
            // refilling a box does not write back into the model.
            connect(box, &QLineEdit::textEdited, this, [this, field](const QString& text) {
                mLists.setEntryField(field, text);
            });
            // Enter in any box saves the entry, as "Save Gift Entry" does.
            connect(box, &QLineEdit::returnPressed, this, [this] { PushButton4->click(); });
            mEntryBoxes[i] = box;
        }
    }
    Combo1 = new QComboBox(Frame5);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Combo1->setGeometry(TwipsRect(1020, 2640, 6600, 345));
    watchHover(Combo1, HoverArea::Unaware);
    // activated is emitted only for a user's choice, not for setCurrentIndex, so showCategory
    // moving the combo does not select again.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    // Buddies and spoken names are set here, once Combo1 exists for the last row.
    for (size_t i = 0; i < rows.size(); ++i) {
        QWidget* box = i < mEntryBoxes.size() ? static_cast<QWidget*>(mEntryBoxes[i]) : Combo1;
        mLabels[i]->setBuddy(box);
        box->setAccessibleName(QString::fromUtf8(rows[i].spokenName));
    }

    PushButton4 = button("PushButton4", "Save &Gift Entry", Frame5, TwipsRect(240, 3090, 3495, 405));
    PushButton3 = button("PushButton3", "&Delete Selected Gift Entry", Frame5, TwipsRect(3870, 3090, 3735, 405));

    for (int i = 0; i < int(mListViews.size()); ++i)
        createListView(i);
    // The first view is the shown one until a category is chosen, so selectedRow and showCategory
    // have a view from the start.
    listViewTemp = mListViews[0];
    createTotalsLine();

    connect(PushButton1, &QPushButton::clicked, this, &Form1::PushButton1_Click);
    connect(PushButton3, &QPushButton::clicked, this, &Form1::PushButton3_Click);
    connect(PushButton4, &QPushButton::clicked, this, &Form1::PushButton4_Click);
    connect(PushButton5, &QPushButton::clicked, this, &Form1::PushButton5_Click);
    connect(PushButton6, &QPushButton::clicked, this, &Form1::PushButton6_Click);
}

void Form1::createListView(int index)
{
    auto* view = new GiftListView(this);
    view->setObjectName(QStringLiteral("ListView%1").arg(index + 1));
    view->setAccessibleName(CategoryText(kGiftCategories[size_t(index)]) + QStringLiteral(" list"));
    // ListView1 sits one pixel row lower than the other three.
    view->setGeometry(TwipsRect(120, index == 0 ? 4860 : 4845, 7800, 2490));
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->header()->setStretchLastSection(false);
    view->header()->setSectionsMovable(false);
    watchHover(view, HoverArea::Plain);
    watchHover(view->viewport(), HoverArea::Plain);
    watchHover(view->header(), HoverArea::Plain);
    connect(view, &QTreeWidget::clicked, this, [this] { ListView_Click(); });
    // The Delete key on a selected row does what "Delete Selected Gift Entry" does.
    auto* deleteKey = new QShortcut(QKeySequence::Delete, view);
    // The shortcut acts only while the focus is inside this view, so Delete in an entry box still
    // edits text.
    deleteKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(deleteKey, &QShortcut::activated, this, [this] {
        // Delete with no row selected does nothing.
        if (selectedRow())
            PushButton3_Click();
    });
    // Moving the row with the keyboard shows its entry, as a click does.
    connect(view, &GiftListView::rowChangedByKeyboard, this, [this] { ListView_Click(); });
    mListViews[size_t(index)] = view;
}

void Form1::createTotalsLine()
{
    mTotals = new GiftTotals(mLists, this);
    mTotalsLine = new TotalsLine(*mTotals, this);
    mTotalsLine->setGeometry(TwipsRect(120, 7440, 7800, 300));
    watchHover(mTotalsLine, HoverArea::PushButton); // clickable, so it shows the hand
    mTotalsLine->setFocusPolicy(Qt::StrongFocus); // so a screen reader can read it and hear it change
    connect(mTotalsLine, &TotalsLine::clicked, this, &Form1::openBudgets);
    auto* budgetKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), this);
    connect(budgetKey, &QShortcut::activated, this, &Form1::openBudgets);
}

void Form1::createBottomLine()
{
    // The earlier presents line and the search bar share one row; Find hides the line and closing
    // the search shows it again.
    const QRect row = TwipsRect(120, 7770, 7800, 300);
    const QFont font = windowFont();
    mEarlierPresentsLine = new EarlierPresentsLine(mLists, this);
    mEarlierPresentsLine->setGeometry(row);
    mEarlierPresentsLine->setFont(font);
    auto* search = new SearchBar(mLists, mListViews, this);
    search->setGeometry(row);
    search->setFont(font);
    auto* find = new QShortcut(QKeySequence(QKeySequence::Find), this);
    connect(find, &QShortcut::activated, this, [this, search] {
        mEarlierPresentsLine->hide();
        search->open();
    });
    connect(search, &SearchBar::closedByUser, this, [this] {
        mEarlierPresentsLine->show();
        listViewTemp->setFocus(Qt::OtherFocusReason);
    });
    // mHistory exists already because createHistoryKeys runs before createBottomLine.
    auto* newYear = new NewYearAction(mLists, mHistory->stack(), mPlatform, this);
    addAction(newYear);
    mTotalsLine->addAction(newYear);
    mTotalsLine->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void Form1::createSharing()
{
    mSharing = new WindowSharing(*this, {mLists, mPlatform, mHistory->stack(), *mAnnouncer, *mTotalsLine, *mTotals, mListViews});
    mTotalsLine->addAction(mSharing->settingAction());
    // A change of claims rebuilds every list, so showStatus redraws each row's status.
    connect(mSharing, &WindowSharing::claimsChanged, this, [this] {
        for (GiftCategory category : kGiftCategories)
            showList(category);
    });
}

void Form1::openBudgets()
{
    // Only one budget dialog is kept open; asking again raises the open one.
    if (auto* open = findChild<BudgetDialog*>()) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* dialog = new BudgetDialog(mTotals->budgets(), mLists.locale(), mPlatform.messages, this);
    // The dialog is freed when it closes, so findChild will not find a closed one later.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const Budgets budgets = dialog->budgets();
        // The budgets reach the totals even when storing them failed; the failure is told through
        // TellAfterStoring.
        TellAfterStoring(StoreBudgets(budgets, mPlatform.settings), QStringLiteral("The budgets could not be saved."),
                         mPlatform);
        mTotals->setBudgets(budgets);
    });
    // open() shows the dialog window-modal and returns at once; the accepted connection does the
    // rest.
    dialog->open();
}

void Form1::setTabOrder()
{
    // Top to bottom, left to right, as the window reads; the list and the totals line come last.
    QList<QWidget*> chain{PushButton1, PushButton5, PushButton6};
    chain.append(QList<QWidget*>(mEntryBoxes.begin(), mEntryBoxes.end()));
    chain << Combo1 << PushButton4 << PushButton3;
    for (QTreeWidget* view : mListViews)
        chain << view;
    chain << mTotalsLine;
    // Each widget is chained to the next in the list, so Tab walks it in order.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void Form1::watchHover(QWidget* widget, HoverArea area)
{
    widget->setMouseTracking(true);
    // The filter makes eventFilter see this widget's moves, and mHoverAreas tells it which pointer
    // to choose.
    widget->installEventFilter(this);
    mHoverAreas.insert(widget, area);
}

void Form1::connectModel()
{
    connect(&mLists, &GiftList::listChanged, this, [this](GiftCategory category) { showList(category); });
    connect(&mLists, &GiftList::entryFieldsChanged, this, [this] { showEntryFields(); });
    connect(&mLists, &GiftList::currentCategoryChanged, this,
            [this](GiftCategory category) { showCategory(category); });
}

void Form1::createHistoryKeys()
{
    mAnnouncer = new Announcer(*this);
    // History shows a changed row: it is selected only when it lies within the view, and the focus
    // goes to the category's view either way.
    mHistory = new ListHistory(*this, mLists, *mTotals, *mAnnouncer, [this](GiftCategory category, int row) {
        QTreeWidget* view = mListViews[size_t(CategoryIndex(category))];
        if (row >= 0 && row < view->topLevelItemCount())
            view->setCurrentItem(view->topLevelItem(row));
        view->setFocus(Qt::OtherFocusReason);
    });
    for (QLineEdit* box : mEntryBoxes)
        mHistory->shareKeysWith(*box);
    for (size_t i = 0; i < mListViews.size(); ++i)
    {
        auto* view = static_cast<GiftListView*>(mListViews[i]);
        new GiftListMenu(mLists, mHistory->stack(), mPlatform.messages, *view, kGiftCategories[i]);
        new HeaderSorting(mLists, mHistory->stack(), *view, kGiftCategories[i]);
    }
}

void Form1::recordListChange(const QPushButton* button, const std::function<void()>& change)
{
    // The undo step takes the button's caption as its name, & mark included.
    mHistory->record(button->text(), change);
}

void Form1::Form_Load()
{
    CenterForm(*this);
    if (const QScreen* where = screen())
        FitToScreen(where->availableGeometry(), WindowFrameMargins(*this));
    ApplySkin(*this, mSkin, mOptions.programFolder);
    setWindowTitle(QStringLiteral("Quorvel"));
    setWindowIcon(QIcon(QString::fromLatin1(kIconResource)));
    // Updates are off while the combo is filled and the other views are hidden, so those changes
    // are painted once.
    setUpdatesEnabled(false);
    const QString cursorPath = JoinPath(mOptions.programFolder, QStringLiteral("HAND-M.CUR"));
    // Without the cursor file mHandCursor stays empty and setPointer falls back to Qt's pointing
    // hand.
    if (FileExists(cursorPath))
        mHandCursor = LoadCursorFile(cursorPath);
    OpenWebSiteByChance(mPlatform.clock, mPlatform.random, mPlatform.desktop, mOptions.programFolder);
    if (mOptions.showSplash) {
        mSplash = std::make_unique<Splash>(mPlatform.settings, mPlatform.clock, mOptions.programFolder);
        mSplash->SplashShow();
    }
    // Items follow kGiftCategories, so the combo index equals CategoryIndex, which showCategory
    // relies on.
    for (GiftCategory category : kGiftCategories)
        Combo1->addItem(CategoryText(category));
    // Only the first view is visible at the start; showCategory swaps views from then on.
    for (size_t i = 1; i < mListViews.size(); ++i)
        mListViews[i]->setVisible(false);
    listViewTemp = mListViews[0];
    setUpdatesEnabled(true);
    update();
    for (QTreeWidget* view : mListViews) {
        QStringList headers;
        for (GiftField field : kGiftFields)
            headers << FieldName(field);
        view->setHeaderLabels(headers);
        for (int column = 0; column < int(kColumnWidthsTwips.size()); ++column)
            view->setColumnWidth(column, TwipsToPixels(kColumnWidthsTwips[size_t(column)]));
    }
    // The read problem is both shown here and passed to afterLoad, which keeps an unreadable store
    // from being overwritten while nothing has changed.
    const QString readProblem = LoadGiftList(mLists, mPlatform.settings);
    if (!readProblem.isEmpty())
        mPlatform.messages.warn(QStringLiteral("The stored gift lists could not be read.\n\n") + readProblem);
    mTotals->setBudgets(LoadBudgets(mPlatform.settings, mLists.locale()));
    // Combo1_Click is called by hand because setCurrentIndex does not emit activated.
    Combo1->setCurrentIndex(0);
    Combo1_Click();
    // The first in the keyboard order: typing at once fills the name, never presses a button.
    mEntryBoxes[0]->setFocus(Qt::OtherFocusReason);
    // Runs after loading, so the copy ClosingStore keeps is what was read.
    mClosing.afterLoad(readProblem, mHistory->stack());
    mSharing->start();
    mGeneration.CheckSpreadsheetInstalled();
}

void Form1::PushButton1_Click()
{
    GuardedProcedure steps(mPlatform.messages, location::kForm1Generate);
    steps.step(100, [&] { setUpdatesEnabled(false); });
    // Generation and the busy pointer run only when CancelForOpenSpreadsheet returns false;
    // updates are turned back on outside this branch.
    if (steps.condition(102, [&] { return !mGeneration.CancelForOpenSpreadsheet(); })) {
        steps.step(104, [&] { setPointer(Pointer::Busy); });
        steps.step(106, [&] { mGeneration.GenerateReport0(); });
        steps.step(108, [&] { setPointer(Pointer::Default); });
    }
    steps.step(110, [&] { setUpdatesEnabled(true); });
}

void Form1::PushButton3_Click()
{
    GuardedProcedure steps(mPlatform.messages, location::kForm1Delete);
    // selectedRow may be empty, and it is passed on as it is.
    recordListChange(PushButton3, [&] { mLists.DeleteSelectedGiftEntry(selectedRow(), steps); });
}

void Form1::PushButton4_Click()
{
    // A No here returns before any step, leaving the entry and the lists as they were.
    if (!mEarlierPresentsLine->confirmSave(mPlatform.messages))
        return;
    GuardedProcedure steps(mPlatform.messages, location::kForm1Save);
    recordListChange(PushButton4, [&] {
        mLists.SaveGiftEntry(steps, [this](SaveOutcome outcome) { mPlatform.messages.warn(SaveOutcomeMessage(outcome)); });
    });
}

void Form1::PushButton5_Click()
{
    GuardedProcedure steps(mPlatform.messages, location::kForm1Clear);
    // Field f gets step 100 + 2f, so the third field is step 104; the entry fields are cleared
    // before the question, even when the answer is No.
    for (int field = 0; field < GiftEntry::kFieldCount; ++field)
        steps.step(100 + 2 * field, [&] { mLists.setEntryField(field, QString()); });
    if (steps.condition(110, [&] {
            return mPlatform.messages.askYesNoDefaultNo(QStringLiteral("Would you like to clear gift list?"));
        }))
        steps.step(112, [&] { recordListChange(PushButton5, [&] { mLists.ClearGiftList(); }); });
}

void Form1::PushButton6_Click()
{
    GuardedProcedure steps(mPlatform.messages, location::kForm1Sample);
    recordListChange(PushButton6, [&] {
        mLists.LoadSampleData(steps, [this](SaveOutcome outcome) { mPlatform.messages.warn(SaveOutcomeMessage(outcome)); });
    });
}

void Form1::Combo1_Click()
{
    // A text that maps to no category clears the entry fields instead of selecting one.
    const std::optional<GiftCategory> category = CategoryFromText(Combo1->currentText());
    if (category)
        mLists.SelectCategory(*category);
    else
        mLists.ClearEntryFields();
}

void Form1::ListView_Click()
{
    mLists.ShowSelectedEntry(selectedRow());
}

void Form1::showCategory(GiftCategory category)
{
    QTreeWidget* shown = listViewTemp;
    listViewTemp = mListViews[size_t(CategoryIndex(category))];
    listViewTemp->setVisible(true);
    // A list that had the focus hands it to the one that takes its place, not to the next button.
    if (shown != listViewTemp) {
        // The focus is handed on before the old view is hidden; hiding a focused view first would
        // move the focus to another control.
        if (shown->hasFocus())
            listViewTemp->setFocus(Qt::OtherFocusReason);
        shown->setVisible(false);
    }
    // Undo may show another category than the one chosen.
    if (Combo1->count() > CategoryIndex(category))
        Combo1->setCurrentIndex(CategoryIndex(category));
}

void Form1::showList(GiftCategory category)
{
    QTreeWidget* view = mListViews[size_t(CategoryIndex(category))];
    const QList<QTreeWidgetItem*> selectedItems = view->selectedItems();
    // The selection is kept as a row index because clear() deletes the items.
    const int selected = selectedItems.isEmpty() ? -1 : view->indexOfTopLevelItem(selectedItems.first());
    const int oldCount = view->topLevelItemCount();
    view->clear();
    QList<QTreeWidgetItem*> items;
    for (const GiftEntry& entry : mLists.entries(category)) {
        QStringList texts;
        for (GiftField field : kGiftFields)
            texts << FieldValue(entry, field);
        auto* item = new QTreeWidgetItem(texts);
        mSharing->showStatus(*item, entry);
        items.append(item);
    }
    // Example: row 2 of 5 selected; after an edit there are still 5 items and row 2 is selected
    // again, but after a save that adds one, 6 differs from 5 and nothing is selected.
    view->addTopLevelItems(items);
    // An update keeps its row selected; after an addition or a removal nothing is selected.
    if (selected >= 0 && items.size() == oldCount)
        view->setCurrentItem(items[selected]);
}

void Form1::showEntryFields()
{
    const std::array<QString, GiftEntry::kFieldCount> fields = mLists.entryFields().fields();
    for (size_t i = 0; i < mEntryBoxes.size(); ++i) {
        // Only boxes whose text differs are set, since setText moves the cursor of the box being
        // typed in.
        if (mEntryBoxes[i]->text() != fields[i])
            mEntryBoxes[i]->setText(fields[i]);
    }
}

std::optional<int> Form1::selectedRow() const
{
    const QList<QTreeWidgetItem*> selected = listViewTemp->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return listViewTemp->indexOfTopLevelItem(selected.first());
}

void Form1::setPointer(Pointer pointer)
{
    // mPointer is kept because PointerAfterMove decides from the current pointer.
    mPointer = pointer;
    switch (pointer) {
    case Pointer::Default:
        unsetCursor();
        break;
    case Pointer::Busy:
        setCursor(Qt::WaitCursor);
        break;
    case Pointer::Custom:
        // Without a cursor file the desktop's own hand stands in.
        setCursor(mHandCursor ? *mHandCursor : QCursor(Qt::PointingHandCursor));
        break;
    }
}

void Form1::mouseMoveEvent(QMouseEvent* event)
{
    // The window's own background counts as a Plain area.
    setPointer(PointerAfterMove(mPointer, HoverArea::Plain));
    QWidget::mouseMoveEvent(event);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // PressButtonOnEnter goes first; an event it takes is not seen by the hover handling.
    if (PressButtonOnEnter(watched, event))
        return true;
    if (event->type() == QEvent::MouseMove) {
        // Only widgets registered by watchHover change the pointer; others pass straight to
        // QWidget.
        const auto area = mHoverAreas.constFind(watched);
        if (area != mHoverAreas.constEnd()) {
            setPointer(PointerAfterMove(mPointer, *area));
            // A move without buttons stops here, so the frame or the window under the control
            // does not answer it too; drags go on to the control.
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Sharing is left before the store question, and even when the user then chooses to stay.
    mSharing->leave();
    if (!mClosing.leave()) {
        // Ignoring the event keeps the window open.
        event->ignore();
        return;
    }
    event->accept();
    // closed is emitted only once ClosingStore has let the window close.
    Q_EMIT closed();
}

} // namespace quorvel
