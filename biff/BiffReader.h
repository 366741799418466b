#pragma once

#include "biff/Bytes.h"
#include "biff/Model.h"

#include <memory>
#include <span>

namespace quorvel::workbook {

// Thrown for a stream that is a workbook of an older Excel version (BIFF5 and before).
class UnsupportedVersion : public MalformedData {
public:
    using MalformedData::MalformedData;
};

// Reads a BIFF8 "Workbook" stream into the model. Throws MalformedData (UnsupportedVersion
// for older versions) with a short reason for anything that is not a sound BIFF8 workbook.
std::unique_ptr<Workbook> ReadWorkbookStream(std::span<const std::uint8_t> stream);

} // namespace quorvel::workbook
