#pragma once

#include "generate/SpreadsheetApp.h"
#include "giftlist/GiftList.h"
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

// Our template opened in the application and filled with the lists through the spreadsheet
// interface, as the generation run fills it: the last sheet named "Xmas", B6 selected.
SpreadsheetWorkbook& OpenFilledTemplate(SpreadsheetApp& app, const GiftList& lists);

} // namespace quorvel::bench
