#include "Records.h"

#include "Bytes.h"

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
        const std::uint16_t id = std::uint16_t(stream[pos] | (stream[pos + 1] << 8));
        const std::size_t length = std::size_t(stream[pos + 2] | (stream[pos + 3] << 8));
        pos += 4;
        if (length > stream.size() - pos)
            throw MalformedData("a record runs past the end of the workbook stream");
        std::vector<std::uint8_t> body(stream.begin() + pos, stream.begin() + pos + length);
        pos += length;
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
    do {
        const std::size_t piece = std::min(kMaxRecordBody, body.size() - done);
        out.push_back(std::uint8_t(currentId));
        out.push_back(std::uint8_t(currentId >> 8));
        out.push_back(std::uint8_t(piece));
        out.push_back(std::uint8_t(piece >> 8));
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
