/*
 * Turns a BIFF workbook stream into the Workbook model. ReadWorkbookStream splits the stream into
 * records and reads the global part up to its first EOF into fonts, formats, cell formats, the
 * sheet list, external references, names and strings; every other global record is kept in order.
 * Where a decoded group stood, an empty marker record is left so a writer can put the group back
 * there. Each sheet substream is then found by BOF/EOF nesting and handed to SheetParser, which
 * decodes cells and settings and places its own markers. Malformed or unsupported input throws.
 */
#include "BiffReader.h"

#include "Bytes.h"
#include "PieceReader.h"
#include "SharedFormulas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace quorvel::workbook {

namespace {

// If bit 1 is set, the value is the signed upper 30 bits, taken by an arithmetic shift. If it is
// clear, the upper 30 bits are the top of a double whose low 34 bits are zero. Bit 0 then divides
// by 100: 0x0000000B has bit 1 set, 11>>2 = 2, and bit 0 set, giving 0.02.
double decodeRk(std::uint32_t rk)
{
    double value;
    if (rk & 0x02) {
        value = double(std::int32_t(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, 8);
    }
    return (rk & 0x01) ? value / 100.0 : value;
}

// Rows run 0 to 65535 and columns 0 to 255; anything else throws, so each key put into the cell
// map is built from in-range values.
void checkPosition(int row, int column)
{
    if (row < 0 || row > 65535 || column < 0 || column > 255)
        throw MalformedData("a cell lies outside the sheet");
}

// Decodes one sheet substream into its Sheet. Cell records go to sheet.cells, with formulas in
// sheet.formulas; settings go to their fields, and other records stay in sheet.records. Where a
// decoded group first appeared, an empty marker record is pushed so the group can be written back
// at that spot. One parser serves one sheet, since its flags and mPlaced track what was already
// placed.
class SheetParser {
public:
    SheetParser(Workbook& book, Sheet& sheet) : mBook(book), mSheet(sheet) {}

    // Records from the sheet's BOF to its EOF, both included.
    void parse(std::span<const Record> records)
    {
        // depth counts nested BOFs. The first record, the sheet's own BOF, meets an empty record
        // list and goes through take(); any later BOF starts an embedded chart, which is kept up
        // to its matching EOF.
        int depth = 0;
        for (const Record& r : records) {
            if (depth > 0 || (r.id == rec::Bof && !mSheet.records.empty())) {
                // Embedded chart substreams stay as they are.
                if (r.id == rec::Bof)
                    ++depth;
                else if (r.id == rec::Eof)
                    --depth;
                mSheet.records.push_back(r);
                // Resetting mLastFormula keeps a STRING or SHRFMLA inside a chart from attaching
                // to the formula read before it.
                mLastFormula = -1;
                continue;
            }
            take(r);
        }
        // Markers go in only after all records are in, since they are placed relative to WINDOW2
        // and EOF. Formulas are unshared last, once every formula has its attached records.
        placeMarkers();
        UnshareFormulas(mSheet);
    }

private:
    void take(const Record& r)
    {
        // Only STRING, SHRFMLA, ARRAY and TABLE belong to the formula just read. Any other record
        // breaks that link, so one of these arriving later is dropped.
        const bool attached = r.id == rec::String || r.id == rec::ShrFmla || r.id == rec::Array || r.id == rec::Table;
        if (!attached)
            mLastFormula = -1;
        ByteReader in(r.body);
        switch (r.id) {
        case rec::Index:
        case rec::DbCell:
            return; // rebuilt on writing
        case rec::Dimensions:
            // DIMENSIONS itself is not kept; it only fixes where the cell-table marker goes if it
            // comes first.
            cellTable();
            return;
        case rec::Row: {
            cellTable();
            // The skipped bytes are not kept. Of the last field, only the low 12 bits are kept as
            // the format index.
            const int row = in.u16();
            in.skip(4);
            RowInfo info;
            info.height = in.u16();
            in.skip(4);
            info.flags = in.u16();
            info.format = in.u16() & 0x0FFF;
            checkPosition(row, 0);
            mSheet.rows[row] = info;
            return;
        }
        case rec::ColInfo: {
            if (r.body.size() < 10)
                return; // too short to say which columns it sets
            // Placed before the record is read, so the columns marker stands where the first
            // COLINFO was, even if later ones are scattered.
            placeOnce(Sheet::ColumnsMarker);
            ColumnInfo info;
            for (std::uint16_t* field : {&info.first, &info.last, &info.width, &info.format, &info.flags})
                *field = in.u16();
            // The last field is optional here: a 10-byte record reads reserved as 0.
            info.reserved = in.remaining() >= 2 ? in.u16() : 0;
            mSheet.columns.push_back(info);
            return;
        }
        case rec::MergedCells: {
            // Several MERGEDCELLS records share one marker, and all of them feed sheet.merged.
            if (!mMergedPlaced) {
                mSheet.records.push_back(Record{Sheet::MergedMarker, {}, {}});
                mMergedPlaced = true;
            }
            const std::vector<std::uint8_t> all = r.joined();
            ByteReader m(all);
            const int count = m.u16();
            // count is followed only as far as the joined body holds 8-byte ranges. Ranges that
            // are turned round or reach past column 255 are skipped: a range with first row 5 and
            // last row 3 is dropped.
            for (int i = 0; i < count && m.remaining() >= 8; ++i) {
                SheetRange range;
                range.firstRow = m.u16();
                range.lastRow = m.u16();
                range.firstColumn = m.u16();
                range.lastColumn = m.u16();
                if (range.lastRow >= range.firstRow && range.lastColumn >= range.firstColumn && range.lastColumn < 256)
                    mSheet.merged.push_back(range);
            }
            return;
        }
        case rec::LabelSst: {
            const auto [row, column, format] = position(in);
            const std::uint32_t index = in.u32();
            // The shared string table was read with the globals, before any sheet, so its size is
            // final here.
            if (index >= mBook.strings.size())
                throw MalformedData("a cell points past the shared string table");
            put(row, column, Cell{Cell::Type::Text, 0, format, index, 0});
            return;
        }
        case rec::Label:
        case 0x00D6: { // RSTRING: text with formatting runs
            const auto [row, column, format] = position(in);
            const std::vector<std::uint8_t> all = r.joined();
            ByteReader text(all);
            // The text is read from the joined body, six bytes in, past the position. Any
            // formatting runs are not kept, and the text goes into the shared strings like a
            // LABELSST cell.
            text.skip(6);
            const std::uint16_t count = text.u16();
            const QString value = text.unicode(count);
            put(row, column, Cell{Cell::Type::Text, 0, format, mBook.strings.add(value), 0});
            return;
        }
        case rec::Number: {
            const auto [row, column, format] = position(in);
            put(row, column, Cell{Cell::Type::Number, 0, format, 0, in.f64()});
            return;
        }
        case rec::Rk: {
            const auto [row, column, format] = position(in);
            put(row, column, Cell{Cell::Type::Number, 0, format, 0, decodeRk(in.u32())});
            return;
        }
        case rec::MulRk: {
            const int row = in.u16();
            int column = in.u16();
            // Each cell takes 6 bytes, a format and an RK value. 8 must remain because the record
            // ends with a 2-byte last-column field, which is not read as a cell: a body of 4+3*6+2
            // = 24 bytes gives three cells.
            while (in.remaining() >= 8) {
                const std::uint16_t format = in.u16();
                put(row, column, Cell{Cell::Type::Number, 0, format, 0, decodeRk(in.u32())});
                ++column;
            }
            return;
        }
        case rec::Blank: {
            const auto [row, column, format] = position(in);
            put(row, column, Cell{Cell::Type::Blank, 0, format, 0, 0});
            return;
        }
        case rec::MulBlank: {
            const int row = in.u16();
            int column = in.u16();
            // The same scheme for blanks: 2 bytes per cell plus the 2-byte trailer, so a body of
            // 4+3*2+2 = 12 bytes gives three cells.
            while (in.remaining() >= 4) {
                put(row, column, Cell{Cell::Type::Blank, 0, in.u16(), 0, 0});
                ++column;
            }
            return;
        }
        case rec::BoolErr: {
            const auto [row, column, format] = position(in);
            // The first byte is either the boolean or the error code; the second byte decides
            // which. It is stored in the cell's second field.
            const std::uint8_t value = in.u8();
            const bool error = in.u8();
            put(row, column, Cell{error ? Cell::Type::Error : Cell::Type::Boolean, value, format, 0, 0});
            return;
        }
        case rec::Formula:
            formula(r);
            return;
        case rec::String:
            // The cached text of a string result replaces the empty text that formula() set on the
            // formula just read.
            if (mLastFormula >= 0) {
                PieceReader text(r);
                const std::uint16_t count = text.u16();
                const std::uint8_t flags = text.u8();
                mSheet.formulas[std::size_t(mLastFormula)].value = CellValue::Text(text.chars(count, flags & 0x01));
            }
            return;
        case rec::ShrFmla:
        case rec::Array:
        case rec::Table:
            if (mLastFormula >= 0)
                mSheet.formulas[std::size_t(mLastFormula)].attached.push_back(r);
            return;
        default:
            // Decoded settings leave only a marker in records. Any other record is kept whole, in
            // its place.
            if (IsDecodedSheetRecord(r.id)) {
                placeOnce(r.id);
                setting(r);
                return;
            }
            mSheet.records.push_back(r);
            return;
        }
    }

    // A record decoded into the sheet's fields; one too short for its fields leaves their defaults.
    void setting(const Record& r)
    {
        ByteReader in(r.body);
        // Each case checks the body size first, so a record too short for its fields leaves their
        // defaults.
        const auto has = [&](std::size_t size) { return r.body.size() >= size; };
        PageSetup& page = mSheet.page;
        switch (r.id) {
        case rec::DefColWidth:
            if (has(2))
                mSheet.defaultWidthDigits = in.u16();
            return;
        case rec::StandardWidth:
            if (has(2))
                mSheet.standardWidth = in.u16();
            return;
        case rec::DefaultRowHeight:
            if (has(4)) {
                mSheet.defaultRowFlags = in.u16();
                mSheet.defaultRowHeight = in.u16();
            }
            return;
        case rec::WsBool:
            if (has(2)) {
                const std::uint16_t options = in.u16();
                // The fit-to-page bit gets its own flag, and all other option bits are kept
                // together so they can be written back unchanged.
                page.fitToPage = options & PageSetup::kFitToPage;
                page.otherSheetOptions = options & std::uint16_t(~PageSetup::kFitToPage);
            }
            return;
        case rec::Setup:
            // 34 bytes cover the eight 16-bit fields, the two doubles and the copy count.
            if (has(34)) {
                PrintSetup& s = page.setup;
                for (std::uint16_t* field : {&s.paper, &s.scale, &s.startPage, &s.fitWidth, &s.fitHeight, &s.flags,
                                             &s.dpiX, &s.dpiY})
                    *field = in.u16();
                s.headerMargin = in.f64();
                s.footerMargin = in.f64();
                s.copies = in.u16();
            }
            return;
        case rec::LeftMargin:
        case rec::RightMargin:
        case rec::TopMargin:
        case rec::BottomMargin:
            if (has(8))
                page.margin(r.id) = in.f64();
            return;
        case rec::HCenter: page.centreHorizontally = has(2) && in.u16(); return;
        case rec::VCenter: page.centreVertically = has(2) && in.u16(); return;
        case rec::PrintHeaders: page.printHeadings = has(2) && in.u16(); return;
        case rec::PrintGridlines: page.printGridLines = has(2) && in.u16(); return;
        case rec::Header:
        case rec::Footer: {
            // An empty record: no text. A cut one keeps what it holds.
            QString text;
            if (has(3)) {
                const std::size_t count = in.u16();
                const bool wide = in.u8() & 0x01;
                // The count is cut to what the body still holds, so a declared length past the end
                // keeps the text that is there: count 10, wide, with 8 bytes left, gives 4
                // characters.
                text = in.chars(std::min(count, in.remaining() / (wide ? 2 : 1)), wide);
            }
            (r.id == rec::Header ? page.header : page.footer) = text;
            return;
        }
        default: return;
        }
    }

    // Puts an empty record of the id among the sheet's records, where the first one stood.
    void placeOnce(std::uint16_t id)
    {
        // Only the first record of each id places a marker; later ones add only to the decoded
        // fields.
        if (!mPlaced.contains(id)) {
            mPlaced.insert(id);
            mSheet.records.push_back(Record{id, {}, {}});
        }
    }

    struct Position {
        int row;
        int column;
        std::uint16_t format;
    };
    // Reads the row, column and format that open every single-cell record, leaving in just past
    // them.
    static Position position(ByteReader& in)
    {
        Position p;
        p.row = in.u16();
        p.column = in.u16();
        p.format = in.u16();
        return p;
    }

    void formula(const Record& r)
    {
        const std::vector<std::uint8_t> all = r.joined();
        ByteReader in(all);
        const auto [row, column, format] = position(in);
        // The 8-byte cached result is a double unless its last two bytes are 0xFF. In that case
        // its first byte picks the kind and its third byte holds a boolean or error value.
        const auto result = in.bytes(8);
        Formula f;
        f.flags = in.u16();
        // tokens keep every remaining byte: the tokenSize bytes of the formula itself and any data
        // after them.
        in.skip(4);
        f.tokenSize = in.u16();
        in.need(f.tokenSize);
        const auto rest = in.bytes(in.remaining());
        f.tokens.assign(rest.begin(), rest.end());
        if (result[6] == 0xFF && result[7] == 0xFF) {
            switch (result[0]) {
            // Type 0 waits for the STRING record to fill the text; unknown types get the same
            // empty text.
            case 0: f.value = CellValue::Text(QString()); break; // the STRING record follows
            case 1: f.value = CellValue::Boolean(result[2] != 0); break;
            case 2: f.value = CellValue::Error(result[2]); break;
            default: f.value = CellValue::Text(QString()); break;
            }
        } else {
            f.value = CellValue::Number(ReadF64(result, 0));
        }
        mSheet.formulas.push_back(std::move(f));
        // The cell stores the formula's index in sheet.formulas, and mLastFormula lets a following
        // STRING, SHRFMLA, ARRAY or TABLE find it.
        const auto index = std::uint32_t(mSheet.formulas.size() - 1);
        put(row, column, Cell{Cell::Type::Formula, 0, format, index, 0});
        mLastFormula = int(index);
    }

    void put(int row, int column, const Cell& cell)
    {
        // A later record at the same position replaces the earlier cell, whatever its type.
        checkPosition(row, column);
        cellTable();
        mSheet.cells[Sheet::key(row, column)] = cell;
    }

    void cellTable()
    {
        // The marker lands where the first ROW, DIMENSIONS or cell record appears.
        if (!mCellTablePlaced) {
            mSheet.records.push_back(Record{Sheet::CellTableMarker, {}, {}});
            mCellTablePlaced = true;
        }
    }

    // A sheet without cells or merged areas still gets its places: the cell table before
    // the window settings, the merged areas after them.
    void placeMarkers()
    {
        auto& records = mSheet.records;
        auto findId = [&](std::uint16_t id) {
            return std::find_if(records.begin(), records.end(), [id](const Record& r) { return r.id == id; });
        };
        // The fallback to EOF covers a sheet with no WINDOW2.
        if (!mCellTablePlaced) {
            auto at = findId(rec::Window2);
            if (at == records.end())
                at = findId(rec::Eof);
            records.insert(at, Record{Sheet::CellTableMarker, {}, {}});
        }
        // Column settings stand together, before the cells.
        if (!mPlaced.contains(Sheet::ColumnsMarker))
            records.insert(findId(Sheet::CellTableMarker), Record{Sheet::ColumnsMarker, {}, {}});
        if (!mMergedPlaced) {
            auto at = records.end();
            // The merged marker goes after the last of WINDOW2, SCL, PANE or SELECTION. When none
            // of them is present, it goes before EOF.
            for (auto it = records.begin(); it != records.end(); ++it)
                if (it->id == rec::Window2 || it->id == rec::Scl || it->id == rec::Pane || it->id == rec::Selection)
                    at = it + 1;
            if (at == records.end())
                at = findId(rec::Eof);
            records.insert(at, Record{Sheet::MergedMarker, {}, {}});
        }
    }

    Workbook& mBook;
    Sheet& mSheet;
    // Index in sheet.formulas of the formula that a following STRING, SHRFMLA, ARRAY or TABLE
    // belongs to; -1 when there is none.
    int mLastFormula = -1;
    bool mCellTablePlaced = false;
    bool mMergedPlaced = false;
    // Ids of decoded records, and the columns marker, that already have their marker in this
    // sheet.
    std::set<std::uint16_t> mPlaced;
};

// Stops at the declared unique count or when the record runs out, so a short table just holds
// fewer strings, and a LABELSST past it throws later.
void readStrings(Workbook& book, const Record& r)
{
    PieceReader in(r);
    in.u32(); // total uses: recounted on writing
    const std::uint32_t unique = in.u32();
    for (std::uint32_t i = 0; i < unique && !in.atEnd(); ++i)
        book.strings.appendRead(in.longString());
}

// Each entry is three 16-bit fields: the SUPBOOK number, then the first and last sheet index.
void readExternSheet(Workbook& book, const Record& r)
{
    const std::vector<std::uint8_t> all = r.joined();
    ByteReader in(all);
    const int count = in.u16();
    for (int i = 0; i < count; ++i) {
        ExternSheetEntry e;
        e.supBook = in.u16();
        e.firstSheet = in.u16();
        e.lastSheet = in.u16();
        book.externSheets.push_back(e);
    }
}

// Keeps the whole record for writing and decodes only the flags, the sheet field and, for a
// built-in name, the code stored as its first character.
DefinedName readName(const Record& r)
{
    DefinedName name;
    name.record = r;
    ByteReader in(r.body);
    const std::uint16_t flags = in.u16();
    in.skip(1);
    const std::uint8_t length = in.u8();
    in.skip(4);
    name.sheet = in.u16();
    in.skip(4);
    name.builtIn = flags & 0x0020;
    if (name.builtIn && length >= 1) {
        const std::uint8_t charFlags = in.u8();
        // The first character is one byte, or two when the flag byte has bit 0 set; only the low
        // byte is kept as the code.
        name.builtInCode = (charFlags & 0x01) ? std::uint8_t(in.u16()) : in.u8();
    }
    return name;
}

// Pairs a BOUNDSHEET's stream offset with its position in book.sheets, so substreams can be
// matched to sheets in offset order.
struct SheetEntry {
    std::uint32_t offset;
    std::size_t order;
};

} // namespace

std::unique_ptr<Workbook> ReadWorkbookStream(std::span<const std::uint8_t> stream)
{
    std::vector<Record> records = SplitRecords(stream);
    // No BIFF record uses these identifiers; the model uses them for its own place markers.
    std::erase_if(records, [](const Record& r) { return r.id >= 0xFFF0; });
    if (records.empty() || records.front().id != rec::Bof) {
        // These first ids get the version error rather than the generic one.
        if (!records.empty() && (records.front().id == 0x0009 || records.front().id == 0x0209
                                  || records.front().id == 0x0409))
            throw UnsupportedVersion("it was written by Excel 4.0 or older");
        throw MalformedData("it does not start like a workbook");
    }
    {
        ByteReader bof(records.front().body);
        const std::uint16_t version = bof.u16();
        const std::uint16_t type = bof.u16();
        if (version != 0x0600)
            throw UnsupportedVersion("it was written in the Excel 5.0/95 format or older");
        if (type != 0x0005)
            throw MalformedData("its first part is not the workbook part");
    }

    auto book = std::make_unique<Workbook>();
    bool customPalette = false;
    std::vector<SheetEntry> order;
    std::size_t i = 0;
    // Adds a group's marker only for its first record, so the group is written back where that
    // record was.
    auto mark = [&](std::uint16_t marker) {
        for (const Record& r : book->records)
            if (r.id == marker)
                return;
        book->records.push_back(Record{marker, {}, {}});
    };
    bool ended = false;
    for (; i < records.size(); ++i) {
        const Record& r = records[i];
        // The first EOF ends the global part. i is left on the record after it, where the sheet
        // search starts.
        if (r.id == rec::Eof) {
            book->records.push_back(r);
            ++i;
            ended = true;
            break;
        }
        ByteReader in(r.body);
        switch (r.id) {
        case rec::Font: {
            mark(Workbook::FontsMarker);
            Font f;
            f.height = in.u16();
            const std::uint16_t flags = in.u16();
            f.italic = flags & 0x02;
            f.strikeout = flags & 0x08;
            // Italic and strikeout get their own fields; the remaining flag bits are kept as they
            // are.
            f.otherOptions = flags & std::uint16_t(~0x000A);
            f.colour = in.u16();
            f.weight = in.u16();
            f.escapement = in.u16();
            f.underline = in.u8();
            f.family = in.u8();
            f.charset = in.u8();
            in.skip(1);
            const std::uint8_t nameLength = in.u8();
            f.wideName = in.u8() & 0x01;
            f.name = in.chars(nameLength, f.wideName);
            book->fonts.push_back(f);
            break;
        }
        case rec::Format: {
            mark(Workbook::FormatsMarker);
            const std::vector<std::uint8_t> all = r.joined();
            ByteReader f(all);
            const std::uint16_t index = f.u16();
            // A later FORMAT with the same index replaces the earlier one.
            book->formats[index] = f.string16();
            break;
        }
        case rec::Xf: {
            mark(Workbook::CellFormatsMarker);
            // Only the first 20 bytes are kept, and a shorter record throws.
            if (r.body.size() < 20)
                throw MalformedData("a cell format record is too short");
            CellFormat f;
            std::copy_n(r.body.begin(), 20, f.bytes.begin());
            book->cellFormats.push_back(f);
            break;
        }
        case rec::BoundSheet: {
            mark(Workbook::SheetsMarker);
            auto sheet = std::make_unique<Sheet>();
            const std::uint32_t offset = in.u32();
            sheet->visibility = in.u8();
            sheet->sheetType = in.u8();
            sheet->name = in.string8();
            // The sheet keeps its list position; order remembers it together with the offset.
            order.push_back(SheetEntry{offset, book->sheets.size()});
            book->sheets.push_back(std::move(sheet));
            break;
        }
        case rec::SupBook:
        case rec::ExternName:
        case rec::Crn:
        case rec::Xct:
            mark(Workbook::ExternalMarker);
            // External-reference records are kept raw and in order, so each SUPBOOK stays followed
            // by its own EXTERNNAME, CRN and XCT records.
            book->supBooks.push_back(r);
            break;
        case rec::ExternSheet:
            mark(Workbook::ExternalMarker);
            readExternSheet(*book, r);
            break;
        case rec::Name:
            mark(Workbook::NamesMarker);
            book->names.push_back(readName(r));
            break;
        case rec::Sst:
            mark(Workbook::StringsMarker);
            readStrings(*book, r);
            break;
        case rec::ExtSst:
            break; // rebuilt with the strings
        case rec::Palette: {
            const int count = in.u16();
            // At most 56 colours are read, and a larger count leaves the rest unread.
            for (int c = 0; c < count && c < 56; ++c) {
                const std::uint8_t red = in.u8(), green = in.u8(), blue = in.u8();
                in.skip(1);
                book->palette[std::size_t(c)] = qRgb(red, green, blue);
            }
            customPalette = true;
            book->records.push_back(r);
            break;
        }
        case rec::DateMode:
            book->dateMode1904 = in.u16() != 0;
            book->records.push_back(r);
            break;
        case rec::Window1:
            in.skip(10);
            book->activeSheet = in.u16();
            book->records.push_back(r);
            break;
        default:
            book->records.push_back(r);
            break;
        }
    }
    (void)customPalette;
    if (!ended)
        throw MalformedData("its workbook part has no end");
    if (book->sheets.empty())
        throw MalformedData("it holds no sheets");

    // Sheets follow in the order of their offsets; the offsets themselves are not trusted.
    std::stable_sort(order.begin(), order.end(), [](const SheetEntry& a, const SheetEntry& b) { return a.offset < b.offset; });
    // Offsets only set the order. Each sheet takes the next BOF after where the previous sheet
    // ended, and stable_sort keeps list order for equal offsets.
    for (const SheetEntry& entry : order) {
        while (i < records.size() && records[i].id != rec::Bof)
            ++i; // stray records between substreams
        if (i >= records.size())
            throw MalformedData("a sheet is missing");
        const std::size_t first = i;
        // depth follows nested BOF/EOF pairs, so an embedded chart's EOF does not end the sheet;
        // the loop stops on the EOF that brings depth back to 0.
        int depth = 0;
        for (; i < records.size(); ++i) {
            if (records[i].id == rec::Bof)
                ++depth;
            else if (records[i].id == rec::Eof && --depth == 0)
                break;
        }
        if (i >= records.size())
            throw MalformedData("a sheet has no end");
        // Moving past the EOF puts it inside the span and starts the next search after it.
        ++i;
        const std::span<const Record> sheetRecords(records.data() + first, i - first);
        Sheet& sheet = *book->sheets[entry.order];
        ByteReader bof(sheetRecords.front().body);
        bof.skip(2);
        const std::uint16_t type = bof.u16();
        // Only substreams with this BOF type and a BOUNDSHEET type of 0 are decoded cell by cell.
        // Any other is kept as raw records with kind Other.
        if (type == 0x0010 && sheet.sheetType == 0) {
            SheetParser(*book, sheet).parse(sheetRecords);
        } else {
            sheet.kind = Sheet::Kind::Other;
            sheet.records.assign(sheetRecords.begin(), sheetRecords.end());
        }
    }
    if (book->cellFormats.size() < 16)
        throw MalformedData("it has fewer cell formats than a workbook needs");
    if (book->fonts.empty())
        throw MalformedData("it has no fonts");
    // An active sheet index past the end falls back to the first sheet.
    if (book->activeSheet >= int(book->sheets.size()))
        book->activeSheet = 0;

    // Groups the file lacks get their usual places: names and external references after the
    // sheet list, strings before the end.
    auto& globals = book->records;
    auto at = [&](std::uint16_t id) {
        return std::find_if(globals.begin(), globals.end(), [id](const Record& r) { return r.id == id; });
    };
    // Without an SST, the strings marker goes just before the global EOF.
    if (at(Workbook::StringsMarker) == globals.end())
        globals.insert(at(rec::Eof), Record{Workbook::StringsMarker, {}, {}});
    if (at(Workbook::NamesMarker) == globals.end()) {
        // A sheet-list marker exists here, since at least one BOUNDSHEET was read. The names go
        // after it, past any COUNTRY record or external group already there.
        auto place = at(Workbook::SheetsMarker);
        if (place != globals.end())
            ++place;
        while (place != globals.end() && (place->id == rec::Country || place->id == Workbook::ExternalMarker))
            ++place;
        globals.insert(place, Record{Workbook::NamesMarker, {}, {}});
    }
    // The names marker exists by now, so the external group lands just before the names.
    if (at(Workbook::ExternalMarker) == globals.end())
        globals.insert(at(Workbook::NamesMarker), Record{Workbook::ExternalMarker, {}, {}});
    // The cell-formats marker exists because cell formats were required above, so formats go just
    // before them.
    if (at(Workbook::FormatsMarker) == globals.end())
        globals.insert(at(Workbook::CellFormatsMarker), Record{Workbook::FormatsMarker, {}, {}});
    return book;
}

} // namespace quorvel::workbook
