#include "SavedWrapFlags.h"

#include "biff/CompoundFile.h"
#include "platform/LittleEndian.h"

#include <cstdint>
#include <map>
#include <vector>

namespace quorvel::libreoffice {

namespace {

namespace rec {
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kExtSst = 0x00FF;
constexpr std::uint16_t kIndex = 0x020B;
constexpr std::uint16_t kMulRk = 0x00BD;
constexpr std::uint16_t kMulBlank = 0x00BE;
// Records of one cell: row, column and cell format first.
constexpr std::uint16_t kOneCell[] = {0x00FD, 0x0204, 0x0203, 0x027E, 0x0006, 0x0201, 0x0205};
} // namespace rec

constexpr std::size_t kXfAlignment = 6;
constexpr std::uint8_t kWrapBit = 0x08;
constexpr std::size_t kMostCellFormats = 4050;

struct CellFormatUse {
    std::size_t field; // where the cell's format index is in the stream
    int sheet;
    int row;
    int column;
};

struct Record {
    std::size_t start;
    std::size_t body;
    std::size_t length;
};

bool isOneCellRecord(std::uint16_t code)
{
    for (const std::uint16_t one : rec::kOneCell) {
        if (code == one)
            return true;
    }
    return false;
}

// What the stream holds that matters here.
struct StreamMap {
    std::vector<Record> cellFormats;
    std::vector<std::size_t> streamOffsets; // absolute offsets into the stream, 4 bytes each
    std::map<std::size_t, std::vector<CellFormatUse>> usesOfWrapping;
};

StreamMap mapStream(const std::vector<std::uint8_t>& stream)
{
    StreamMap map;
    auto use = [&](std::size_t field, int sheet, int row, int column) {
        const std::size_t xf = ReadU16(stream, field);
        if (xf < map.cellFormats.size() && (stream[map.cellFormats[xf].body + kXfAlignment] & kWrapBit))
            map.usesOfWrapping[xf].push_back(CellFormatUse{field, sheet, row, column});
    };
    // The globals come first; each sheet after them is a substream of its own, which may hold
    // substreams (charts) in turn.
    int depth = 0;
    bool globalsSeen = false;
    int sheet = -1;
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const std::uint16_t code = ReadU16(stream, at);
        const std::size_t length = ReadU16(stream, at + 2);
        const std::size_t body = at + 4;
        if (body + length > stream.size())
            break;
        const Record record{at, body, length};
        at = body + length;
        if (code == rec::kBof) {
            if (depth == 0 && globalsSeen)
                ++sheet;
            globalsSeen = true;
            ++depth;
            continue;
        }
        if (code == rec::kEof) {
            depth = depth > 0 ? depth - 1 : 0;
            continue;
        }
        if (depth != 1)
            continue;
        if (sheet < 0) {
            if (code == rec::kXf && length > kXfAlignment)
                map.cellFormats.push_back(record);
            else if (code == rec::kBoundSheet && length >= 4)
                map.streamOffsets.push_back(body);
            else if (code == rec::kExtSst)
                for (std::size_t entry = body + 2; entry + 8 <= body + length; entry += 8)
                    map.streamOffsets.push_back(entry);
            continue;
        }
        if (code == rec::kIndex) {
            for (std::size_t offset = body + 12; offset + 4 <= body + length; offset += 4)
                map.streamOffsets.push_back(offset);
        } else if (isOneCellRecord(code) && length >= 6) {
            use(body + 4, sheet, ReadU16(stream, body), ReadU16(stream, body + 2));
        } else if (code == rec::kMulRk && length >= 6) {
            for (std::size_t i = 0; 4 + i * 6 + 6 <= length - 2; ++i)
                use(body + 4 + i * 6, sheet, ReadU16(stream, body), ReadU16(stream, body + 2) + int(i));
        } else if (code == rec::kMulBlank && length >= 6) {
            for (std::size_t i = 0; 4 + i * 2 + 2 <= length - 2; ++i)
                use(body + 4 + i * 2, sheet, ReadU16(stream, body), ReadU16(stream, body + 2) + int(i));
        }
    }
    return map;
}

} // namespace

void ClearWrapTheDocumentDoesNotHave(const QString& path, const CellWraps& wraps)
{
    workbook::CompoundFile file = workbook::ReadCompoundFile(path);
    std::vector<std::uint8_t>& stream = file.workbook;
    const StreamMap map = mapStream(stream);

    // A format whose cells all do not wrap loses the flag; one shared by cells that do and cells
    // that do not gets a copy without it for the latter.
    bool changed = false;
    std::vector<std::uint8_t> copies;
    std::size_t nextFormat = map.cellFormats.size();
    for (const auto& [xf, uses] : map.usesOfWrapping) {
        std::vector<const CellFormatUse*> unwrapped;
        for (const CellFormatUse& cell : uses) {
            if (!wraps(cell.sheet, cell.row, cell.column))
                unwrapped.push_back(&cell);
        }
        if (unwrapped.empty())
            continue;
        const Record& format = map.cellFormats[xf];
        if (unwrapped.size() == uses.size()) {
            stream[format.body + kXfAlignment] &= std::uint8_t(~kWrapBit);
            changed = true;
            continue;
        }
        if (nextFormat >= kMostCellFormats)
            continue;
        const std::size_t copyAt = copies.size();
        copies.insert(copies.end(), stream.begin() + std::ptrdiff_t(format.start),
                      stream.begin() + std::ptrdiff_t(format.body + format.length));
        copies[copyAt + 4 + kXfAlignment] &= std::uint8_t(~kWrapBit);
        for (const CellFormatUse* cell : unwrapped)
            PutU16(stream, cell->field, std::uint16_t(nextFormat));
        ++nextFormat;
        changed = true;
    }
    if (!changed)
        return;
    if (!copies.empty()) {
        // The copies go after the last cell format; what points past them moves along.
        const Record& last = map.cellFormats.back();
        const std::size_t insertAt = last.body + last.length;
        for (const std::size_t field : map.streamOffsets) {
            const std::uint32_t offset = ReadU32(stream, field);
            if (offset >= insertAt)
                PutU32(stream, field, offset + std::uint32_t(copies.size()));
        }
        stream.insert(stream.begin() + std::ptrdiff_t(insertAt), copies.begin(), copies.end());
    }
    workbook::WriteCompoundFile(path, file);
}

} // namespace quorvel::libreoffice
