#pragma once

// The in-memory workbook the engine reads from a BIFF8 (.xls/.xlt) file, edits and writes back.
// Everything the engine does not interpret is kept as records, in order, and written back unchanged.
//
// Units and indices, as the file stores them:
//   rows and columns from 0; column widths in 1/256 of the width of the digit "0" of the
//   default font; row heights and font heights in twips (1/20 point); colours as palette
//   indices (Workbook::colour turns them into RGB).

#include "cells/CellValue.h"
#include "biff/Records.h"
#include "platform/LittleEndian.h"
#include "cells/SheetRange.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace quorvel::workbook {

// One FONT record. Font index 4 does not exist in the file's numbering: Workbook::font maps it.
struct Font {
    std::uint16_t height = 200; // twips
    bool italic = false;
    bool strikeout = false;
    std::uint16_t weight = 400; // 400 normal, 700 bold
    std::uint16_t colour = 0x7FFF; // palette index; 0x7FFF automatic (window text)
    std::uint16_t escapement = 0;  // 0 none, 1 superscript, 2 subscript
    std::uint8_t underline = 0;    // 0 none, 1 single, 2 double, 0x21/0x22 accounting
    std::uint8_t family = 0;
    std::uint8_t charset = 0;
    QString name = QStringLiteral("Arial");
    // As read: the option bits besides italic and strikeout (bold bit, outline, shadow, ...) and
    // whether the name was stored in 16-bit characters, so an unchanged font is written back as it was.
    std::uint16_t otherOptions = 0;
    bool wideName = false;

    bool bold() const { return weight >= 700; }
};

// One cell format (XF record), kept as its 20 bytes; accessors decode the parts a reader needs.
struct CellFormat {
    std::array<std::uint8_t, 20> bytes{};

    std::uint16_t fontIndex() const { return u16(0); }
    std::uint16_t numberFormat() const { return u16(2); }
    bool isStyle() const { return u16(4) & 0x0004; }
    // 0 general, 1 left, 2 centre, 3 right, 4 fill, 5 justify, 6 centre across selection, 7 distributed
    int horizontal() const { return bytes[6] & 0x07; }
    bool wrap() const { return bytes[6] & 0x08; }
    // 0 top, 1 centre, 2 bottom, 3 justify, 4 distributed
    int vertical() const { return (bytes[6] >> 4) & 0x07; }
    int rotation() const { return bytes[7]; }
    int indent() const { return bytes[8] & 0x0F; }
    bool shrinkToFit() const { return bytes[8] & 0x10; }
    // Line styles 0 none, 1 thin, 2 medium, 3 dashed, 4 dotted, 5 thick, 6 double, 7 hair, ...
    int leftBorder() const { return u32(10) & 0x0F; }
    int rightBorder() const { return (u32(10) >> 4) & 0x0F; }
    int topBorder() const { return (u32(10) >> 8) & 0x0F; }
    int bottomBorder() const { return (u32(10) >> 12) & 0x0F; }
    int leftBorderColour() const { return (u32(10) >> 16) & 0x7F; }
    int rightBorderColour() const { return (u32(10) >> 23) & 0x7F; }
    int topBorderColour() const { return u32(14) & 0x7F; }
    int bottomBorderColour() const { return (u32(14) >> 7) & 0x7F; }
    // 0 no fill, 1 solid (pattern colour), others are patterns of both colours.
    int fillPattern() const { return (u32(14) >> 26) & 0x3F; }
    int patternColour() const { return u16(18) & 0x7F; }
    int patternBackgroundColour() const { return (u16(18) >> 7) & 0x7F; }

    void setWrap(bool on) { bytes[6] = std::uint8_t(on ? (bytes[6] | 0x08) : (bytes[6] & ~0x08)); }
    // The cell's text was typed after an apostrophe ("'123").
    bool quotePrefix() const { return u16(4) & 0x0008; }
    void setQuotePrefix(bool on) { bytes[4] = std::uint8_t(on ? (bytes[4] | 0x08) : (bytes[4] & ~0x08)); }
    void setNumberFormat(std::uint16_t index) { PutU16(bytes, 2, index); }
    // The "used attribute" flags of a cell format: number 0x04, font 0x08, alignment 0x10,
    // border 0x20, fill 0x40, protection 0x80.
    void markUsed(std::uint8_t flag) { bytes[9] |= flag; }

    bool operator==(const CellFormat&) const = default;

private:
    std::uint16_t u16(std::size_t at) const { return ReadU16(bytes, at); }
    std::uint32_t u32(std::size_t at) const { return ReadU32(bytes, at); }
};

// The shared string table: each distinct text once.
class SharedStrings {
public:
    std::uint32_t add(const QString& text);
    const QString& at(std::uint32_t index) const { return mStrings.at(index); }
    std::size_t size() const { return mStrings.size(); }
    const std::vector<QString>& all() const { return mStrings; }
    // Adds a string read from the file, keeping its position even when it repeats.
    void appendRead(QString text);

private:
    std::vector<QString> mStrings;
    QHash<QString, std::uint32_t> mIndex; // text -> index + 1
};

// A formula cell's formula: BIFF8 tokens (rgce followed by its extra data) and the value it
// had when last calculated.
struct Formula {
    std::vector<std::uint8_t> tokens;
    std::uint16_t tokenSize = 0; // cce: bytes of tokens that are the formula proper
    CellValue value;
    std::uint16_t flags = 0;
    // SHRFMLA, ARRAY or TABLE records that followed the FORMULA record, written back after it.
    std::vector<Record> attached;
};

// One cell. Text cells point into the workbook's shared strings; formula cells into the
// sheet's formula list.
struct Cell {
    enum class Type : std::uint8_t { Blank, Number, Text, Boolean, Error, Formula };
    Type type = Type::Blank;
    std::uint8_t boolOrError = 0;
    std::uint16_t format = 15; // cell format (XF) index
    std::uint32_t index = 0;   // shared string (Text) or formula (Formula) index
    double number = 0;
};

// A ROW record's settings.
struct RowInfo {
    std::uint16_t height = 255; // twips; bit 15 set: default height
    std::uint16_t flags = 0x0100;
    std::uint16_t format = 15; // only used when formatted()
    int outlineLevel() const { return flags & 0x07; }
    bool hidden() const { return flags & 0x20; }
    bool customHeight() const { return flags & 0x40; }
    bool formatted() const { return flags & 0x80; }
};

// A COLINFO record's settings: columns first to last (from 0).
struct ColumnInfo {
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    std::uint16_t width = 2560; // 1/256 of the default font's widest digit, padding included
    std::uint16_t format = 15;
    std::uint16_t flags = 0;    // 0x01 hidden, 0x02 width set by the user, 0x0700 outline level
    std::uint16_t reserved = 0; // as read, so an unchanged record is written back as it was
    bool hidden() const { return flags & 0x01; }
    int outlineLevel() const { return (flags >> 8) & 0x07; }
    bool covers(int column) const { return column >= first && column <= last; }
};

// The SETUP record.
struct PrintSetup {
    std::uint16_t paper = 0; // 9: A4, 0: the printer's
    std::uint16_t scale = 100;
    std::uint16_t startPage = 1;
    std::uint16_t fitWidth = 1;
    std::uint16_t fitHeight = 1;
    std::uint16_t flags = 0x0002; // 0x02 portrait, 0x04 no printer data, 0x20 print notes, 0x40 no orientation
    std::uint16_t dpiX = 600;
    std::uint16_t dpiY = 600;
    double headerMargin = 0.5; // inches
    double footerMargin = 0.5;
    std::uint16_t copies = 1;

    bool landscape() const { return !(flags & 0x02); }
    bool orientationSet() const { return !(flags & 0x40); }
    bool printNotes() const { return flags & 0x20; }
};

// How a sheet prints: SETUP, the margin records (inches; the defaults stand for a sheet without
// them), HCENTER, VCENTER, PRINTHEADERS, PRINTGRIDLINES, HEADER, FOOTER and WSBOOL's fit-to-page bit.
struct PageSetup {
    PrintSetup setup;
    double leftMargin = 0.75;
    double rightMargin = 0.75;
    double topMargin = 1.0;
    double bottomMargin = 1.0;
    bool centreHorizontally = false;
    bool centreVertically = false;
    bool printHeadings = false;
    bool printGridLines = false;
    QString header; // with the section codes (&L, &C, &R) as stored
    QString footer;
    bool fitToPage = false;
    std::uint16_t otherSheetOptions = 0x04C1; // the rest of WSBOOL

    static constexpr std::uint16_t kFitToPage = 0x0100; // WSBOOL's bit
    // The margin that LEFTMARGIN, RIGHTMARGIN, TOPMARGIN or BOTTOMMARGIN stores.
    double& margin(std::uint16_t record);
};

class Workbook;

class Workbook;

// One worksheet. Records the engine does not interpret stay in `records`, in order; the
// cell table and the merged areas are written where the markers stand among them.
class Sheet {
public:
    enum class Kind { Worksheet, Other }; // Other: chart and macro sheets, kept as they are

    QString name;
    std::uint8_t visibility = 0;
    std::uint8_t sheetType = 0;
    Kind kind = Kind::Worksheet;

    // Non-cell records in order; the markers CellTableMarker, MergedMarker and ColumnsMarker stand
    // where the cell table (from DIMENSIONS on), the MERGEDCELLS and the COLINFO records go. The
    // records decoded into the fields below (IsDecodedSheetRecord) stand here without a body, to
    // keep their places; the writer encodes them from the fields.
    static constexpr std::uint16_t CellTableMarker = 0xFFFF;
    static constexpr std::uint16_t MergedMarker = 0xFFFE;
    static constexpr std::uint16_t ColumnsMarker = 0xFFFD;
    std::vector<Record> records;

    // Cells by row, then column.
    std::map<std::uint32_t, Cell> cells;
    static std::uint32_t key(int row, int column) { return (std::uint32_t(row) << 8) | std::uint32_t(column); }
    static int rowOf(std::uint32_t key) { return int(key >> 8); }
    static int columnOf(std::uint32_t key) { return int(key & 0xFF); }

    std::vector<Formula> formulas;
    std::map<int, RowInfo> rows;
    // DEFAULTROWHEIGHT: rows without a ROW record of their own.
    std::uint16_t defaultRowHeight = 255; // twips
    std::uint16_t defaultRowFlags = 0;
    // COLINFO, in file order; the markers ColumnsMarker stands where they go.
    std::vector<ColumnInfo> columns;
    // The width of the other columns: STANDARDWIDTH when the sheet has one, else DEFCOLWIDTH,
    // which counts whole digits without padding.
    std::optional<std::uint16_t> standardWidth;
    std::uint16_t defaultWidthDigits = 8;
    PageSetup page;
    std::vector<SheetRange> merged;
    // The selection made through the application, its top-left cell active; written as the
    // sheet's SELECTION so the file opens where it was left. Unset: the file's own stays.
    std::optional<SheetRange> selection;

    const Cell* cell(int row, int column) const;
    // The cell's value as a formula and the picture see it.
    CellValue value(const Workbook& book, int row, int column) const;

    // The COLINFO settings of a column; null for a column of the default width.
    const ColumnInfo* column(int column) const;
    // The cell format of a column's new cells.
    std::uint16_t columnFormat(int column) const;
    // Row height in twips, from the ROW record or else the default row height.
    int rowHeight(int row) const;
    bool rowHidden(int row) const;
    // WINDOW2: grid lines shown on screen, and their colour (a palette index) when not the
    // automatic light grey.
    bool showGridLines() const;
    std::optional<std::uint16_t> gridColour() const;
    // The smallest rectangle holding every cell record (values and formatted blanks); nullopt
    // when the sheet has no cells.
    std::optional<SheetRange> usedRange() const;

    // The first of the sheet's own records (not an embedded chart's) with the id, or null.
    Record* findRecord(std::uint16_t id);
    const Record* findRecord(std::uint16_t id) const;
};

// The sheet records the reader decodes into Sheet's fields: page setup, default sizes, WSBOOL.
bool IsDecodedSheetRecord(std::uint16_t id);

// A built-in or user NAME record. The engine writes print areas; others are kept verbatim.
struct DefinedName {
    Record record;
    bool builtIn = false;
    std::uint8_t builtInCode = 0; // 0x06 print area
    std::uint16_t sheet = 0;      // itab: 1-based sheet, 0 workbook-wide
};

// One EXTERNSHEET entry.
struct ExternSheetEntry {
    std::uint16_t supBook = 0;
    std::uint16_t firstSheet = 0;
    std::uint16_t lastSheet = 0;
};

class Workbook {
public:
    Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Global records in order. Markers stand where the engine writes its own groups.
    enum Marker : std::uint16_t {
        FontsMarker = 0xFFF0,
        FormatsMarker,
        CellFormatsMarker,
        SheetsMarker,
        ExternalMarker,
        NamesMarker,
        StringsMarker,
    };
    std::vector<Record> records;

    std::vector<Font> fonts;
    std::map<std::uint16_t, QString> formats; // FORMAT records: index -> code
    std::vector<CellFormat> cellFormats;
    SharedStrings strings;
    std::vector<std::unique_ptr<Sheet>> sheets;
    // SUPBOOK, EXTERNNAME, CRN, XCT records in order, and the EXTERNSHEET entries.
    std::vector<Record> supBooks;
    std::vector<ExternSheetEntry> externSheets;
    std::vector<DefinedName> names;
    std::vector<QRgb> palette; // colours 8 to 63
    int activeSheet = 0;       // WINDOW1 itabCur

    // The font of a cell format's font index (index 4 skipped, as the file counts); the first
    // font when the index is out of range.
    const Font& font(std::uint16_t index) const;
    // The font of the Normal style: widths of columns are measured in its "0".
    const Font& defaultFont() const { return font(0); }
    // The number format code of an index: a FORMAT record, else the built-in code, else "General".
    QString numberFormatCode(std::uint16_t index) const;
    // A palette index as a colour (8-63 palette, 0-7 the fixed colours, 0x40/0x7FFF window
    // text, 0x41 window background).
    QColor colour(std::uint16_t index) const;
    const CellFormat& cellFormat(std::uint16_t index) const;
    bool dateMode1904 = false;

    // Cell format reuse: the index of an identical cell format, adding one only when none fits.
    std::uint16_t findOrAddCellFormat(const CellFormat& format);
    // The index of a number format code: an existing FORMAT, a built-in code, else a new FORMAT.
    std::uint16_t findOrAddNumberFormat(const QString& code);

private:
    mutable std::unordered_map<std::string, std::uint16_t> mCellFormatIndex;
};

// The built-in number format codes (0 to 49) that a file need not store; empty for none.
QString BuiltInNumberFormat(std::uint16_t index);

} // namespace quorvel::workbook
