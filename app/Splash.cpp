/*
 * A frameless start-up window showing the first picture file in the program's Splash folder, with
 * lines around it and a check box to hide it next time. SplashShow does nothing unless the stored
 * setting reads as zero and the picture exists and decodes. Then it lays out the picture, lines
 * and check box in twips through ComputeSplashLayout, shows and centres the window, and runs
 * events for kSplashSeconds or until Escape. Each click on the check box writes its state to the
 * same setting.
 */
#include "Splash.h"

#include "SplashLayout.h"
#include "windowkit/CenterForm.h"
#include "windowkit/FocusFrame.h"
#include "windowkit/Twips.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QKeyEvent>
#include <QThread>

namespace quorvel {

namespace {

// The check box's place and size in twips, which TwipsRect turns into pixels.
constexpr int kCheckLeftTwips = 120;
constexpr int kCheckWidthTwips = 4215;
constexpr int kCheckHeightTwips = 375;

// A palette colour plus auto-fill paints the widget's background in that colour.
void fill(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    palette.setColor(widget.backgroundRole(), color);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

QRect lineRect(const QLine& line)
{
    // One pixel wide, both end points included.
    const QPoint from(TwipsToPixels(line.x1()), TwipsToPixels(line.y1()));
    const QPoint to(TwipsToPixels(line.x2()), TwipsToPixels(line.y2()));
    // normalized keeps the rectangle valid for lines drawn right to left or bottom to top. Since
    // QRect(from, to) includes both end points, pixels (0,10) to (100,10) make a 101 by 1
    // rectangle.
    return QRect(from, to).normalized();
}

} // namespace

QString SplashPicturePath(const QString& programFolder)
{
    const QDir folder(JoinPath(programFolder, QStringLiteral("Splash")));
    // Ordinary files only: no folders, no hidden or system files; by name, so every start agrees.
    const QStringList files = folder.exists() ? folder.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)
                                              : QStringList();
    // With no file, the path ends at the folder itself, "Splash/".
    return JoinPath(programFolder, QStringLiteral("Splash/")) + (files.isEmpty() ? QString() : files.first());
}

Splash::Splash(SettingsStore& settings, Clock& clock, QString programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , mSettings(settings)
    , mClock(clock)
    , mProgramFolder(std::move(programFolder))
{
    setObjectName(QStringLiteral("Splash"));
    fill(*this, Qt::white);
    // Created bottom to top: the lines, the picture over them, the check box over both.
    for (size_t i = 0; i < mLines.size(); ++i) {
        mLines[i] = new QWidget(this);
        mLines[i]->setObjectName(QStringLiteral("Line%1").arg(i + 1));
        // The lines take the window's text colour.
        fill(*mLines[i], palette().color(QPalette::WindowText));
    }
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setAccessibleName(QStringLiteral("Start-up picture"));
    Image1->setAccessibleDescription(
        QStringLiteral("The picture Quorvel shows for four seconds while it starts."));
    Check1 = new QCheckBox(QStringLiteral("&Hide this at next startup"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    QFont font(QStringLiteral("Arial"), 9, QFont::Bold);
    Check1->setFont(font);
    fill(*Check1, Qt::white);
    // Its own rule, so a skin on the window leaves the designed white box alone.
    Check1->setStyleSheet(QStringLiteral("QCheckBox { background-color: white; }"));
    connect(Check1, &QCheckBox::clicked, this, &Splash::Check1_Click);
    new FocusFrame(*this);
}

bool Splash::wanted()
{
    // "0" is the default, so a start with no stored setting shows the picture.
    const QString text = mSettings.read(kSettingsApplication, kSettingsSection, kShowAgainKey, QStringLiteral("0"));
    bool number = false;
    // Examples: " 1 " reads as 1 and hides the picture; "0.0" reads as 0 and shows it; "yes" is
    // not a number and hides it.
    const double value = text.trimmed().toDouble(&number);
    // The program writes only "0" and "1"; anything that is not a number shows nothing.
    return number && value == 0;
}

bool Splash::placePicture(const QString& path)
{
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull())
        return false;
    // The picture's pixel size is scaled to twips so the layout is worked in twips, then each
    // result is turned back into pixels.
    const SplashLayout layout = ComputeSplashLayout(picture.size() * kTwipsPerPixel, kCheckHeightTwips);
    Image1->setPixmap(QPixmap::fromImage(picture));
    Image1->setGeometry(0, 0, TwipsToPixels(layout.picture.width()), TwipsToPixels(layout.picture.height()));
    setFixedSize(TwipsToPixels(layout.window.width()), TwipsToPixels(layout.window.height()));
    Check1->setGeometry(TwipsRect(kCheckLeftTwips, layout.checkTop, kCheckWidthTwips, kCheckHeightTwips));
    for (size_t i = 0; i < mLines.size(); ++i)
        mLines[i]->setGeometry(lineRect(layout.lines[i]));
    // The picture control covers the lines except in the strip below the picture.
    Image1->setAutoFillBackground(false);
    return true;
}

void Splash::SplashShow()
{
    if (!wanted())
        return;
    const QString path = SplashPicturePath(mProgramFolder);
    if (!FileExists(path))
        return;
    setWindowTitle(QStringLiteral("Quorvel"));
    if (!placePicture(path))
        return;
    // Reset so an Escape from an earlier showing does not cut this one short.
    mDismissed = false;
    show();
    CenterForm(*this);
    Q_EMIT shown();
    // Blocks the caller, while processed events keep the window drawn and let Escape reach it.
    PauseSeconds(kSplashSeconds);
    hide();
}

void Splash::PauseSeconds(double seconds)
{
    const double start = mClock.steadySeconds();
    // Measured on the steady clock, so a change of the wall clock neither stretches nor cuts the
    // pause.
    while (!mDismissed && mClock.steadySeconds() - start < seconds) {
        // Handles events for up to 20 ms, then sleeps 5 ms, so the loop does not spin.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

void Splash::keyPressEvent(QKeyEvent* event)
{
    // Escape only ends the pause; other keys go to the base class.
    if (event->key() == Qt::Key_Escape)
        mDismissed = true;
    else
        QWidget::keyPressEvent(event);
}

void Splash::Check1_Click()
{
    // Checked writes 1, which wanted takes as do not show; unchecked writes 0.
    const int value = Check1->isChecked() ? 1 : 0;
    mSettings.write(kSettingsApplication, kSettingsSection, kShowAgainKey, QString::number(value));
}

} // namespace quorvel
