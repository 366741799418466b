#include "app/GenerationWiring.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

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

TEST(WindowsGeneration, WithoutASpreadsheetApplicationTheUserIsToldAtStartUpAndOnEveryRun)
{
    test::FakePlatform platform;
    GiftList lists;
    NoWindow windows;
    WindowsGeneration generation(QStringLiteral("no-such-spreadsheet"), platform.platform(), lists, windows, windows);
    generation.run().CheckSpreadsheetInstalled();
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    const QString reason = platform.messages.shown[0].text;
    EXPECT_TRUE(reason.contains(QStringLiteral("no-such-spreadsheet"))) << reason.toStdString();
    EXPECT_FALSE(generation.run().CancelForOpenSpreadsheet());
    try {
        generation.run().GenerateReport0();
        ADD_FAILURE() << "a run without a spreadsheet application must fail";
    } catch (const UserFacingError& error) {
        EXPECT_EQ(error.description(), reason);
    }
}

TEST(WindowsGeneration, TheEmbeddedSpreadsheetIsAlwaysThere)
{
    test::FakePlatform platform;
    GiftList lists;
    NoWindow windows;
    WindowsGeneration generation(QStringLiteral("embedded"), platform.platform(), lists, windows, windows);
    generation.run().CheckSpreadsheetInstalled();
    EXPECT_TRUE(platform.messages.shown.empty());
}

TEST(GenerationRelay, ForwardsToTheRunOnceItIsThere)
{
    test::FakePlatform platform;
    GiftList lists;
    NoWindow windows;
    GenerationRelay relay;
    relay.CheckSpreadsheetInstalled();
    EXPECT_FALSE(relay.CancelForOpenSpreadsheet());
    relay.GenerateReport0();
    EXPECT_TRUE(platform.messages.shown.empty());

    WindowsGeneration generation(QStringLiteral("no-such-spreadsheet"), platform.platform(), lists, windows, windows);
    relay.setTarget(&generation.run());
    relay.CheckSpreadsheetInstalled();
    EXPECT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_THROW(relay.GenerateReport0(), UserFacingError);
}

} // namespace
} // namespace quorvel
