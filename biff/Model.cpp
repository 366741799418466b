/*
 * Implements the lookups and table growth of the in-memory workbook. Sheet answers cell values,
 * row and column settings and WINDOW2 options from its maps and record list. Workbook resolves
 * font, number format, palette colour and cell format indexes, falling back for out-of-range
 * values. It also reuses or appends cell formats and number formats. findOrAddCellFormat keeps a
 * byte-keyed index built on first use, which can lag behind the public cellFormats vector, so
 * every index hit is checked against the table.
 */
#include "Model.h"

#include "Bytes.h"
#include "cells/numfmt/DefaultPalette.h"
#include "platform/LittleEndian.h"
#include "generate/SpreadsheetApp.h"

#include <algorithm>

namespace quorvel::workbook {

namespace {

// Excel refuses workbooks with many more cell formats than this.
constexpr std::size_t kMaxCellFormats = 4000;

// CellFormat holds only its 20 bytes, so two formats share a key exactly when operator== holds.
std::string formatKey(const CellFormat& f)
{
    return std::string(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size());
}

// A body too short for the field yields the fallback rather than a read past its end.
std::uint16_t recordU16(const Record& r, std::size_t at, std::uint16_t fallback)
{
    return r.body.size() < at + 2 ? fallback : ReadU16(r.body, at);
}

} // namespace

// Indexes 23 to 36 and above 49 return an empty string; numberFormatCode turns that into
// "General".
QString BuiltInNumberFormat(std::uint16_t index)
{
    switch (index) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 5: return QStringLiteral("\"$\"#,##0_);\\(\"$\"#,##0\\)");
    case 6: return QStringLiteral("\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)");
    case 7: return QStringLiteral("\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)");
    case 8: return QStringLiteral("\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ?\?/?\?");
    case 14: return QStringLiteral("m/d/yyyy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("m/d/yyyy h:mm");
    case 37: return QStringLiteral("#,##0_);(#,##0)");
    case 38: return QStringLiteral("#,##0_);[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00_);(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00_);[Red](#,##0.00)");
    case 41: return QStringLiteral("_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)");
    case 42: return QStringLiteral("_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)");
    case 43: return QStringLiteral("_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"?\?_);_(@_)");
    case 44: return QStringLiteral("_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"?\?_);_(@_)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: return QString();
    }
}

// QHash::operator[] inserts zero for unseen text. The first "a" gets slot 1 and returns 0, and a
// second "a" returns 0 again without growing mStrings.
std::uint32_t SharedStrings::add(const QString& text)
{
    // One hash lookup: the slot holds the index plus one, zero while new.
    std::uint32_t& slot = mIndex[text];
    if (slot == 0) {
        mStrings.push_back(text);
        slot = std::uint32_t(mStrings.size());
    }
    return slot - 1;
}

// Every read string is appended, so indexes match the file's SST order. A repeat keeps its first
// index in the map: reading "x", "y", "x" gives three strings, and add("x") returns 0.
void SharedStrings::appendRead(QString text)
{
    std::uint32_t& slot = mIndex[text];
    mStrings.push_back(std::move(text));
    if (slot == 0)
        slot = std::uint32_t(mStrings.size());
}

const Cell* Sheet::cell(int row, int column) const
{
    auto it = cells.find(key(row, column));
    return it == cells.end() ? nullptr : &it->second;
}

// A missing or blank cell gives an empty value. A Text or Formula cell whose index is out of range
// also gives an empty value instead of throwing.
CellValue Sheet::value(const Workbook& book, int row, int column) const
{
    const Cell* c = cell(row, column);
    if (!c)
        return {};
    switch (c->type) {
    case Cell::Type::Blank: return {};
    case Cell::Type::Number: return CellValue::Number(c->number);
    case Cell::Type::Text: return c->index < book.strings.size() ? CellValue::Text(book.strings.at(c->index)) : CellValue{};
    case Cell::Type::Boolean: return CellValue::Boolean(c->boolOrError != 0);
    case Cell::Type::Error: return CellValue::Error(c->boolOrError);
    case Cell::Type::Formula: return c->index < formulas.size() ? formulas[c->index].value : CellValue{};
    }
    return {};
}

// Each BOF after the first record opens a nested substream. For BOF, X, BOF, X, EOF, only the
// first X is found. A chart's EOF is tested while depth is still 1, so only the sheet's own EOF
// can be returned.
Record* Sheet::findRecord(std::uint16_t id)
{
    // Embedded chart substreams (BOF to EOF after the sheet's own BOF) are not the sheet's.
    int depth = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        Record& r = records[i];
        if (r.id == rec::Bof && i > 0)
            ++depth;
        if (depth == 0 && r.id == id)
            return &r;
        if (r.id == rec::Eof && depth > 0)
            --depth;
    }
    return nullptr;
}

const Record* Sheet::findRecord(std::uint16_t id) const
{
    return const_cast<Sheet*>(this)->findRecord(id);
}

// When COLINFO ranges overlap, the first in file order wins.
const ColumnInfo* Sheet::column(int column) const
{
    for (const ColumnInfo& info : columns)
        if (info.covers(column))
            return &info;
    return nullptr;
}

std::uint16_t Sheet::columnFormat(int column) const
{
    const ColumnInfo* info = this->column(column);
    return info ? info->format : 15;
}

// Bit 15 marks the default height. 0x0118 gives 280 twips, while 0x8118 falls back to
// defaultRowHeight.
int Sheet::rowHeight(int row) const
{
    auto it = rows.find(row);
    if (it != rows.end() && !(it->second.height & 0x8000))
        return it->second.height & 0x7FFF;
    return defaultRowHeight;
}

bool Sheet::rowHidden(int row) const
{
    auto it = rows.find(row);
    return it != rows.end() && it->second.hidden();
}

// Any id other than the first three maps to bottomMargin, not only BOTTOMMARGIN.
double& PageSetup::margin(std::uint16_t record)
{
    switch (record) {
    case rec::LeftMargin: return leftMargin;
    case rec::RightMargin: return rightMargin;
    case rec::TopMargin: return topMargin;
    default: return bottomMargin;
    }
}

bool IsDecodedSheetRecord(std::uint16_t id)
{
    switch (id) {
    case rec::DefColWidth:
    case rec::StandardWidth:
    case rec::DefaultRowHeight:
    case rec::WsBool:
    case rec::Setup:
    case rec::LeftMargin:
    case rec::RightMargin:
    case rec::TopMargin:
    case rec::BottomMargin:
    case rec::HCenter:
    case rec::VCenter:
    case rec::PrintHeaders:
    case rec::PrintGridlines:
    case rec::Header:
    case rec::Footer: return true;
    default: return false;
    }
}

// With no WINDOW2, or a body under two bytes, the fallback has the shown bit set, so grid lines
// count as shown.
bool Sheet::showGridLines() const
{
    const Record* window = findRecord(rec::Window2);
    return !window || (recordU16(*window, 0, 0x02) & 0x0002);
}

// Eight bytes are required to read the colour at offset 6. The automatic flag in the first word,
// or a short record, means no colour.
std::optional<std::uint16_t> Sheet::gridColour() const
{
    constexpr std::uint16_t kAutomaticGridColour = 0x0020;
    const Record* window = findRecord(rec::Window2);
    if (!window || window->body.size() < 8 || (recordU16(*window, 0, 0) & kAutomaticGridColour))
        return std::nullopt;
    return recordU16(*window, 6, 0x40);
}

// The map is ordered by row, then column, so the first and last keys give the rows directly. The
// columns need a full scan, starting from 255 and 0.
std::optional<SheetRange> Sheet::usedRange() const
{
    if (cells.empty())
        return std::nullopt;
    SheetRange range{rowOf(cells.begin()->first), rowOf(cells.rbegin()->first), 255, 0};
    for (const auto& [k, c] : cells) {
        range.firstColumn = std::min(range.firstColumn, columnOf(k));
        range.lastColumn = std::max(range.lastColumn, columnOf(k));
    }
    return range;
}

Workbook::Workbook() : palette(std::begin(kDefaultPalette), std::end(kDefaultPalette)) {}

// The file skips font index 4: 3 and 4 both read fonts[3], and 5 reads fonts[4]. Out of range
// gives the first font, or a default Font when the list is empty.
const Font& Workbook::font(std::uint16_t index) const
{
    static const Font fallback;
    std::size_t i = index >= 4 ? index - 1u : index;
    if (i < fonts.size())
        return fonts[i];
    return fonts.empty() ? fallback : fonts.front();
}

// A FORMAT record overrides the built-in code of the same index.
QString Workbook::numberFormatCode(std::uint16_t index) const
{
    auto it = formats.find(index);
    if (it != formats.end())
        return it->second;
    const QString builtIn = BuiltInNumberFormat(index);
    return builtIn.isEmpty() ? QStringLiteral("General") : builtIn;
}

// For example, index 70 is none of the listed values and comes back black. Indexes 8 to 63 fall to
// black too when the palette is shorter.
QColor Workbook::colour(std::uint16_t index) const
{
    if (index < 8)
        return QColor(kDefaultPalette[index]);
    if (index < 64 && std::size_t(index - 8) < palette.size())
        return QColor(palette[index - 8]);
    if (index == 0x41 || index == 0x4F)
        return QColor(Qt::white);
    return QColor(Qt::black); // 0x40, 0x7FFF and the other system colours: window text
}

// An index past the table gets XF 15, or a default-constructed format when the table has 15 or
// fewer entries.
const CellFormat& Workbook::cellFormat(std::uint16_t index) const
{
    static const CellFormat fallback;
    if (index < cellFormats.size())
        return cellFormats[index];
    return cellFormats.size() > 15 ? cellFormats[15] : fallback;
}

// The index is built from cell formats only, with style XFs skipped. try_emplace keeps the
// earliest of any duplicates. A format with the style bit never matches in the scan, so it is
// appended each time. The limit throws before the table grows, which keeps every index within
// uint16.
std::uint16_t Workbook::findOrAddCellFormat(const CellFormat& format)
{
    if (mCellFormatIndex.empty()) {
        for (std::size_t i = 0; i < cellFormats.size(); ++i)
            if (!cellFormats[i].isStyle())
                mCellFormatIndex.try_emplace(formatKey(cellFormats[i]), std::uint16_t(i));
    }
    const std::string key = formatKey(format);
    auto it = mCellFormatIndex.find(key);
    if (it != mCellFormatIndex.end() && it->second < cellFormats.size() && cellFormats[it->second] == format)
        return it->second;
    // The table may have changed behind the index: look the slow way before adding.
    for (std::size_t i = 0; i < cellFormats.size(); ++i) {
        if (cellFormats[i] == format && !format.isStyle()) {
            mCellFormatIndex[key] = std::uint16_t(i);
            return std::uint16_t(i);
        }
    }
    // The limit is checked only after both the index and the scan have found no match, so reusing
    // an existing format still works at 4000 entries.
    if (cellFormats.size() >= kMaxCellFormats)
        throw SpreadsheetError(QStringLiteral("Too many different cell formats. Excel allows no more than %1.")
                                   .arg(kMaxCellFormats));
    cellFormats.push_back(format);
    const auto index = std::uint16_t(cellFormats.size() - 1);
    mCellFormatIndex[key] = index;
    return index;
}

// Empty or "General" in any case maps to 0, then an existing FORMAT is matched by exact text. A
// built-in index is used only when no FORMAT record claims it. A new index is at least 164 and one
// past the highest: {164, 170} gives 171, and {5} gives 164.
std::uint16_t Workbook::findOrAddNumberFormat(const QString& code)
{
    if (code.isEmpty() || code.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0)
        return 0;
    for (const auto& [index, existing] : formats)
        if (existing == code)
            return index;
    // Only the built-ins whose code does not follow the locale.
    for (std::uint16_t index : {1, 2, 3, 4, 9, 10, 11, 12, 13, 37, 38, 39, 40, 45, 46, 47, 48, 49})
        if (!formats.count(index) && BuiltInNumberFormat(index) == code)
            return index;
    std::uint16_t next = 164;
    if (!formats.empty())
        next = std::max<std::uint16_t>(next, std::uint16_t(formats.rbegin()->first + 1));
    formats.emplace(next, code);
    return next;
}

} // namespace quorvel::workbook
