/*
 * Converts between the raw workbook stream and Record values: SplitRecords reads each 4-byte id
 * and length header and folds CONTINUE bodies into the record before them, and AppendRecord writes
 * them back as separate records so the split points survive.
 */
#include "Records.h"

#include "Bytes.h"

#include "platform/LittleEndian.h"

namespace quorvel::workbook {

std::vector<std::uint8_t> Record::joined() const
{
    std::vector<std::uint8_t> all = body;
    for (const auto& c : continues)
        all.insert(all.end(), c.begin(), c.end());
    return all;
}

std::vector<Record> SplitRecords(std::span<const std::uint8_t> stream)
{
    std::vector<Record> records;
    records.reserve(stream.size() / 16);
    std::size_t pos = 0;
    while (pos + 4 <= stream.size()) {
        const std::uint16_t id = ReadU16(stream, pos);
        const std::size_t length = ReadU16(stream, pos + 2);
        pos += 4;
        // Compared by subtraction so pos + length cannot overflow; trailing bytes shorter than a
        // header are ignored by the loop.
        if (length > stream.size() - pos)
            throw MalformedData("a record runs past the end of the workbook stream");
        std::vector<std::uint8_t> body(stream.begin() + pos, stream.begin() + pos + length);
        pos += length;
        // A CONTINUE with no record before it is kept as a record of its own.
        if (id == rec::Continue && !records.empty())
            records.back().continues.push_back(std::move(body));
        else
            records.push_back(Record{id, std::move(body), {}});
    }
    return records;
}

void AppendRecord(std::vector<std::uint8_t>& out, std::uint16_t id, std::span<const std::uint8_t> body)
{
    std::size_t done = 0;
    std::uint16_t currentId = id;
    // The do-while writes one header even for an empty body; a 10000-byte body becomes 8224 bytes
    // under id and 1776 under CONTINUE.
    do {
        const std::size_t piece = std::min(kMaxRecordBody, body.size() - done);
        AppendU16(out, currentId);
        AppendU16(out, std::uint16_t(piece));
        out.insert(out.end(), body.begin() + done, body.begin() + done + piece);
        done += piece;
        currentId = rec::Continue;
    } while (done < body.size());
}

void AppendRecord(std::vector<std::uint8_t>& out, const Record& record)
{
    AppendRecord(out, record.id, record.body);
    for (const auto& c : record.continues)
        AppendRecord(out, rec::Continue, c);
}

} // namespace quorvel::workbook
