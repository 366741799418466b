#pragma once

#include "PreviewFit.h"
#include "PreviewViewport.h"
#include "ResultsPrinter.h"
#include "WorkbookSaver.h"
#include "generate/WindowPorts.h"
#include "platform/Platform.h"
#include "platform/Pointer.h"

#include <QCursor>
#include <QHash>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QGroupBox;
class QMenu;
class QPushButton;
class QScrollBar;
class QFrame;
class QKeyEvent;
class QWheelEvent;

namespace quorvel {

class Announcer;
class PictureBox;

// What the program provides for leaving the preview by its close box.
struct PreviewExit {
    // Stores the gift lists exactly as closing the main window does.
    std::function<void()> storeLists;
    // Ends the program; QCoreApplication::exit(0) when not given.
    std::function<void()> endProgram;
};

// The preview window: the sheet picture with zoom, scroll bars and dragging, saving the
// workbook and the way back to the main window.
class Form2 final : public QWidget, public PreviewPort {
    Q_OBJECT
public:
    static constexpr int kInsideWidth = 656;
    static constexpr int kInsideHeight = 626;

    Form2(Platform& platform, MainWindowPort& mainWindow, PreviewExit exit, QWidget* parent = nullptr);
    ~Form2() override;

    // PreviewPort: the hand-over from the generation run.
    void setPicture(const QImage& picture, std::shared_ptr<const ScalablePicture> drawing) override;
    void setExcelFile(const QString& path) override { mExcelFile = path; }
    QString excelFile() const override { return mExcelFile; }
    void showWindow() override;

    void setPointer(Pointer pointer);
    Pointer pointer() const { return mMousePointer; }
    bool hasCustomPointerImage() const { return mHandCursor.has_value(); }
    const PreviewViewport& viewport() const { return mViewport; }
    // What writes the .xlsx and PDF copies (the chosen spreadsheet application).
    void setWorkbookExporter(WorkbookExporter* exporter) { mSaver.setExporter(exporter); }

    // Gives up picture area, never buttons, where the window with its frame would not fit the
    // screen's available area; the designed layout where it fits.
    void FitToScreen(const QRect& available);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void PushButton1_Click();
    void PushButton2_Click();
    void PushButton6_Click();
    void PushButton8_Click();
    // Ctrl+P and "Print…" of the picture's context menu.
    void PrintSheet();
    void HScroll1_Change(int value);
    void VScroll1_Change(int value);
    void Picture1_MouseDown(QPointF position);
    void Picture1_MouseMove(QPointF position, bool buttonHeld);
    void Picture1_MouseUp();
    void ShowViewport();
    // The texts of the sheet on view, for screen readers.
    QString VisibleSheetText() const;
    void ShowBar(QScrollBar& bar, const ScrollBarState& state);
    void Hover(bool overPushButton);
    bool ScrollByKey(const QKeyEvent& event);
    // The picture's context menu, over the part of the picture that shows.
    void ShowPictureMenu(const QPoint& inPicture);
    void Wheel(const QWheelEvent& event);

    Platform& mPlatform;
    MainWindowPort& mMainWindow;
    PreviewExit mExit;
    WorkbookSaver mSaver;
    ResultsPrinter mPrinter;
    PreviewViewport mViewport;
    QString mExcelFile;
    // Picture1's loaded picture and Zoom_Ori, the unscaled reference every zoom step draws from,
    // each with its drawing for sharp enlargements when the run handed one over.
    QImage mLoadedPicture;
    std::shared_ptr<const ScalablePicture> mLoadedDrawing;
    Announcer* mAnnouncer = nullptr; // says each new zoom
    float mSpokenZoom = 0;
    QImage mZoomOri;
    std::shared_ptr<const ScalablePicture> mZoomOriDrawing;
    Pointer mMousePointer = Pointer::Default;
    std::optional<QCursor> mHandCursor;
    QHash<QWidget*, QRect> mDesignedGeometry;
    PreviewFit mFit;
    int mWheelZoom = 0;

    QFrame* Picture2 = nullptr;
    QWidget* viewportInside = nullptr;
    PictureBox* Picture1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton6 = nullptr;
    QPushButton* PushButton8 = nullptr;
    QMenu* mPictureMenu = nullptr;
};

} // namespace quorvel
