/*
 * Checks how the report generation behaves when the named spreadsheet application is missing or is
 * the embedded one. It also checks how the relay passes calls on to it. A missing application
 * yields one message during the install check. A later report run then throws a UserFacingError
 * carrying that same text. The relay stays silent until it gets a target.
 */
#include "app/GenerationWiring.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Serves as both main-window and preview port without showing anything; only the Excel path is
// kept, so a write to it can be read back.
class NoWindow final : public MainWindowPort, public PreviewPort {
public:
    void setPointer(Pointer) override {}
    void hideWindow() override {}
    void showWindow() override {}
    void setPicture(const QImage&, std::shared_ptr<const ScalablePicture>) override {}
    void setExcelFile(const QString& path) override { mPath = path; }
    QString excelFile() const override { return mPath; }

private:
    QString mPath;
};

// The generation of the windows with the named spreadsheet application; its messages go to a
// platform the test reads.
class TestedGeneration {
public:
    // The same NoWindow object fills both the main-window and the preview parameter.
    explicit TestedGeneration(const QString& spreadsheet)
        : mGeneration(spreadsheet, platform.platform(), mLists, mWindows, mWindows)
    {
    }
    ReportGeneration& run() { return mGeneration.run(); }

    // Declared before the private members, and mGeneration last, so that everything passed to
    // mGeneration is already built when it is constructed.
    test::FakePlatform platform;

private:
    GiftList mLists;
    NoWindow mWindows;
    WindowsGeneration mGeneration;
};

TEST(WindowsGeneration, WithoutASpreadsheetApplicationTheUserIsToldAtStartUpAndOnEveryRun)
{
    TestedGeneration generation(QStringLiteral("no-such-spreadsheet"));
    generation.run().CheckSpreadsheetInstalled();
    // The install check alone must have produced exactly one message.
    ASSERT_EQ(generation.platform.messages.shown.size(), 1u);
    const QString reason = generation.platform.messages.shown[0].text;
    EXPECT_TRUE(reason.contains(QStringLiteral("no-such-spreadsheet"))) << reason.toStdString();
    EXPECT_FALSE(generation.run().CancelForOpenSpreadsheet());
    // The report run must repeat the startup reason word for word, as a thrown UserFacingError.
    try {
        generation.run().GenerateReport0();
        // Reached only when GenerateReport0 returned without throwing.
        ADD_FAILURE() << "a run without a spreadsheet application must fail";
    } catch (const UserFacingError& error) {
        EXPECT_EQ(error.description(), reason);
    }
}

TEST(WindowsGeneration, TheEmbeddedSpreadsheetIsAlwaysThere)
{
    // The name "embedded" passes the install check, so no message is shown.
    TestedGeneration generation(QStringLiteral("embedded"));
    generation.run().CheckSpreadsheetInstalled();
    EXPECT_TRUE(generation.platform.messages.shown.empty());
}

TEST(GenerationRelay, ForwardsToTheRunOnceItIsThere)
{
    TestedGeneration generation(QStringLiteral("no-such-spreadsheet"));
    // With no target set, the relay's calls do nothing: cancel answers false, and the report
    // neither throws nor shows a message.
    GenerationRelay relay;
    relay.CheckSpreadsheetInstalled();
    EXPECT_FALSE(relay.CancelForOpenSpreadsheet());
    relay.GenerateReport0();
    EXPECT_TRUE(generation.platform.messages.shown.empty());

    // Once pointed at the run, the same calls reach it: the check shows the message, and the
    // report throws.
    relay.setTarget(&generation.run());
    relay.CheckSpreadsheetInstalled();
    EXPECT_EQ(generation.platform.messages.shown.size(), 1u);
    EXPECT_THROW(relay.GenerateReport0(), UserFacingError);
}

} // namespace
} // namespace quorvel
