#pragma once

#include "ClosingStore.h"
#include "windowkit/PointerRule.h"
#include "generate/WindowPorts.h"
#include "giftlist/GiftCategory.h"

#include <QCursor>
#include <QHash>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace quorvel {

class Announcer;
class GiftList;
class GiftTotals;
class ListHistory;
class ReportGeneration;
class TotalsLine;
class EarlierPresentsLine;
class SkinFramework;
class Splash;
class WindowSharing;
struct Platform;

// Stores the four lists; tells the user when they could not be saved. Used on leaving the program.
void StoreGiftListOrTell(const GiftList& lists, Platform& platform);

// Takes the settings store for this program's window; when another program holds it, says
// "Quorvel is already running." and gives false; a lock that cannot be taken is named.
bool ClaimSettingsForWindow(Platform& platform);

struct Form1Options {
    QString programFolder;  // where the cursor, the start-up picture and the skin lie
    bool showSplash = true; // false: skip the start-up screen for this run
};

// The main window: shows the gift list model and turns the user's actions into calls on it.
class Form1 final : public QWidget, public MainWindowPort {
    Q_OBJECT
public:
    Form1(GiftList& lists, Platform& platform, ReportGeneration& generation, SkinFramework& skin,
          Form1Options options, QWidget* parent = nullptr);
    ~Form1() override;

    // The load step; the window is shown by the caller once it returns.
    void Form_Load();
    // Fits the window into a screen's available area; where the designed window fits nothing changes.
    void FitToScreen(const QRect& available, const QMargins& frame);

    // MainWindowPort
    void setPointer(Pointer pointer) override;
    void hideWindow() override { hide(); }
    void showWindow() override { show(); }

    Pointer pointer() const { return mPointer; }
    // Stores the lists on leaving the program, by the window or otherwise.
    ClosingStore& closingStore() { return mClosing; }
    bool hasCustomCursor() const { return mHandCursor.has_value(); }

Q_SIGNALS:
    // The window has closed; the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createListView(int index);
    void setTabOrder();
    void watchHover(QWidget* widget, HoverArea area);
    void connectModel();
    void createTotalsLine();
    // Under the totals: a person's earlier presents, or the search over the lists (Ctrl+F).
    void createBottomLine();
    // Sharing the list with other computers: its setting on the totals line's menu.
    void createSharing();
    void openBudgets();
    void createHistoryKeys();
    // Runs change on the lists as one step that the undo key takes back.
    void recordListChange(const QPushButton* button, const std::function<void()>& change);

    void PushButton1_Click();
    void PushButton3_Click();
    void PushButton4_Click();
    void PushButton5_Click();
    void PushButton6_Click();
    void Combo1_Click();
    void ListView_Click();

    void showCategory(GiftCategory category);
    void showList(GiftCategory category);
    void showEntryFields();
    std::optional<int> selectedRow() const;

    GiftList& mLists;
    Platform& mPlatform;
    ReportGeneration& mGeneration;
    SkinFramework& mSkin;
    Form1Options mOptions;
    ClosingStore mClosing;

    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QPushButton* PushButton5 = nullptr;
    QPushButton* PushButton6 = nullptr;
    QGroupBox* Frame5 = nullptr;
    std::array<QLabel*, 6> mLabels{};
    // txtName, txtLikes, txtPresent, intCost, txtEmail: the fields of a GiftEntry in order.
    std::array<QLineEdit*, 5> mEntryBoxes{};
    QComboBox* Combo1 = nullptr;
    std::array<QTreeWidget*, 4> mListViews{};
    QTreeWidget* listViewTemp = nullptr;
    GiftTotals* mTotals = nullptr;
    TotalsLine* mTotalsLine = nullptr;
    EarlierPresentsLine* mEarlierPresentsLine = nullptr;

    ListHistory* mHistory = nullptr;
    Announcer* mAnnouncer = nullptr;
    WindowSharing* mSharing = nullptr;
    std::unique_ptr<Splash> mSplash;
    QHash<QObject*, HoverArea> mHoverAreas;
    Pointer mPointer = Pointer::Default;
    std::optional<QCursor> mHandCursor;
};

} // namespace quorvel
