/*
 * Turns the workbook model into the bytes of a BIFF8 Workbook stream, appending every record to
 * one vector so that any position recorded is an offset from the stream's start.
 * WriteWorkbookStream walks the workbook's record list, copying stored records and expanding
 * marker records into generated fonts, formats, XFs, BOUNDSHEETs, external references, names and
 * the shared string table. It then appends each sheet after writing that sheet's start offset into
 * its BOUNDSHEET body. writeWorksheet walks a sheet's records the same way: it reserves an INDEX
 * record after BOF, expands the column, cell-table and merged markers, adds a SELECTION if needed,
 * and fills in INDEX once the row blocks' DBCELL positions are known.
 */
#include "BiffWriter.h"

#include "Bytes.h"

#include "platform/LittleEndian.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quorvel::workbook {

namespace {

// Each record starts with a u16 id and a u16 body length.
constexpr std::size_t kRecordHeader = 4;
// Rows are written in blocks of this many, and each block gets one DBCELL record and one INDEX
// entry.
constexpr std::size_t kRowsPerBlock = 32;
// Each range takes 8 bytes after a 2-byte count, so a full record body is 2 + 1027 * 8 = 8218
// bytes.
constexpr std::size_t kRangesPerMergeRecord = 1027;

// Writes one record into the stream at its end; returns the position of its header.
std::size_t put(std::vector<std::uint8_t>& out, std::uint16_t id, std::span<const std::uint8_t> body)
{
    // The offset is taken before appending, so it points at the header; callers add kRecordHeader
    // to reach the body, as the BOUNDSHEET code does.
    const std::size_t at = out.size();
    AppendRecord(out, id, body);
    return at;
}

// Writes a record whose body is made of long strings, starting CONTINUE records where a
// string would cross the size limit; cut character data restarts with a fresh flag byte.
class ContinuedRecord {
public:
    // The record is opened at once and closed by the destructor, which writes the final length, so
    // the last record's length is only correct once the object goes out of scope.
    ContinuedRecord(std::vector<std::uint8_t>& out, std::uint16_t id) : mOut(out) { open(id); }
    ~ContinuedRecord() { close(); }

    // Counts from the current record's body start, so it restarts at kMaxRecordBody after each
    // CONTINUE; bytes() never starts a CONTINUE, so callers keep what they pass within room().
    std::size_t room() const { return kMaxRecordBody - (mOut.size() - mBodyStart); }
    std::size_t recordStart() const { return mHeader; }
    void bytes(std::span<const std::uint8_t> b) { mOut.insert(mOut.end(), b.begin(), b.end()); }
    // Starts a CONTINUE record unless `needed` bytes still fit.
    void reserve(std::size_t needed)
    {
        if (room() < needed) {
            close();
            open(rec::Continue);
        }
    }
    // Writes a long string: u16 character count and flag byte, then characters spread over as many
    // CONTINUE records as needed.
    void string(const QString& text)
    {
        const bool wide = ByteWriter::needsWide(text);
        const std::size_t unit = wide ? 2 : 1;
        // The 3-byte header and the first character unit are kept in one record; an empty string
        // needs only the header.
        reserve(3 + (text.isEmpty() ? 0 : unit));
        AppendU16(mOut, std::uint16_t(text.size()));
        mOut.push_back(wide ? 1 : 0);
        qsizetype done = 0;
        while (done < text.size()) {
            // Integer division keeps a UTF-16 unit whole: with 1 byte left and wide text, fit is 0
            // and that byte stays unused.
            const qsizetype fit = qsizetype(room() / unit);
            if (fit == 0) {
                close();
                open(rec::Continue);
                // Every CONTINUE that resumes character data begins with the flag byte again; the
                // same width is kept for the whole string.
                mOut.push_back(wide ? 1 : 0);
                continue;
            }
            const qsizetype take = std::min(fit, text.size() - done);
            for (qsizetype i = done; i < done + take; ++i) {
                const char16_t c = text.at(i).unicode();
                if (wide)
                    AppendU16(mOut, c);
                else
                    mOut.push_back(std::uint8_t(c));
            }
            done += take;
        }
    }
    // An absolute offset in the stream, not an offset within the current record.
    std::size_t position() const { return mOut.size(); }

private:
    void open(std::uint16_t id)
    {
        mHeader = mOut.size();
        AppendU16(mOut, id);
        // Zero stands until close() measures the body.
        AppendU16(mOut, 0); // the length, set on closing
        mBodyStart = mOut.size();
        mOpen = true;
    }
    void close()
    {
        // The guard keeps the destructor from patching a record that reserve() or string() already
        // closed without reopening.
        if (!mOpen)
            return;
        PutU16(mOut, mHeader + 2, std::uint16_t(mOut.size() - mBodyStart));
        mOpen = false;
    }
    std::vector<std::uint8_t>& mOut;
    std::size_t mHeader = 0;
    std::size_t mBodyStart = 0;
    bool mOpen = false;
};

// Builds a FONT record body from the model's font.
std::vector<std::uint8_t> fontBody(const Font& f)
{
    ByteWriter w;
    w.u16(f.height);
    // Bits 0x02 and 0x08 come from italic and strikeout; every other bit of otherOptions is kept
    // as stored.
    w.u16(std::uint16_t((f.otherOptions & ~0x000A) | (f.italic ? 0x02 : 0) | (f.strikeout ? 0x08 : 0)));
    w.u16(f.colour);
    w.u16(f.weight);
    w.u16(f.escapement);
    w.u8(f.underline);
    w.u8(f.family);
    w.u8(f.charset);
    w.u8(0);
    // The character count is one byte, so the name is cut to 255 characters.
    const QString name = f.name.left(255);
    // A name stored wide stays wide even when every character would fit in one byte.
    const bool wide = f.wideName || ByteWriter::needsWide(name);
    w.u8(std::uint8_t(name.size()));
    w.u8(wide ? 1 : 0);
    w.chars(name, wide);
    // Moves the vector out of the writer instead of copying it.
    return std::move(w.data());
}

// Writes SST with every shared string, then EXTSST with a lookup entry for each bucket of strings.
void writeStrings(std::vector<std::uint8_t>& out, const Workbook& book)
{
    // The first SST field counts every text cell across all sheets; the second counts distinct
    // strings.
    std::uint32_t uses = 0;
    for (const auto& sheet : book.sheets)
        for (const auto& [key, cell] : sheet->cells)
            uses += cell.type == Cell::Type::Text;
    const auto& strings = book.strings.all();
    // At least 8 strings per bucket, otherwise enough to keep about 128 buckets: 2000 strings give
    // (2000 + 127) / 128 = 16, while 300 strings give 3, raised to 8, so 38 buckets.
    const std::size_t perBucket = std::max<std::size_t>(8, (strings.size() + 127) / 128);
    std::vector<std::pair<std::uint32_t, std::uint16_t>> buckets;
    {
        ContinuedRecord sst(out, rec::Sst);
        ByteWriter header;
        header.u32(uses);
        header.u32(std::uint32_t(strings.size()));
        sst.bytes(header.data());
        for (std::size_t i = 0; i < strings.size(); ++i) {
            if (i % perBucket == 0) {
                // The index points at the string's header, which `string` may move to a new record.
                const bool wide = ByteWriter::needsWide(strings[i]);
                // The same amount that string() reserves, so its own reserve finds room and writes
                // the header exactly at the recorded position.
                sst.reserve(3 + (strings[i].isEmpty() ? 0 : (wide ? 2 : 1)));
                // Stores the absolute offset and the offset from the start of the containing
                // record, 4-byte header included.
                buckets.emplace_back(std::uint32_t(sst.position()), std::uint16_t(sst.position() - sst.recordStart()));
            }
            sst.string(strings[i]);
        }
    }
    // The SST scope has ended, so its last record's length is already written before EXTSST
    // follows.
    ByteWriter ext;
    ext.u16(std::uint16_t(perBucket));
    for (const auto& [position, inRecord] : buckets) {
        ext.u32(position);
        ext.u16(inRecord);
        ext.u16(0);
    }
    put(out, rec::ExtSst, ext.data());
}

// Builds the 8-byte cached result of a FORMULA record.
std::vector<std::uint8_t> formulaResult(const CellValue& v)
{
    ByteWriter w;
    // A non-number result is a type byte, a value byte and zeros, with 0xFFFF in the last two
    // bytes so the field cannot be read as a double.
    auto special = [&](std::uint8_t type, std::uint8_t value) {
        w.u8(type);
        w.u8(0);
        w.u8(value);
        w.u8(0);
        w.u8(0);
        w.u8(0);
        w.u16(0xFFFF);
    };
    switch (v.kind) {
    case CellValue::Kind::Number:
        // Infinities and NaN cannot be stored as numbers, so they become an error result with code
        // 0x24.
        if (std::isfinite(v.number))
            w.f64(v.number);
        else
            special(2, 0x24);
        break;
    // Type 0 means a STRING record follows; empty text is written like Empty, so it needs no
    // STRING record.
    case CellValue::Kind::Text: special(v.text.isEmpty() ? 3 : 0, 0); break;
    case CellValue::Kind::Boolean: special(1, v.boolean ? 1 : 0); break;
    case CellValue::Kind::Error: special(2, v.error); break;
    case CellValue::Kind::Empty: special(3, 0); break;
    }
    return std::move(w.data());
}

// Cells go straight into the stream: they are many, so no buffers per cell.
inline void cellHeader(std::vector<std::uint8_t>& out, std::uint16_t id, std::uint16_t length, int row, int column,
                       std::uint16_t format)
{
    // Lengths passed by writeCell are the body sizes: 6 bytes of row, column and format, plus 8
    // for a number, 4 for a string index or 2 for a bool/error.
    AppendU16(out, id);
    AppendU16(out, length);
    AppendU16(out, std::uint16_t(row));
    AppendU16(out, std::uint16_t(column));
    AppendU16(out, format);
}

// Writes one cell record, or for formulas a FORMULA record and its follow-on records.
void writeCell(std::vector<std::uint8_t>& out, const Sheet& sheet, int row, int column, const Cell& cell)
{
    switch (cell.type) {
    case Cell::Type::Blank: cellHeader(out, rec::Blank, 6, row, column, cell.format); return;
    case Cell::Type::Number: {
        cellHeader(out, rec::Number, 14, row, column, cell.format);
        AppendF64(out, cell.number);
        return;
    }
    case Cell::Type::Text:
        cellHeader(out, rec::LabelSst, 10, row, column, cell.format);
        AppendU32(out, cell.index);
        return;
    case Cell::Type::Boolean:
    case Cell::Type::Error:
        cellHeader(out, rec::BoolErr, 8, row, column, cell.format);
        // The value byte, then 1 for an error or 0 for a boolean.
        out.push_back(cell.boolOrError);
        out.push_back(cell.type == Cell::Type::Error ? 1 : 0);
        return;
    case Cell::Type::Formula: {
        // A formula index outside sheet.formulas writes nothing for the cell.
        if (cell.index >= sheet.formulas.size())
            return;
        const Formula& f = sheet.formulas[cell.index];
        ByteWriter w;
        w.u16(std::uint16_t(row));
        w.u16(std::uint16_t(column));
        w.u16(cell.format);
        w.bytes(formulaResult(f.value));
        // Recalculated by whichever application opens the file.
        w.u16(std::uint16_t(f.flags | 0x0001));
        // Four zero bytes between the options and the token length.
        w.u32(0);
        w.u16(f.tokenSize);
        w.bytes(f.tokens);
        put(out, rec::Formula, w.data());
        // Stored records that belong to the formula follow it directly.
        for (const Record& r : f.attached)
            AppendRecord(out, r);
        if (f.value.kind == CellValue::Kind::Text && !f.value.text.isEmpty()) {
            // ContinuedRecord lets a long text result spill into CONTINUE records.
            ContinuedRecord string(out, rec::String);
            string.string(f.value.text);
        }
        return;
    }
    }
}

// Rows that get a ROW record: those with cells and those with settings of their own.
std::vector<int> usedRows(const Sheet& sheet)
{
    // Merges two row-ordered sequences, row settings and cells, emitting each row once in
    // ascending order; rows {2, 5} with cells in rows 2 and 3 give 2, 3, 5.
    std::vector<int> rows;
    rows.reserve(sheet.rows.size() + sheet.cells.size() / 4);
    auto rowInfo = sheet.rows.begin();
    auto cell = sheet.cells.begin();
    while (rowInfo != sheet.rows.end() || cell != sheet.cells.end()) {
        int next;
        // Row settings win ties; the loop condition ensures rowInfo is valid whenever the cells
        // are used up.
        if (cell == sheet.cells.end() || (rowInfo != sheet.rows.end() && rowInfo->first <= Sheet::rowOf(cell->first)))
            next = rowInfo->first;
        else
            next = Sheet::rowOf(cell->first);
        rows.push_back(next);
        // Skips every entry of the emitted row in both sequences before the next comparison.
        while (rowInfo != sheet.rows.end() && rowInfo->first == next)
            ++rowInfo;
        while (cell != sheet.cells.end() && Sheet::rowOf(cell->first) == next)
            ++cell;
    }
    return rows;
}

// Writes each block as its ROW records, then the cells of those rows, then a DBCELL, recording
// each DBCELL's offset.
void writeRowBlocks(std::vector<std::uint8_t>& out, const Sheet& sheet,
                    const std::vector<int>& rows, std::vector<std::uint32_t>& dbCells)
{
    const std::uint16_t defaultHeight = sheet.defaultRowHeight;
    // Shared across blocks: cells are consumed in order, which relies on rows being ascending and
    // including every row that has cells.
    auto cell = sheet.cells.begin();
    for (std::size_t blockStart = 0; blockStart < rows.size(); blockStart += kRowsPerBlock) {
        const std::size_t blockEnd = std::min(rows.size(), blockStart + kRowsPerBlock);
        const std::size_t firstRowRecord = out.size();
        for (std::size_t i = blockStart; i < blockEnd; ++i) {
            const int row = rows[i];
            auto first = sheet.cells.lower_bound(Sheet::key(row, 0));
            auto end = sheet.cells.lower_bound(Sheet::key(row + 1, 0));
            int firstColumn = 0, lastColumn = 0;
            if (first != end) {
                firstColumn = Sheet::columnOf(first->first);
                // The last column is stored as one past the last used; a row without cells gets 0
                // and 0.
                lastColumn = Sheet::columnOf(std::prev(end)->first) + 1;
            }
            RowInfo info;
            // Rows without their own settings get the sheet's default height and otherwise default
            // RowInfo values.
            info.height = defaultHeight;
            if (auto it = sheet.rows.find(row); it != sheet.rows.end())
                info = it->second;
            ByteWriter w;
            w.u16(std::uint16_t(row));
            w.u16(std::uint16_t(firstColumn));
            w.u16(std::uint16_t(lastColumn));
            w.u16(info.height);
            w.u16(0);
            w.u16(0);
            w.u16(info.flags);
            // Only the low 12 bits of the row format are written.
            w.u16(info.format & 0x0FFF);
            put(out, rec::Row, w.data());
        }
        std::vector<std::size_t> rowStarts;
        for (std::size_t i = blockStart; i < blockEnd; ++i) {
            rowStarts.push_back(out.size());
            for (; cell != sheet.cells.end() && Sheet::rowOf(cell->first) == rows[i]; ++cell)
                writeCell(out, sheet, rows[i], Sheet::columnOf(cell->first), cell->second);
        }
        const std::size_t dbCell = out.size();
        ByteWriter w;
        // The first DBCELL field is the distance back from the DBCELL to the block's first ROW
        // record.
        w.u32(std::uint32_t(dbCell - firstRowRecord));
        // Each ROW body is 16 bytes, so this is where the second ROW record starts; each row's
        // first cell is measured from there, then from the previous row's first cell.
        std::size_t reference = firstRowRecord + kRecordHeader + 16; // the second ROW record
        for (std::size_t start : rowStarts) {
            // Example: ROW records at 1000 and 1020 and first cells at 1040 give 20 for the first
            // row; gaps above 0xFFFF are clamped.
            w.u16(std::uint16_t(std::min<std::size_t>(start - reference, 0xFFFF)));
            reference = start;
        }
        put(out, rec::DbCell, w.data());
        dbCells.push_back(std::uint32_t(dbCell));
    }
}

// Writes DIMENSIONS from the sheet's used range, with last row and column stored as one past; a
// sheet with no used range writes zeros.
void writeDimensions(std::vector<std::uint8_t>& out, const Sheet& sheet)
{
    ByteWriter w;
    if (const auto used = sheet.usedRange()) {
        w.u32(std::uint32_t(used->firstRow));
        w.u32(std::uint32_t(used->lastRow + 1));
        w.u16(std::uint16_t(used->firstColumn));
        w.u16(std::uint16_t(used->lastColumn + 1));
    } else {
        w.u32(0);
        w.u32(0);
        w.u16(0);
        w.u16(0);
    }
    w.u16(0);
    put(out, rec::Dimensions, w.data());
}

void writeMerged(std::vector<std::uint8_t>& out, const Sheet& sheet)
{
    // Splits the merged ranges over as many MERGEDCELLS records as needed.
    for (std::size_t first = 0; first < sheet.merged.size(); first += kRangesPerMergeRecord) {
        const std::size_t count = std::min(kRangesPerMergeRecord, sheet.merged.size() - first);
        ByteWriter w;
        w.u16(std::uint16_t(count));
        for (std::size_t i = first; i < first + count; ++i) {
            const SheetRange& r = sheet.merged[i];
            w.u16(std::uint16_t(r.firstRow));
            w.u16(std::uint16_t(r.lastRow));
            w.u16(std::uint16_t(r.firstColumn));
            w.u16(std::uint16_t(r.lastColumn));
        }
        put(out, rec::MergedCells, w.data());
    }
}

void writeColumns(std::vector<std::uint8_t>& out, const Sheet& sheet)
{
    for (const ColumnInfo& c : sheet.columns) {
        ByteWriter w;
        // One COLINFO per stored column entry, six u16s in model order.
        for (std::uint16_t v : {c.first, c.last, c.width, c.format, c.flags, c.reserved})
            w.u16(v);
        put(out, rec::ColInfo, w.data());
    }
}

// The body of a record the reader decoded into the sheet's fields (IsDecodedSheetRecord).
std::vector<std::uint8_t> settingBody(const Sheet& sheet, std::uint16_t id)
{
    const PageSetup& page = sheet.page;
    ByteWriter w;
    switch (id) {
    case rec::DefColWidth: w.u16(sheet.defaultWidthDigits); break;
    // Writes 0 when unset, but writeWorksheet drops the record in that case.
    case rec::StandardWidth: w.u16(sheet.standardWidth.value_or(0)); break;
    case rec::DefaultRowHeight:
        w.u16(sheet.defaultRowFlags);
        w.u16(sheet.defaultRowHeight);
        break;
    // The fit-to-page bit is added to the other stored option bits.
    case rec::WsBool: w.u16(std::uint16_t(page.otherSheetOptions | (page.fitToPage ? PageSetup::kFitToPage : 0))); break;
    case rec::Setup: {
        const PrintSetup& s = page.setup;
        for (std::uint16_t v : {s.paper, s.scale, s.startPage, s.fitWidth, s.fitHeight, s.flags, s.dpiX, s.dpiY})
            w.u16(v);
        w.f64(s.headerMargin);
        w.f64(s.footerMargin);
        w.u16(s.copies);
        break;
    }
    case rec::LeftMargin: w.f64(page.leftMargin); break;
    case rec::RightMargin: w.f64(page.rightMargin); break;
    case rec::TopMargin: w.f64(page.topMargin); break;
    case rec::BottomMargin: w.f64(page.bottomMargin); break;
    case rec::HCenter: w.u16(page.centreHorizontally); break;
    case rec::VCenter: w.u16(page.centreVertically); break;
    case rec::PrintHeaders: w.u16(page.printHeadings); break;
    case rec::PrintGridlines: w.u16(page.printGridLines); break;
    case rec::Header:
    case rec::Footer: {
        // No text: an empty record.
        const QString text = (id == rec::Header ? page.header : page.footer).left(255);
        if (!text.isEmpty())
            w.string16(text);
        break;
    }
    default: break;
    }
    return std::move(w.data());
}

// SELECTION for one pane: the range with its top-left cell active.
void writeSelection(std::vector<std::uint8_t>& out, std::uint8_t pane, const SheetRange& range)
{
    ByteWriter w;
    w.u8(pane);
    w.u16(std::uint16_t(range.firstRow));
    w.u16(std::uint16_t(range.firstColumn));
    w.u16(0);
    w.u16(1);
    w.u16(std::uint16_t(range.firstRow));
    w.u16(std::uint16_t(range.lastRow));
    w.u8(std::uint8_t(range.firstColumn));
    w.u8(std::uint8_t(range.lastColumn));
    put(out, rec::Selection, w.data());
}

// Writes one worksheet substream, rebuilding generated and decoded records around the stored ones.
void writeWorksheet(std::vector<std::uint8_t>& out, const Sheet& sheet, bool active)
{
    // A sheet without its own SELECTION gets one after its window settings (WINDOW2, SCL, PANE),
    // where readers expect it; a sheet without those, where the merged areas go.
    std::optional<std::size_t> selectionAfter;
    bool hasSelection = false;
    for (std::size_t i = 0; i < sheet.records.size(); ++i) {
        const std::uint16_t id = sheet.records[i].id;
        hasSelection = hasSelection || id == rec::Selection;
        // Only the last window record counts, so the added SELECTION lands after all of them.
        if (id == rec::Window2 || id == rec::Scl || id == rec::Pane)
            selectionAfter = i;
    }
    const bool addSelection = sheet.selection && !hasSelection;
    std::size_t indexAt = 0;
    std::size_t defColWidthAt = 0;
    std::vector<std::uint32_t> dbCells;
    const std::vector<int> rows = usedRows(sheet);
    std::uint32_t firstRow = 0, lastRow = 0;
    {
        // First row and one-past-last row over cells and row settings, for INDEX; -1 marks none
        // found, which leaves both zero.
        int lo = -1, hi = -1;
        if (!sheet.cells.empty()) {
            lo = Sheet::rowOf(sheet.cells.begin()->first);
            hi = Sheet::rowOf(sheet.cells.rbegin()->first);
        }
        if (!sheet.rows.empty()) {
            lo = lo < 0 ? sheet.rows.begin()->first : std::min(lo, sheet.rows.begin()->first);
            hi = std::max(hi, sheet.rows.rbegin()->first);
        }
        if (lo >= 0) {
            firstRow = std::uint32_t(lo);
            lastRow = std::uint32_t(hi + 1);
        }
    }
    std::size_t indexBlocks = 0;
    bool bofDone = false;
    int chartDepth = 0; // inside an embedded chart's substream, whose records stay as they are
    for (std::size_t i = 0; i < sheet.records.size(); ++i) {
        const Record& r = sheet.records[i];
        // Inserts the SELECTION before the record after the last window setting; when that record
        // is the merged marker, the marker case writes it instead, so it is written once.
        if (addSelection && selectionAfter && i == *selectionAfter + 1 && r.id != Sheet::MergedMarker)
            writeSelection(out, 3, *sheet.selection);
        // A BOF after the sheet's own one opens a chart substream; the depth counts nested ones
        // and drops on each EOF, which is copied too.
        if (r.id == rec::Bof && bofDone)
            ++chartDepth;
        if (chartDepth > 0) {
            chartDepth -= r.id == rec::Eof;
            AppendRecord(out, r);
            continue;
        }
        if (IsDecodedSheetRecord(r.id)) {
            if (r.id == rec::DefColWidth)
                defColWidthAt = out.size();
            if (r.id != rec::StandardWidth || sheet.standardWidth)
                put(out, r.id, settingBody(sheet, r.id));
            continue;
        }
        switch (r.id) {
        case rec::Bof:
            AppendRecord(out, r);
            bofDone = true;
            indexAt = out.size();
            indexBlocks = (rows.size() + kRowsPerBlock - 1) / kRowsPerBlock;
            // Zero-filled INDEX of 16 bytes plus 4 per row block, filled in after the loop.
            put(out, rec::Index, std::vector<std::uint8_t>(16 + 4 * indexBlocks, 0));
            break;
        case Sheet::ColumnsMarker:
            writeColumns(out, sheet);
            break;
        case Sheet::CellTableMarker:
            writeDimensions(out, sheet);
            writeRowBlocks(out, sheet, rows, dbCells);
            break;
        case Sheet::MergedMarker:
            if (addSelection && (!selectionAfter || i == *selectionAfter + 1))
                writeSelection(out, 3, *sheet.selection);
            writeMerged(out, sheet);
            break;
        case rec::Selection:
            // A stored SELECTION keeps its pane byte but takes the model's range; one with no body
            // is copied as it is.
            if (sheet.selection && !r.body.empty()) {
                writeSelection(out, r.body[0], *sheet.selection);
            } else {
                AppendRecord(out, r);
            }
            break;
        case rec::Window2: {
            Record window = r;
            if (window.body.size() >= 2) {
                const std::uint16_t flags = ReadU16(window.body, 0);
                // Bits 0x0600 are set on the active sheet and cleared on the others.
                PutU16(window.body, 0, std::uint16_t(active ? (flags | 0x0600) : (flags & ~0x0600)));
            }
            AppendRecord(out, window);
            break;
        }
        default: AppendRecord(out, r); break;
        }
    }
    // Filled in only when the cell-table marker produced one DBCELL per counted block; otherwise
    // INDEX stays zero.
    if (indexAt && dbCells.size() == indexBlocks) {
        std::size_t at = indexAt + kRecordHeader;
        auto patch = [&](std::uint32_t v) {
            PutU32(out, at, v);
            at += 4;
        };
        patch(0);
        patch(firstRow);
        patch(lastRow);
        patch(std::uint32_t(defColWidthAt));
        for (std::uint32_t db : dbCells)
            patch(db);
    }
}

} // namespace

std::vector<std::uint8_t> WriteWorkbookStream(const Workbook& book)
{
    std::vector<std::uint8_t> out;
    std::size_t cells = 0;
    for (const auto& s : book.sheets)
        cells += s->cells.size();
    // About 20 bytes per cell plus fixed room, to limit reallocation.
    out.reserve(4096 + cells * 20);

    // Offsets of each BOUNDSHEET body, whose first u32 is the sheet's stream position, written as
    // 0 until the sheet is reached.
    std::vector<std::size_t> sheetOffsets;
    for (const Record& r : book.records) {
        switch (r.id) {
        case Workbook::FontsMarker:
            for (const Font& f : book.fonts)
                put(out, rec::Font, fontBody(f));
            break;
        case Workbook::FormatsMarker:
            for (const auto& [index, code] : book.formats) {
                ByteWriter w;
                w.u16(index);
                w.string16(code.left(255));
                put(out, rec::Format, w.data());
            }
            break;
        case Workbook::CellFormatsMarker:
            for (const CellFormat& f : book.cellFormats)
                put(out, rec::Xf, f.bytes);
            break;
        case Workbook::SheetsMarker:
            for (const auto& sheet : book.sheets) {
                ByteWriter w;
                w.u32(0);
                w.u8(sheet->visibility);
                w.u8(sheet->sheetType);
                w.string8(sheet->name);
                sheetOffsets.push_back(put(out, rec::BoundSheet, w.data()) + kRecordHeader);
            }
            break;
        case Workbook::ExternalMarker:
            for (const Record& s : book.supBooks)
                AppendRecord(out, s);
            if (!book.externSheets.empty()) {
                ByteWriter w;
                w.u16(std::uint16_t(book.externSheets.size()));
                for (const ExternSheetEntry& e : book.externSheets) {
                    w.u16(e.supBook);
                    w.u16(e.firstSheet);
                    w.u16(e.lastSheet);
                }
                put(out, rec::ExternSheet, w.data());
            }
            break;
        case Workbook::NamesMarker:
            for (const DefinedName& n : book.names)
                AppendRecord(out, n.record);
            break;
        case Workbook::StringsMarker: writeStrings(out, book); break;
        case rec::Window1: {
            Record window = r;
            if (window.body.size() >= 16) {
                // WINDOW1 bodies shorter than 16 bytes are copied unchanged.
                PutU16(window.body, 10, std::uint16_t(book.activeSheet));
                PutU16(window.body, 14, 1); // one sheet selected
            }
            AppendRecord(out, window);
            break;
        }
        default: AppendRecord(out, r); break;
        }
    }
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        const Sheet& sheet = *book.sheets[i];
        // Sheets beyond the written BOUNDSHEETs get no offset, for instance when the sheets marker
        // is absent.
        if (i < sheetOffsets.size())
            PutU32(out, sheetOffsets[i], std::uint32_t(out.size()));
        if (sheet.kind == Sheet::Kind::Worksheet)
            writeWorksheet(out, sheet, int(i) == book.activeSheet);
        else
            for (const Record& r : sheet.records)
                AppendRecord(out, r);
    }
    return out;
}

} // namespace quorvel::workbook
