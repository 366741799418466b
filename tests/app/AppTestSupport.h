#pragma once

#include "app/Form1.h"
#include "windowkit/SkinFramework.h"
#include "giftlist/GiftList.h"
#include "generate/GenerationRun.h"
#include "platform/Clock.h"
#include "tests/support/TestDoubles.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace quorvel::test {

// A clock that moves on by a fixed step at every reading of either time; the time of day starts
// again at midnight. onRead sees the steady time.
class SteppingClock final : public Clock {
public:
    explicit SteppingClock(double step) : mStep(step) {}
    double secondsSinceMidnight() override
    {
        const double now = timeOfDay;
        advance();
        return now;
    }
    double steadySeconds() override
    {
        const double now = mSteady;
        advance();
        ++readings;
        if (onRead)
            onRead(now);
        return now;
    }
    double timeOfDay = 0;
    int readings = 0;
    std::function<void(double)> onRead;

private:
    void advance()
    {
        mSteady += mStep;
        timeOfDay += mStep;
        if (timeOfDay >= 86400)
            timeOfDay -= 86400;
    }

    double mStep;
    double mSteady = 1000.0;
};

// Draws the same number every time and records the seeds.
class FixedRandomSource final : public RandomSource {
public:
    explicit FixedRandomSource(double value) : value(value) {}
    void seed(double secondsSinceMidnight) override { seeds.push_back(secondsSinceMidnight); }
    double next() override
    {
        ++draws;
        return value;
    }
    double value;
    std::vector<double> seeds;
    int draws = 0;
};

// Records the skin calls in order instead of skinning.
class RecordingSkinFramework final : public SkinFramework {
public:
    bool LoadSkin(const QString& path, const QString& variant) override
    {
        calls << QStringLiteral("LoadSkin(%1,%2)").arg(path, variant);
        return true;
    }
    qint32 applyOptions() const override
    {
        const_cast<RecordingSkinFramework*>(this)->calls << QStringLiteral("applyOptions");
        return options;
    }
    void setApplyOptions(qint32 value) override
    {
        calls << QStringLiteral("setApplyOptions(%1)").arg(value);
        options = value;
    }
    void setSkinNewWindows(bool on) override { calls << QStringLiteral("setSkinNewWindows(%1)").arg(on); }
    void setSkinMessageBoxes(bool on) override { calls << QStringLiteral("setSkinMessageBoxes(%1)").arg(on); }
    void ApplyWindow(QWidget& window) override;

    QStringList calls;
    qint32 options = 0x40;
};

// The generation run as the main window sees it.
class FakeGeneration final : public ReportGeneration {
public:
    void CheckSpreadsheetInstalled() override { ++checks; }
    bool CancelForOpenSpreadsheet() override { return cancel; }
    void GenerateReport0() override
    {
        ++runs;
        if (duringRun)
            duringRun();
        if (fail)
            throw UserFacingError(QStringLiteral("Spreadsheet gone"));
    }
    int checks = 0;
    int runs = 0;
    bool cancel = false;
    bool fail = false;
    std::function<void()> duringRun;
};

// A program folder of the test's own, with the optional files made on request.
class ProgramFolderFixture {
public:
    QString path() const { return mFolder.path(); }
    QString file(const QString& relative) const { return mFolder.filePath(relative); }
    void writeSkin(const QString& styleSheet) const;
    void writeSplashPicture(const QString& name, QSize size) const;
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    void writeCursor(QSize size, QPoint hotSpot) const;

private:
    QTemporaryDir mFolder;
};

// A Windows cursor file: an icon file whose type says cursor and whose entry holds the hot spot.
QByteArray CursorFileBytes(QSize size, QPoint hotSpot);

// The main window on the test doubles, in en-US, not yet loaded.
struct PlainMainWindow {
    explicit PlainMainWindow(const QString& folder)
        : form(lists, platform.platform(), generation, skin, Form1Options{folder, false})
    {
    }
    FakePlatform platform;
    GiftList lists{QLocale(QLocale::English, QLocale::UnitedStates)};
    FakeGeneration generation;
    SkinFramework skin;
    Form1 form;
};

} // namespace quorvel::test
