#pragma once

#include "biff/Model.h"

#include <QString>

#include <functional>
#include <memory>

namespace quorvel::bench {

// Our template with its entry rows 3-24 filled as the generation fills them (22 entries in each
// of the four blocks, 88 in all), keeping each cell's format. `text` gives a field's text; the
// default is a typical gift list with costs as numbers.
using FieldText = std::function<QString(int entry, int field)>;
std::unique_ptr<workbook::Workbook> FullTemplate(const FieldText& text = {});

} // namespace quorvel::bench
