#include "giftlist/sharing/DeviceFile.h"
#include "giftlist/sharing/DeviceFileQuickReader.h"
#include "giftlist/sharing/SharedFields.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace quorvel::sharing {
namespace {

const QString kDevice = QStringLiteral("0b7d1c52-8d0e-4f0a-9b7e-3f3c1f2d4a01");
const QString kPerson = QStringLiteral("5f0c3c52-8d0e-4f0a-9b7e-3f3c1f2d4a01");

DeviceLog sampleLog()
{
    return {kDevice, QStringLiteral("Anna"),
            {{{1'765'000'000'000, 0}, kDevice, 1, kPerson, Field::Name, QStringLiteral("Mom \"Ma\" Berg ✓"), {}},
             {{1'765'000'000'000, 0}, kDevice, 2, kPerson, Field::Status, QStringLiteral("Bought"), {1, 2}},
             {{1'765'000'000'001, 7}, kDevice, 3, kPerson, Field::Deleted, QStringLiteral("1"), {}}}};
}

QByteArray withBody(const QByteArray& body)
{
    // A hand-made file whose checksum fits: only the content is wrong.
    return body + '\n' + "sha256 " + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() + '\n';
}

TEST(DeviceFile, RoundTripsEveryOperation)
{
    const DeviceFileRead read = DecodeDeviceFile(EncodeDeviceFile(sampleLog()));
    ASSERT_TRUE(read.ok()) << read.problem.toStdString();
    EXPECT_EQ(read.log.device, kDevice);
    EXPECT_EQ(read.log.name, QStringLiteral("Anna"));
    EXPECT_EQ(read.log.operations, sampleLog().operations);
}

TEST(DeviceFile, TheQuickReaderTakesWhatThisProgramWritesAndAgreesWithTheFullReader)
{
    auto bodyOf = [](const QByteArray& file) { return file.left(file.lastIndexOf('\n', file.size() - 2)); };
    auto withTexts = [](std::initializer_list<const char*> texts) {
        DeviceLog log = sampleLog();
        for (const char* text : texts)
            log.operations.push_back({{1'765'000'000'002, 0}, kDevice, log.operations.size() + 1, kPerson, Field::Likes,
                                      QString::fromUtf8(text), {}});
        return log;
    };
    const QByteArray written = bodyOf(EncodeDeviceFile(sampleLog()));
    const QByteArray escaped = bodyOf(EncodeDeviceFile(withTexts({"tab\tnew\nline \"quoted\" back\\slash /", "emoji \xF0\x9F\x8E\x81 \xE2\x80\xA8"})));
    EXPECT_TRUE(ReadWrittenLayout(written).has_value()) << "what this program writes is read quickly";
    EXPECT_TRUE(ReadWrittenLayout(escaped).has_value());
    const QByteArray bodies[] = {
        written,
        escaped,
        bodyOf(EncodeDeviceFile(withTexts({"\x01 below space", "nonchar \xEF\xBF\xBE"}))),
        QByteArray(written).replace(",\"name\":", ", \"name\" : "),
        QByteArray(written).replace("Anna", "\\u0041nna"),
        QByteArray(written).replace("Anna", "\xC3\x28"),
        QByteArray(written).replace(",2,", ",2.0,"),
        QByteArray(written).replace(",2,", ",02,"),
    };
    for (const QByteArray& body : bodies) {
        const std::optional<DeviceLog> quick = ReadWrittenLayout(body);
        const DeviceFileRead full = DecodeDeviceFileBody(body);
        if (quick) {
            ASSERT_TRUE(full.ok()) << body.toStdString();
            EXPECT_EQ(quick->device, full.log.device);
            EXPECT_EQ(quick->name, full.log.name);
            EXPECT_EQ(quick->operations, full.log.operations) << body.toStdString();
        }
    }
}

TEST(DeviceFile, AClockReadsBackOnlyAsWritten)
{
    const std::vector<std::pair<const char*, std::optional<HlcTimestamp>>> cases = {
        {"1765000000000.3", HlcTimestamp{1'765'000'000'000, 3}},
        {"0001.0", HlcTimestamp{1, 0}},
        {"4503599627370496.4294967295", HlcTimestamp{std::int64_t{1} << 52, 4'294'967'295u}},
        {"4503599627370497.0", std::nullopt},
        {"1.4294967296", std::nullopt},
        {"99999999999999999999.0", std::nullopt},
        {"1.", std::nullopt},
        {".1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"-1.0", std::nullopt},
        {"1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, clock] : cases) {
        EXPECT_EQ(HlcTimestamp::fromText(QString::fromLatin1(text)), clock) << text;
        EXPECT_EQ(HlcTimestamp::fromText(QLatin1StringView(text)), clock) << text;
    }
}

TEST(DeviceFile, EveryCutOrChangedFileIsRefused)
{
    const QByteArray whole = EncodeDeviceFile(sampleLog());
    for (qsizetype length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(DecodeDeviceFile(whole.left(length)).ok()) << length;
    for (qsizetype at = 0; at < whole.size(); ++at) {
        QByteArray changed = whole;
        changed[at] = static_cast<char>(changed[at] ^ 0x01);
        EXPECT_FALSE(DecodeDeviceFile(changed).ok()) << at;
    }
}

TEST(DeviceFile, UntrustedContentIsRefusedWithItsReason)
{
    const QByteArray op = R"(["1765000000000.0",1,"5f0c3c52-8d0e-4f0a-9b7e-3f3c1f2d4a01",)";
    auto file = [](const QByteArray& operations, const QByteArray& device = "0b7d1c52-8d0e-4f0a-9b7e-3f3c1f2d4a01") {
        return withBody(R"({"format":"quorvel-shared-list","version":1,"device":")" + device +
                        R"(","name":"Anna","operations":[)" + operations + "]}");
    };
    const QByteArray longText = QByteArray(32768, 'x');
    const std::vector<std::pair<QByteArray, const char*>> cases = {
        {file(op + R"("Status","Stolen","0.0"])"), "change 1 has a value that is no status"},
        {file(op + R"("Category","../../etc","0.0"])"), "is no category"},
        {file(op + R"("Path","x","0.0"])"), "is no field"},
        {file(op + R"("Name",")" + longText + R"(","0.0"])"), "longer than 32767"},
        {file(op + R"("Name","a\u0000b","0.0"])"), "NUL"},
        {file(R"(["1765000000000.0",1,"../secret","Name","x","0.0"])"), "names no person id"},
        {file(R"(["-5.0",1,"5f0c3c52-8d0e-4f0a-9b7e-3f3c1f2d4a01","Name","x","0.0"])"), "bad clock"},
        {file(R"(["1765000000000.0",0,"5f0c3c52-8d0e-4f0a-9b7e-3f3c1f2d4a01","Name","x","0.0"])"), "bad sequence"},
        {file(R"(["1765000000000.0",1.5,"5f0c3c52-8d0e-4f0a-9b7e-3f3c1f2d4a01","Name","x","0.0"])"), "bad sequence"},
        {file(R"({"a":1})"), "is not an operation"},
        {file("", "ANNA"), "names no device id"},
        {withBody(R"({"format":"quorvel-shared-list","version":2})"), "newer Quorvel"},
        {withBody("[1,2,3]"), "not JSON"},
        {QByteArray(kLargestDeviceFile + 1, ' '), "larger than 10 MB"},
    };
    for (const auto& [bytes, reason] : cases) {
        const DeviceFileRead read = DecodeDeviceFile(bytes);
        EXPECT_TRUE(read.problem.contains(QString::fromUtf8(reason))) << reason << ": " << read.problem.toStdString();
        EXPECT_TRUE(read.log.operations.empty());
    }
}

} // namespace
} // namespace quorvel::sharing
