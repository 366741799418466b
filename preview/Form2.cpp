/*
 * Builds the preview window as a tree of Qt widgets: a framed viewport holding the picture box,
 * two scroll bars, a zoom frame with two buttons, and Back and Save buttons. Zoom, scroll and drag
 * input goes into mViewport, and ShowViewport then copies its state back into the picture box's
 * geometry, the bars, the frame title and the accessible description. Input arrives through the
 * buttons' and bars' signals, the picture box's mouse callbacks, and the window's event filter,
 * which is installed on the picture area, the frame and the buttons for the wheel, keys and hover.
 * setPicture loads an image, Form_Activate copies it into the zoom reference while the viewport
 * reports an initialisation pending, and FitToScreen places controls again from the designed
 * geometries recorded at construction.
 */
#include "Form2.h"

#include "PictureBox.h"
#include "PreviewFit.h"
#include "SheetText.h"
#include "accessible/AccessibleInterfaces.h"
#include "accessible/Announcer.h"
#include "windowkit/PointerRule.h"
#include "windowkit/ButtonKeys.h"
#include "windowkit/CenterForm.h"
#include "windowkit/CursorFile.h"
#include "windowkit/FaceColor.h"
#include "windowkit/FocusFrame.h"
#include "windowkit/MirrorLayout.h"
#include "windowkit/WindowFrame.h"
#include "platform/ErrorReport.h"
#include "platform/Files.h"
#include "resources/QuorvelResources.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QGroupBox>
#include <QIcon>
#include <QMenu>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

// Thickness of the viewport's frame; the inside widget is inset by it on every side.
constexpr int kBoxFrame = PreviewViewport::kBoxFrame;
// The designed viewport, Picture2, in the window.
const QRect kDesignedViewport(8, 8, PreviewViewport::kViewportOuterWidth, PreviewViewport::kViewportOuterHeight);
// A smaller screen shrinks the viewport down to this, never the buttons.
constexpr QSize kSmallestViewport(200, 120);
// Keyboard and wheel scrolling, in pixels; the bars turn them into whole units.
constexpr int kArrowPixels = 20;
// Qt reports one standard wheel notch as an angle delta of 120.
constexpr int kWheelNotch = 120;
// One notch scrolls as far as three arrow presses, 60 pixels.
constexpr int kPixelsPerNotch = 3 * kArrowPixels;

// Rounds the factor to a whole percent, so 1.25f gives "Zoom: 125%".
QString ZoomTitle(float zoom)
{
    return QStringLiteral("Zoom: %1%").arg(std::lround(zoom * 100.0f));
}

QString PictureDescription(float zoom)
{
    return QStringLiteral("The generated gift sheet as it will print, at zoom %1%. Arrow keys, Page Up, Page Down, "
                          "Home and End scroll it; Ctrl+plus and Ctrl+minus zoom.")
        .arg(std::lround(zoom * 100.0f));
}

// Moves a bar by about `pixels`, at least one unit, within its range; the bar's change moves the
// picture.
void ScrollBy(QScrollBar& bar, int16_t pixelsPerUnit, int pixels)
{
    // A disabled bar or a bad step does nothing, and the check on pixelsPerUnit also keeps the
    // division below from a zero divisor.
    if (!bar.isEnabled() || pixelsPerUnit <= 0 || pixels == 0)
        return;
    // With 8 pixels per unit, 20 pixels gives 2 units; 5 pixels divides to 0 and becomes 1, and -5
    // becomes -1, so a small request still moves the bar.
    const int units = pixels / pixelsPerUnit != 0 ? pixels / pixelsPerUnit : (pixels > 0 ? 1 : -1);
    // Kept within 0..maximum; a changed value emits valueChanged, which runs HScroll1_Change or
    // VScroll1_Change.
    bar.setValue(std::clamp(bar.value() + units, 0, bar.maximum()));
}

QFont ArialBold(qreal points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

// The picture as an opaque image on white: every zoom step then draws with the fastest blit.
QImage OpaqueCopy(const QImage& picture)
{
    // An image without alpha only changes format; one with alpha is painted over white, so its
    // transparent parts show as white.
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB32);
    QImage opaque(picture.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, picture);
    return opaque;
}

} // namespace

// The order matters: every control is created before its designed geometry is recorded, that
// record comes before mirroring, and Form_Load runs last, once every widget exists.
Form2::Form2(Platform& platform, MainWindowPort& mainWindow, PreviewExit exit, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      mPlatform(platform), mMainWindow(mainWindow), mExit(std::move(exit)), mSaver(platform.dialogs, platform.messages),
      mPrinter(platform)
{
    InstallAccessibleInterfaces();
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Preview"));
    // The designed size; FitToScreen may shrink it later.
    setFixedSize(kInsideWidth, kInsideHeight);
    setFont(ArialBold(9));
    // Tracking delivers moves with no button held, which Hover needs to reset the pointer over the
    // background.
    setMouseTracking(true);

    Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setProperty(kPictureBoxProperty, true);
    Picture2->setGeometry(kDesignedViewport);
    Picture2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Picture2->setLineWidth(1);
    QPalette framePalette = Picture2->palette();
    // White fill behind the picture and a grey one-pixel border.
    framePalette.setColor(QPalette::Window, Qt::white);
    framePalette.setColor(QPalette::WindowText, QColor(0x64, 0x64, 0x64));
    Picture2->setPalette(framePalette);
    Picture2->setAutoFillBackground(true);
    // Moves over the viewport and the bars belong to them, not to the window's background.
    Picture2->setAttribute(Qt::WA_NoMousePropagation);

    // The viewport's inside: the picture box is clipped to it, never drawn over the frame.
    viewportInside = new QWidget(Picture2);
    viewportInside->setObjectName(QStringLiteral("Picture2Inside"));
    viewportInside->setGeometry(kBoxFrame, kBoxFrame, PreviewViewport::kViewportInnerWidth,
                                PreviewViewport::kViewportInnerHeight);

    // A placeholder size; ShowViewport sets the real position and size from the viewport.
    Picture1 = new PictureBox(viewportInside);
    SetAccessibleRole(*Picture1, QAccessible::Graphic); // before anything asks for its interface
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setProperty(kPictureBoxProperty, true);
    Picture1->setGeometry(0, 0, 2 * kBoxFrame, 2 * kBoxFrame);
    // The box reports positions inside its own frame; these hand them to the viewport.
    Picture1->onMouseDown = [this](QPointF position) { Picture1_MouseDown(position); };
    Picture1->onMouseMove = [this](QPointF position, bool held) { Picture1_MouseMove(position, held); };
    Picture1->onMouseUp = [this] { Picture1_MouseUp(); };
    // The picture area takes the keyboard: arrows, pages, Home and End scroll, the wheel too.
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture1->setAccessibleName(QStringLiteral("Gift sheet picture"));
    // Wheel events over any of the three picture-area widgets reach eventFilter, and so do key
    // presses on Picture1.
    for (QWidget* area : {static_cast<QWidget*>(Picture1), viewportInside, static_cast<QWidget*>(Picture2)})
        area->installEventFilter(this);

    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(630, 8, 17, 495);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(8, 503, 622, 17);
    for (QScrollBar* bar : {VScroll1, HScroll1}) {
        // Values arrive while the thumb is dragged, so the picture follows it.
        bar->setTracking(true);
        // Bars start disabled with an empty range until ShowBar applies the viewport's state;
        // steps are in the viewport's units, not pixels.
        bar->setEnabled(false);
        bar->setRange(0, 0);
        bar->setSingleStep(1);
        bar->setPageStep(5);
        bar->setAttribute(Qt::WA_NoMousePropagation);
    }
    // A user's change goes to the viewport; ShowBar blocks these signals, so redisplaying a bar
    // does not come back here.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int value) { HScroll1_Change(value); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int value) { VScroll1_Change(value); });

    // The frame's caption "Zoom:" with the zoom on show.
    Frame1 = new QGroupBox(ZoomTitle(mViewport.zoom()), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(8, 524, 640, 57);
    // The designed frame, as on the main window: a thin line with the title standing on it.
    Frame1->setStyleSheet(QStringLiteral(
        "QGroupBox#Frame1 { border: 1px solid #a0a0a0; margin-top: 7px; }"
        "QGroupBox#Frame1::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px;"
        " padding: 0 2px; background-color: palette(window); }"));
    Frame1->setFont(ArialBold(9));
    Frame1->setMouseTracking(true);
    Frame1->installEventFilter(this);

    // Each button gets mouse tracking and the window's event filter, so hovering over any of them
    // can change the pointer.
    const auto makeButton = [this](QWidget* parent, const char* name, const QString& caption, QRect geometry) {
        auto* button = new QPushButton(caption, parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(geometry);
        button->setFont(ArialBold(11.25));
        button->setMouseTracking(true);
        button->installEventFilter(this);
        return button;
    };
    // The & marks each caption's Alt key.
    PushButton1 = makeButton(Frame1, "PushButton1", QStringLiteral("Zoom &In"), QRect(16, 20, 296, 27));
    PushButton2 = makeButton(Frame1, "PushButton2", QStringLiteral("Zoom &Out"), QRect(320, 20, 304, 27));
    PushButton6 = makeButton(this, "PushButton6", QStringLiteral("&Save Results To Excel File"), QRect(328, 590, 320, 27));
    PushButton8 = makeButton(this, "PushButton8", QStringLiteral("< &Back"), QRect(8, 590, 312, 27));
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Click(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Click(); });
    connect(PushButton6, &QPushButton::clicked, this, [this] { PushButton6_Click(); });
    connect(PushButton8, &QPushButton::clicked, this, [this] { PushButton8_Click(); });
    // The picture, the zoom buttons, then the way back and saving, as they stand left to right.
    QWidget::setTabOrder(Picture1, PushButton1);
    QWidget::setTabOrder(PushButton1, PushButton2);
    QWidget::setTabOrder(PushButton2, PushButton8);
    QWidget::setTabOrder(PushButton8, PushButton6);
    // findChildren is recursive, so the design covers nested widgets too, such as the inside,
    // Picture1 and the buttons in Frame1; FitToScreen applies only those placed in the window or
    // in Frame1.
    for (QWidget* control : findChildren<QWidget*>())
        mDesignedGeometry.insert(control, control->geometry());
    // Runs after the design is recorded, so FitToScreen always starts from unmirrored positions.
    MirrorPlacedControls(*this);
    // The sheet reads left to right in every layout, and so does its bar.
    HScroll1->setLayoutDirection(Qt::LeftToRight);
    new FocusFrame(*this);

    mPictureMenu = new QMenu(this);
    mPictureMenu->setObjectName(QStringLiteral("PictureMenu"));
    QAction* printAction = mPictureMenu->addAction(QStringLiteral("Print\u2026"));
    // The shortcut is shown in the menu; keyPressEvent also catches the Print sequence itself.
    printAction->setShortcut(QKeySequence::Print);
    printAction->setShortcutVisibleInContextMenu(true);
    connect(printAction, &QAction::triggered, this, [this] { PrintSheet(); });
    // A custom menu request arrives in Picture1's coordinates, which ShowPictureMenu expects.
    Picture1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Picture1, &QWidget::customContextMenuRequested, this, &Form2::ShowPictureMenu);

    Form_Load();
}

Form2::~Form2() = default;

// Resets the viewport, applies colour and icon, centres the window and loads the hand cursor from
// the program folder; without that file mHandCursor stays empty and the custom pointer falls back
// to the default.
void Form2::Form_Load()
{
    mViewport = PreviewViewport();
    ApplyFaceColor(*this);
    setWindowIcon(QIcon(QString::fromLatin1(kIconResource)));
    CenterForm(*this);
    const QString cursorPath = JoinPath(ProgramFolder(), QStringLiteral("HAND-M.CUR"));
    if (FileExists(cursorPath))
        mHandCursor = LoadCursorFile(cursorPath);
}

// A null image keeps the earlier picture, which is shown again and reloaded into the viewport.
void Form2::setPicture(const QImage& picture, std::shared_ptr<const ScalablePicture> drawing)
{
    // A picture that failed to load leaves the previous result's picture in the box.
    if (!picture.isNull()) {
        mLoadedPicture = OpaqueCopy(picture);
        // The drawing is kept only when it matches the picture's size: an 800x600 drawing for an
        // 800x600 picture is kept, a 1600x1200 one is dropped, and zooming then scales the image
        // alone.
        mLoadedDrawing = drawing && drawing->size() == picture.size() ? std::move(drawing) : nullptr;
    }
    // Shown at its own size, undrawn from and drawn to the same size, until the viewport asks for
    // a zoomed redraw.
    Picture1->showPicture(mLoadedPicture, mLoadedDrawing, mLoadedPicture.size(), mLoadedPicture.size());
    mViewport.LoadPicture(mLoadedPicture.width(), mLoadedPicture.height());
    mSpokenZoom = mViewport.zoom(); // the picture's description tells the zoom it opens at
    ShowViewport();
}

// Runs the fit from the designed window size, the smallest viewport allowed, the available screen
// size and the window frame's margins.
void Form2::FitToScreen(const QRect& available)
{
    const QMargins frame = WindowFrameMargins(*this);
    const PreviewFit fit = FitPreviewToScreen(QSize(kInsideWidth, kInsideHeight), kSmallestViewport,
                                              kDesignedViewport.size(), available.size(), frame);
    // An unchanged fit leaves the window as it is, without re-placing, mirroring or re-centring
    // it.
    if (fit == mFit)
        return;
    mFit = fit;
    // Turns a control's designed rectangle into window coordinates by adding its parent's designed
    // top-left, then fits it; PushButton1 at (16,20) in Frame1 at (8,524) becomes (24,544) before
    // fitting.
    const auto fittedInWindow = [&](QWidget* control) {
        QWidget* parent = control->parentWidget();
        const QPoint parentAt = parent == this ? QPoint() : mDesignedGeometry.value(parent).topLeft();
        return FittedGeometry(mDesignedGeometry.value(control).translated(parentAt), fit, kDesignedViewport);
    };
    // The window's own controls and the zoom buttons in their frame; the viewport's inside follows
    // the viewport.
    for (QWidget* control : mDesignedGeometry.keys()) {
        QWidget* parent = control->parentWidget();
        if (parent == this)
            control->setGeometry(fittedInWindow(control));
        else if (parent == Frame1)
            control->setGeometry(fittedInWindow(control).translated(-fittedInWindow(Frame1).topLeft()));
    }
    // The inside is not placed from the design: it always fills Picture2 less the frame on each
    // side.
    viewportInside->setGeometry(kBoxFrame, kBoxFrame, Picture2->width() - 2 * kBoxFrame,
                                Picture2->height() - 2 * kBoxFrame);
    // The window shrinks by exactly what the fit gave up.
    setFixedSize(kInsideWidth - fit.giveUpWidth, kInsideHeight - fit.giveUpHeight);
    // Positions were just reset from the unmirrored design, so mirroring runs again.
    MirrorPlacedControls(*this);
    // The viewport gets Picture2's outer size, the same measure as the designed viewport.
    mViewport.SetViewportSize(Picture2->width(), Picture2->height());
    ShowViewport();
    CenterForm(*this);
}

void Form2::showWindow()
{
    // With no screen known, the window keeps its current layout.
    if (const QScreen* where = screen())
        FitToScreen(where->availableGeometry());
    show();
    // Focus on the picture, so the arrow and page keys scroll at once.
    Picture1->setFocus(Qt::OtherFocusReason);
    activateWindow();
    // Already shown and active, the window gets neither a show nor an activation: initialise here.
    Form_Activate();
}

bool Form2::event(QEvent* event)
{
    // Activation runs Form_Activate before the base class handles the event.
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

void Form2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Platforms without a window manager may never activate the window.
    Form_Activate();
}

// This can run several times for one showing (from showEvent, WindowActivate and showWindow); the
// reference is copied only while initPending() holds, and the view is shown only when Activate()
// returns true.
void Form2::Form_Activate()
{
    if (mViewport.initPending()) {
        // The loaded picture and its drawing become the reference that each zoom step draws from.
        mZoomOri = mLoadedPicture;
        mZoomOriDrawing = mLoadedDrawing;
    }
    if (mViewport.Activate())
        ShowViewport();
}

// The picture is redrawn only when the viewport has a redraw pending; moves, bars, title and
// description are updated on every call.
void Form2::ShowViewport()
{
    if (mViewport.TakeRedrawRequest()) {
        // Draws the reference scaled from the viewport's source size to its zoomed size.
        Picture1->showPicture(mZoomOri, mZoomOriDrawing, QSize(mViewport.sourceWidth(), mViewport.sourceHeight()),
                              QSize(mViewport.zoomWidth(), mViewport.zoomHeight()));
        // The pointer returns to the default after each redraw.
        setPointer(Pointer::Default);
    }
    // Fractional offsets are rounded half away from zero, so a left of -37.5 places the box at x
    // -38.
    Picture1->setGeometry(static_cast<int>(std::lround(mViewport.pictureLeft())),
                          static_cast<int>(std::lround(mViewport.pictureTop())), mViewport.boxWidth(),
                          mViewport.boxHeight());
    ShowBar(*HScroll1, mViewport.hScroll());
    ShowBar(*VScroll1, mViewport.vScroll());
    Frame1->setTitle(ZoomTitle(mViewport.zoom()));
    Picture1->setAccessibleDescription(PictureDescription(mViewport.zoom()) + VisibleSheetText());
    // A new zoom is spoken only once; the announcer is created the first time it is needed.
    if (mViewport.zoom() != mSpokenZoom) {
        if (!mAnnouncer)
            mAnnouncer = new Announcer(*this);
        mAnnouncer->announce(ZoomTitle(mViewport.zoom()));
        mSpokenZoom = mViewport.zoom();
    }
}

// Maps the visible inside back into the drawing's pixels: a drawing 800 wide shown 1600 wide gives
// scaleX 0.5, so a left of -400 and an inside 600 wide ask for the text within x 200..500.
QString Form2::VisibleSheetText() const
{
    // Without a drawing, or with a zero zoomed size, there is no text; this also keeps the
    // divisions from a zero divisor.
    if (!mZoomOriDrawing || mViewport.zoomWidth() <= 0 || mViewport.zoomHeight() <= 0)
        return {};
    // The part on view, in the drawing's own pixels.
    const double scaleX = double(mZoomOriDrawing->size().width()) / mViewport.zoomWidth();
    const double scaleY = double(mZoomOriDrawing->size().height()) / mViewport.zoomHeight();
    const QRectF onView(-mViewport.pictureLeft() * scaleX, -mViewport.pictureTop() * scaleY,
                        viewportInside->width() * scaleX, viewportInside->height() * scaleY);
    const QStringList lines = TextLinesOf(*mZoomOriDrawing, onView.toAlignedRect());
    // The lines are joined into sentences after " On view: "; no lines give an empty string, so
    // the description then ends at the keyboard help.
    return lines.isEmpty() ? QString() : QStringLiteral(" On view: ") + lines.join(QStringLiteral(". ")) + u'.';
}

void Form2::ShowBar(QScrollBar& bar, const ScrollBarState& state)
{
    // Blocking signals keeps setValue from calling back into the viewport; the range is set before
    // the value, so the value is checked against the new range.
    const QSignalBlocker blocker(bar);
    bar.setEnabled(state.enabled);
    bar.setRange(0, state.max);
    bar.setValue(state.value);
}

void Form2::PushButton1_Click()
{
    GuardedProcedure run(mPlatform.messages, location::kForm2ZoomIn);
    // Zoom In passes false to StepZoom and Zoom Out passes true; ShowViewport then redraws at the
    // new zoom.
    run.step(100, [&] {
        mViewport.StepZoom(false);
        ShowViewport();
    });
}

void Form2::PushButton2_Click()
{
    GuardedProcedure run(mPlatform.messages, location::kForm2ZoomOut);
    run.step(100, [&] {
        mViewport.StepZoom(true);
        ShowViewport();
    });
}

void Form2::PushButton6_Click()
{
    // Saving and printing both work from the workbook path the generation run handed over.
    mSaver.SaveResults(mExcelFile);
}

void Form2::PrintSheet()
{
    mPrinter.PrintResults(mExcelFile);
}

void Form2::PushButton8_Click()
{
    GuardedProcedure run(mPlatform.messages, location::kForm2Back);
    // The workbook file is deleted on the way back only when it exists; the main window is shown
    // before this one hides.
    if (run.condition(100, [&] { return FileExists(mExcelFile); }))
        run.step(102, [&] { DeleteFileQuietly(mExcelFile); });
    run.step(104, [&] { mMainWindow.showWindow(); });
    run.step(106, [&] { hide(); });
}

void Form2::HScroll1_Change(int value)
{
    // The bar's value is in the viewport's units; ShowViewport moves the picture to match.
    mViewport.SetHScrollValue(value);
    ShowViewport();
}

void Form2::VScroll1_Change(int value)
{
    mViewport.SetVScrollValue(value);
    ShowViewport();
}

void Form2::Picture1_MouseDown(QPointF position)
{
    // Starts a drag at a position already inside the picture box's frame.
    mViewport.MouseDown(static_cast<float>(position.x()), static_cast<float>(position.y()));
}

void Form2::Picture1_MouseMove(QPointF position, bool buttonHeld)
{
    // Moves without a button are ignored, so dragging is the only mouse move that scrolls.
    if (!buttonHeld)
        return;
    mViewport.MouseMove(static_cast<float>(position.x()), static_cast<float>(position.y()), buttonHeld);
    ShowViewport();
}

void Form2::Picture1_MouseUp()
{
    // Ends the drag; the view is shown once more, which runs a redraw when the viewport has one
    // pending.
    mViewport.MouseUp();
    ShowViewport();
}

void Form2::closeEvent(QCloseEvent* event)
{
    // Leaving by the close box keeps the lists as leaving by the main window does.
    if (mExit.storeLists)
        mExit.storeLists();
    if (FileExists(mExcelFile))
        DeleteFileQuietly(mExcelFile);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    event->accept();
    // The program's own ending is used when given; otherwise the event loop exits with code 0.
    if (mExit.endProgram)
        mExit.endProgram();
    else
        QCoreApplication::exit(0);
}

void Form2::setPointer(Pointer pointer)
{
    // Records the pointer mode, which Hover compares against.
    mMousePointer = pointer;
    switch (pointer) {
    case Pointer::Busy:
        setCursor(Qt::WaitCursor);
        break;
    case Pointer::Custom:
        // Without the loaded hand cursor, the custom mode shows the default cursor.
        if (mHandCursor)
            setCursor(*mHandCursor);
        else
            unsetCursor();
        break;
    case Pointer::Default:
        unsetCursor();
        break;
    }
}

void Form2::Hover(bool overPushButton)
{
    // PointerAfterMove chooses the pointer from the current mode and the area under the mouse; the
    // cursor is set only when that choice differs.
    const Pointer wanted = PointerAfterMove(mMousePointer, overPushButton ? HoverArea::PushButton : HoverArea::Plain);
    if (wanted != mMousePointer)
        setPointer(wanted);
}

void Form2::mouseMoveEvent(QMouseEvent* event)
{
    // A move over the window's own background counts as the plain area.
    Hover(false);
    QWidget::mouseMoveEvent(event);
}

void Form2::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is removed, so the keypad's plus and minus count as the main keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        // Escape alone acts as Back by clicking the button, which runs its clicked handler.
        PushButton8->click();
        return;
    }
    if (event->matches(QKeySequence::Print)) {
        PrintSheet();
        return;
    }
    // Only Ctrl is tested, so Ctrl+Shift+= (Key_Plus) still zooms in.
    if (modifiers.testFlag(Qt::ControlModifier)) {
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal: // Ctrl and the key that holds "+" without Shift
            PushButton1->click();
            return;
        case Qt::Key_Minus:
            PushButton2->click();
            return;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}

bool Form2::ScrollByKey(const QKeyEvent& event)
{
    // A page scrolls the inside's height less two arrow steps, keeping 40 pixels in view: an
    // inside 480 high pages 440 pixels.
    const int page = viewportInside->height() - 2 * kArrowPixels;
    const bool control = event.modifiers().testFlag(Qt::ControlModifier);
    // Every listed key returns true even when its bar is disabled, so it is consumed and not
    // passed on.
    switch (event.key()) {
    case Qt::Key_Up:
        ScrollBy(*VScroll1, mViewport.vStep(), -kArrowPixels);
        return true;
    case Qt::Key_Down:
        ScrollBy(*VScroll1, mViewport.vStep(), kArrowPixels);
        return true;
    case Qt::Key_Left:
        ScrollBy(*HScroll1, mViewport.hStep(), -kArrowPixels);
        return true;
    case Qt::Key_Right:
        ScrollBy(*HScroll1, mViewport.hStep(), kArrowPixels);
        return true;
    case Qt::Key_PageUp:
        ScrollBy(*VScroll1, mViewport.vStep(), -page);
        return true;
    case Qt::Key_PageDown:
        ScrollBy(*VScroll1, mViewport.vStep(), page);
        return true;
    case Qt::Key_Home:
        // Home goes to the top; Ctrl+Home to the top-left corner.
        if (control && HScroll1->isEnabled())
            HScroll1->setValue(0);
        if (VScroll1->isEnabled())
            VScroll1->setValue(0);
        return true;
    case Qt::Key_End:
        if (control && HScroll1->isEnabled())
            HScroll1->setValue(HScroll1->maximum());
        if (VScroll1->isEnabled())
            VScroll1->setValue(VScroll1->maximum());
        return true;
    default:
        return false;
    }
}

// Ctrl turns the wheel into zoom steps, otherwise it scrolls both bars by the delta's share of 60
// pixels per notch.
void Form2::Wheel(const QWheelEvent& event)
{
    QPoint delta = event.angleDelta();
    // Shift turns the wheel sideways.
    if (event.modifiers().testFlag(Qt::ShiftModifier) && delta.x() == 0)
        delta = QPoint(delta.y(), 0);
    if (event.modifiers().testFlag(Qt::ControlModifier)) {
        // The remainder carries over between events: a touchpad sending 40, 40 and 50 gives one
        // zoom in at 130 and keeps 10.
        mWheelZoom += delta.y();
        // Whole notches only: a fine-grained wheel collects its turns into steps.
        while (std::abs(mWheelZoom) >= kWheelNotch) {
            const bool in = mWheelZoom > 0;
            mWheelZoom += in ? -kWheelNotch : kWheelNotch;
            (in ? PushButton1 : PushButton2)->click();
        }
        return;
    }
    // Turning away from the user gives a positive delta and scrolls up: 120 gives -60 pixels, 3
    // units with a step of 20.
    ScrollBy(*VScroll1, mViewport.vStep(), -delta.y() * kPixelsPerNotch / kWheelNotch);
    ScrollBy(*HScroll1, mViewport.hStep(), -delta.x() * kPixelsPerNotch / kWheelNotch);
}

void Form2::ShowPictureMenu(const QPoint& inPicture)
{
    // The keyboard asks at the middle of the whole picture, which may lie outside the window:
    // the menu then opens in the middle of the part that shows.
    QPoint at = Picture1->mapTo(viewportInside, inPicture);
    if (!viewportInside->rect().contains(at))
        at = viewportInside->rect().center();
    mPictureMenu->popup(viewportInside->mapToGlobal(at));
}

// Handles the picture area's wheel and keys and the pointer over the buttons and frame; anything
// not consumed goes on to its widget.
bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    // PressButtonOnEnter gets the event first and can consume it.
    if (PressButtonOnEnter(watched, event))
        return true;
    const bool pictureArea = watched == Picture1 || watched == viewportInside || watched == Picture2;
    if (pictureArea && event->type() == QEvent::Wheel) {
        // The wheel is consumed over all three picture widgets, so it never reaches the bars or
        // the window.
        Wheel(*static_cast<QWheelEvent*>(event));
        return true;
    }
    if (watched == Picture1 && event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        // Shift+F10 is the other desktops' menu key; Qt here only knows the Menu key itself.
        if (key.key() == Qt::Key_F10 && (key.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
            // Shift+F10 opens the menu at the middle of the visible inside, converted into
            // Picture1's coordinates as ShowPictureMenu expects.
            ShowPictureMenu(Picture1->mapFrom(viewportInside, viewportInside->rect().center()));
            return true;
        }
        // Unhandled keys go on to Picture1 as usual.
        if (ScrollByKey(key))
            return true;
    }
    const bool isButton = watched == PushButton1 || watched == PushButton2 || watched == PushButton6
                          || watched == PushButton8;
    if (isButton && event->type() == QEvent::MouseMove) {
        Hover(true);
        // A move with no button held ends here, so the frame and the window behind do not reset
        // the pointer; a press still needs its moves.
        return static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton;
    }
    // Entering a button also sets the hover pointer, before any move arrives.
    if (isButton && event->type() == QEvent::Enter)
        Hover(true);
    // A move over the frame around the zoom buttons counts as the plain area.
    if (watched == Frame1 && event->type() == QEvent::MouseMove)
        Hover(false);
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvel
