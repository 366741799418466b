#pragma once

#include "platform/FileService.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel::workbook {

// Why a compound file could not be read or written; the text completes "... because <reason>".
class CompoundFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A stream or a storage of a compound file other than the workbook stream, kept to be written back.
struct CompoundEntry {
    std::string name;
    bool storage = false;
    std::vector<std::uint8_t> data;
    std::vector<CompoundEntry> children;
};

// An Excel 97-2003 file: its BIFF8 "Workbook" stream and everything else it holds.
struct CompoundFile {
    std::vector<std::uint8_t> workbook;
    std::vector<CompoundEntry> others;
    std::array<std::uint8_t, 16> classId{};
};

// Throw CompoundFileError for anything that is not a compound file with a "Workbook" stream
// (a zip-based workbook, an Excel 5.0/95 "Book" stream, other files, damaged containers).
CompoundFile ReadCompoundFile(const QString& path);
CompoundFile ReadCompoundFile(std::span<const std::uint8_t> bytes);

// The bytes of the file; throws CompoundFileError on failure.
QByteArray CompoundFileBytes(const CompoundFile& file);

// Writes the file to path whole or not at all (see WriteFileAtomically); throws
// CompoundFileError with the message for the user on failure.
void WriteCompoundFile(const QString& path, const CompoundFile& file, FileService& files = SystemFiles());

} // namespace quorvel::workbook
