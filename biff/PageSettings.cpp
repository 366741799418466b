/*
 * Keeps a sheet's settings records in their head order, and writes and reads the sheet's built-in
 * print area name. PlaceSheetRecord leaves an existing record alone; otherwise it inserts an empty
 * record after the last head record that ranks before it in kHeadOrder. SetPrintArea builds a
 * fixed-layout NAME body whose formula is one 3-D area reference, and may append an internal
 * SUPBOOK and an EXTERNSHEET entry for it. PrintArea reads that same layout back.
 */
#include "PageSettings.h"

#include "Bytes.h"

#include "platform/LittleEndian.h"

#include <algorithm>

namespace quorvel::workbook {

namespace {

// The settings records at the head of a sheet, in the order Excel writes them.
constexpr std::uint16_t kHeadOrder[] = {
    rec::Bof, rec::Index, rec::CalcMode, rec::CalcCount, rec::RefMode, rec::Iteration, rec::Delta,
    rec::SaveRecalc, rec::PrintHeaders, rec::PrintGridlines, rec::GridSet, rec::Guts, rec::DefaultRowHeight,
    rec::WsBool, rec::HorizontalPageBreaks, rec::VerticalPageBreaks, rec::Header, rec::Footer, rec::HCenter,
    rec::VCenter, rec::LeftMargin, rec::RightMargin, rec::TopMargin, rec::BottomMargin, rec::Pls, rec::Setup,
};

// The position of id in kHeadOrder, or -1 when it is not listed; rec::Bof ranks 0 and rec::Setup
// 25.
int rank(std::uint16_t id)
{
    const auto it = std::find(std::begin(kHeadOrder), std::end(kHeadOrder), id);
    return it == std::end(kHeadOrder) ? -1 : int(it - std::begin(kHeadOrder));
}

constexpr std::uint8_t kPrintAreaCode = 0x06;

// The index of this workbook's own SUPBOOK among the SUPBOOK records, adding it when missing.
std::uint16_t internalSupBook(Workbook& book)
{
    // Counts SUPBOOK records only, so other records kept in supBooks do not shift the index. When
    // none matches, index ends equal to the SUPBOOK count, which is the appended record's
    // position.
    std::uint16_t index = 0;
    for (const Record& r : book.supBooks) {
        if (r.id != rec::SupBook)
            continue;
        if (r.body.size() == 4 && r.body[2] == 0x01 && r.body[3] == 0x04)
            return index;
        ++index;
    }
    ByteWriter w;
    w.u16(std::uint16_t(book.sheets.size()));
    w.u8(0x01);
    w.u8(0x04);
    book.supBooks.push_back(Record{rec::SupBook, std::move(w.data()), {}});
    return index;
}

std::uint16_t externSheetIndex(Workbook& book, int sheetIndex)
{
    const std::uint16_t supBook = internalSupBook(book);
    const auto sheet = std::uint16_t(sheetIndex);
    // Reuses an entry covering exactly this sheet through the internal SUPBOOK, so setting a
    // sheet's print area again adds no entry.
    for (std::size_t i = 0; i < book.externSheets.size(); ++i) {
        const ExternSheetEntry& e = book.externSheets[i];
        if (e.supBook == supBook && e.firstSheet == sheet && e.lastSheet == sheet)
            return std::uint16_t(i);
    }
    book.externSheets.push_back(ExternSheetEntry{supBook, sheet, sheet});
    return std::uint16_t(book.externSheets.size() - 1);
}

bool isPrintAreaOf(const DefinedName& name, int sheetIndex)
{
    // name.sheet counts from 1, so sheet 0 matches a name whose sheet is 1.
    return name.builtIn && name.builtInCode == kPrintAreaCode && name.sheet == sheetIndex + 1;
}

} // namespace

void PlaceSheetRecord(Sheet& sheet, std::uint16_t id)
{
    if (sheet.findRecord(id))
        return;
    const int myRank = rank(id);
    // Defaults to just after the first record, or to the front of an empty list; an id not in
    // kHeadOrder has rank -1 and stays there.
    auto at = sheet.records.begin() + (sheet.records.empty() ? 0 : 1);
    for (auto it = sheet.records.begin(); it != sheet.records.end(); ++it) {
        // The scan stops at the cell table or column markers. Inserting rec::Header (rank 16) into
        // Bof, Index, WsBool (13), Footer (17) puts it between WsBool and Footer.
        if (it->id == Sheet::CellTableMarker || it->id == Sheet::ColumnsMarker)
            break;
        const int r = rank(it->id);
        if (r >= 0 && r < myRank)
            at = it + 1;
    }
    sheet.records.insert(at, Record{id, {}, {}});
}

void SetPrintArea(Workbook& book, int sheetIndex, std::optional<SheetRange> area)
{
    auto existing = std::find_if(book.names.begin(), book.names.end(),
                                 [&](const DefinedName& n) { return isPrintAreaOf(n, sheetIndex); });
    if (!area) {
        // Formulas refer to names by position: keep the slot, empty its formula.
        if (existing != book.names.end() && existing->record.body.size() >= 6) {
            // Bytes 0-15 hold the name header and its one-character name; cutting there and
            // zeroing the formula size at bytes 4-5 leaves the slot with an empty formula.
            existing->record.body.resize(std::min<std::size_t>(existing->record.body.size(), 16));
            existing->record.body[4] = 0;
            existing->record.body[5] = 0;
            existing->record.continues.clear();
        }
        return;
    }
    ByteWriter w;
    w.u16(0x0020); // built-in
    w.u8(0);
    w.u8(1);       // name length
    w.u16(11);     // formula size
    w.u16(0);
    w.u16(std::uint16_t(sheetIndex + 1));
    w.u32(0);
    w.u8(0);       // compressed characters
    w.u8(kPrintAreaCode);
    // Formula bytes 16-26: this token, the EXTERNSHEET index, then rows and columns with no
    // relative flags, 1 + 2 + 8 = 11 bytes as the size above says.
    w.u8(0x3B);    // ptgArea3d
    w.u16(externSheetIndex(book, sheetIndex));
    w.u16(std::uint16_t(area->firstRow));
    w.u16(std::uint16_t(area->lastRow));
    w.u16(std::uint16_t(area->firstColumn));
    w.u16(std::uint16_t(area->lastColumn));
    DefinedName name;
    name.record = Record{rec::Name, std::move(w.data()), {}};
    name.builtIn = true;
    name.builtInCode = kPrintAreaCode;
    name.sheet = std::uint16_t(sheetIndex + 1);
    // Replacing in place keeps the name's position, which formulas use to refer to it.
    if (existing != book.names.end())
        *existing = std::move(name);
    else
        book.names.push_back(std::move(name));
}

std::optional<SheetRange> PrintArea(const Workbook& book, int sheetIndex)
{
    for (const DefinedName& n : book.names) {
        if (!isPrintAreaOf(n, sheetIndex))
            continue;
        const auto& b = n.record.body;
        // Only the first print-area name of the sheet is examined; any layout but the 11-byte one
        // written above gives nullopt, and & 0xFF drops the column fields' flag bits.
        if (b.size() < 27 || ReadU16(b, 4) != 11 || b[16] != 0x3B)
            return std::nullopt;
        return SheetRange{ReadU16(b, 19), ReadU16(b, 21), ReadU16(b, 23) & 0xFF, ReadU16(b, 25) & 0xFF};
    }
    return std::nullopt;
}

} // namespace quorvel::workbook
