/*
 * Checks how record bodies move between a byte stream and Record values: a long body written with
 * AppendRecord comes back from SplitRecords split and rejoined, re-appending gives the same bytes,
 * and a record running past the end throws MalformedData.
 */
#include "biff/Bytes.h"
#include "biff/Records.h"

#include <gtest/gtest.h>

namespace quorvel::workbook {
namespace {

TEST(RecordsTest, LongBodiesGoOnInContinueRecordsAndComeBackAttached)
{
    std::vector<std::uint8_t> body(20000);
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = std::uint8_t(i * 7);
    std::vector<std::uint8_t> stream;
    AppendRecord(stream, 0x00FC, body);
    AppendRecord(stream, rec::Eof, {});
    // The 20000 bytes travel as a first body plus two continuation records, so three 4-byte
    // headers, and the EOF record adds a fourth.
    EXPECT_EQ(stream.size(), body.size() + 4 * 4);

    const std::vector<Record> records = SplitRecords(stream);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].body.size(), kMaxRecordBody);
    EXPECT_EQ(records[0].continues.size(), 2u);
    EXPECT_EQ(records[0].joined(), body);

    std::vector<std::uint8_t> again;
    for (const Record& r : records)
        AppendRecord(again, r);
    EXPECT_EQ(again, stream);
}

TEST(RecordsTest, ARecordRunningPastTheEndIsMalformed)
{
    // The header's length asks for more body than the two bytes left, so SplitRecords must throw
    // rather than read past the end.
    const std::vector<std::uint8_t> stream{0x09, 0x08, 0x10, 0x00, 0x00, 0x06};
    EXPECT_THROW(SplitRecords(stream), MalformedData);
}

} // namespace
} // namespace quorvel::workbook
