#pragma once

#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;

namespace quorvel {

class Clock;
class SettingsStore;

// "ShowAgain": 0 shows the start-up screen, any other number hides it.
inline const QString kShowAgainKey = QStringLiteral("ShowAgain");
inline constexpr double kSplashSeconds = 4.0;

// The start-up picture: the first ordinary file of the Splash folder, by name. When there is
// none the path ends in "/".
QString SplashPicturePath(const QString& programFolder);

// The borderless start-up screen: a picture for four seconds with "Hide this at next startup".
class Splash final : public QWidget {
    Q_OBJECT
public:
    Splash(SettingsStore& settings, Clock& clock, QString programFolder, QWidget* parent = nullptr);

    // Shows the screen for four seconds and hides it again, or returns at once when the user
    // asked to hide it or there is no readable picture.
    void SplashShow();

Q_SIGNALS:
    // The screen is up and centred; the wait starts.
    void shown();

protected:
    // Escape ends the wait at once.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Check1_Click();
    void PauseSeconds(double seconds);
    bool wanted();
    bool placePicture(const QString& path);

    SettingsStore& mSettings;
    Clock& mClock;
    QString mProgramFolder;
    QCheckBox* Check1 = nullptr;
    QLabel* Image1 = nullptr;
    std::array<QWidget*, 4> mLines{};
    bool mDismissed = false;
};

} // namespace quorvel
