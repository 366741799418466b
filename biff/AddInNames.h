#pragma once

#include "Model.h"

#include <QString>

#include <cstdint>
#include <utility>

namespace quorvel::workbook {

// Functions newer than the format are stored as calls of names of the add-in SUPBOOK (as later
// Excel versions store them). The EXTERNSHEET index and 1-based EXTERNNAME index of such a name,
// adding the SUPBOOK, the name and the EXTERNSHEET entry when missing.
std::pair<std::uint16_t, std::uint16_t> AddInName(Workbook& book, const QString& name);

// The add-in name a ptgNameX points at; empty when the indexes name no add-in name.
QString AddInNameAt(const Workbook& book, int externIndex, int nameIndex);

} // namespace quorvel::workbook
