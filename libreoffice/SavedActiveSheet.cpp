#include "SavedActiveSheet.h"

#include "biff/CompoundFile.h"
#include "platform/LittleEndian.h"

#include <cstdint>

namespace quorvel::libreoffice {

namespace {

constexpr std::uint16_t kEndOfGlobals = 0x000A;
constexpr std::uint16_t kWindow1 = 0x003D;
constexpr std::size_t kActiveSheetOffset = 10;

} // namespace

std::optional<int> SavedActiveSheetIndex(const QString& path)
{
    workbook::CompoundFile file;
    try {
        file = workbook::ReadCompoundFile(path);
    } catch (const workbook::CompoundFileError&) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t>& stream = file.workbook;
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const std::uint16_t code = ReadU16(stream, at);
        const std::size_t length = ReadU16(stream, at + 2);
        const std::size_t body = at + 4;
        if (code == kEndOfGlobals || body + length > stream.size())
            break;
        if (code == kWindow1 && length >= kActiveSheetOffset + 2)
            return int(ReadU16(stream, body + kActiveSheetOffset));
        at = body + length;
    }
    return std::nullopt;
}

} // namespace quorvel::libreoffice
