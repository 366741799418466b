/*
 * Writes a parsed workbook model to an .xlsx through libxlsxwriter and lists what did not carry
 * over. WriteWorkbookXlsx builds an XlsxLosses list and opens a libxlsxwriter workbook. XlsxExport
 * then adds every worksheet before filling each one's columns, rows, merges, cells, view and page
 * setup, and ends with defined names and sheet visibility. FormatTable makes formats lazily per
 * model format index. Cells whose boolean or error type libxlsxwriter cannot write are collected
 * and patched into the closed file by GiveXlsxCellsTheirTypes. WorkbookXlsxBytes writes into a
 * private scratch folder and checks the result with ZipArchiveProblem before returning its bytes.
 */
#include "XlsxWriter.h"

#include "XlsxCellTypes.h"
#include "XlsxLosses.h"

#include "platform/CNumbers.h"
#include "platform/ColumnLetters.h"
#include "platform/ErrorReport.h"
#include "platform/Files.h"
#include "platform/LittleEndian.h"
#include "platform/PrivateFolder.h"
#include "xlsx/WholeZip.h"
#include "biff/PageSettings.h"
#include "biff/WorkbookNaming.h"
#include "cells/formula/FormulaDecompiler.h"
#include "biff/SheetUnits.h"

#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace quorvel::workbook {

namespace {

// The .xlsx default font's widest digit in pixels (Calibri 11): what its column widths count.
constexpr int kXlsxDigitWidth = 7;
// libxlsxwriter's own defaults: 64-pixel columns, 15-point (300-twip) rows.
constexpr int kXlsxDefaultColumnPixels = 64;
// Row heights in the model are in twips, 20 to a point; a sheet whose default is 300 needs no
// default row set.
constexpr int kXlsxDefaultRowHeight = 300;
// Built-in name code of a print area; such names are written per sheet through
// worksheet_print_area, not as defined names.
constexpr std::uint16_t kPrintAreaCode = 0x06;
// The format index taken as a plain cell: columns with it get no format, and a merge with no first
// cell uses it.
constexpr std::uint16_t kDefaultCellFormat = 15;

std::string Utf8(const QString& text)
{
    // Qt's toStdString gives UTF-8, the encoding libxlsxwriter expects.
    return text.toStdString();
}

lxw_color_t Rgb(const QColor& colour)
{
    // Drops the alpha byte, keeping 0xRRGGBB.
    return lxw_color_t(colour.rgb() & 0xFFFFFF);
}

void Check(lxw_error error, const QString& what)
{
    // Any libxlsxwriter error becomes a UserFacingError that carries the library's own message.
    if (error != LXW_NO_ERROR)
        throw UserFacingError(QStringLiteral("Cannot write %1: %2").arg(what, QString::fromUtf8(lxw_strerror(error))));
}

QString ErrorText(std::uint8_t code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    // Codes outside this list are written as #N/A.
    default: return QStringLiteral("#N/A");
    }
}

// The cell formats of the model as libxlsxwriter formats, made once each.
class FormatTable {
public:
    FormatTable(const Workbook& book, lxw_workbook* out) : mBook(book), mOut(out) {}

    // Formats are made on first use and cached by model index, so each index in use gets one
    // libxlsxwriter format, and later calls return the same pointer.
    lxw_format* at(std::uint16_t index)
    {
        auto it = mFormats.find(index);
        if (it == mFormats.end())
            it = mFormats.emplace(index, make(mBook.cellFormat(index))).first;
        return it->second;
    }

private:
    lxw_format* make(const CellFormat& xf)
    {
        lxw_format* f = workbook_add_format(mOut);
        const Font& font = mBook.font(xf.fontIndex());
        format_set_font_name(f, Utf8(font.name).c_str());
        // Font height is in twips, so 220 becomes an 11-point size.
        format_set_font_size(f, font.height / 20.0);
        if (font.bold())
            format_set_bold(f);
        if (font.italic)
            format_set_italic(f);
        if (font.strikeout)
            format_set_font_strikeout(f);
        // Escapement 1 and 2 are passed on unchanged as the script value; 0 and any other value
        // leave normal text.
        if (font.escapement == 1 || font.escapement == 2)
            format_set_font_script(f, font.escapement);
        switch (font.underline) {
        case 1: format_set_underline(f, LXW_UNDERLINE_SINGLE); break;
        case 2: format_set_underline(f, LXW_UNDERLINE_DOUBLE); break;
        case 0x21: format_set_underline(f, LXW_UNDERLINE_SINGLE_ACCOUNTING); break;
        case 0x22: format_set_underline(f, LXW_UNDERLINE_DOUBLE_ACCOUNTING); break;
        default: break;
        }
        // Font colour indexes 0x7FFF and 0x40 set no colour, leaving the format's default.
        if (font.colour != 0x7FFF && font.colour != 0x40)
            format_set_font_color(f, Rgb(mBook.colour(font.colour)));
        if (font.family)
            format_set_font_family(f, font.family);

        const QString code = mBook.numberFormatCode(xf.numberFormat());
        // General, in any letter case, sets no number format and keeps the default.
        if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) != 0)
            format_set_num_format(f, Utf8(code).c_str());

        // A nonzero horizontal alignment is passed on unchanged as the library's alignment number.
        if (xf.horizontal() != 0)
            format_set_align(f, std::uint8_t(xf.horizontal()));
        // Vertical 2 (bottom) and any other unlisted value set nothing.
        switch (xf.vertical()) {
        case 0: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
        case 1: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
        case 3: format_set_align(f, LXW_ALIGN_VERTICAL_JUSTIFY); break;
        case 4: format_set_align(f, LXW_ALIGN_VERTICAL_DISTRIBUTED); break;
        default: break; // bottom, the default
        }
        if (xf.wrap())
            format_set_text_wrap(f);
        if (xf.shrinkToFit())
            format_set_shrink(f);
        if (xf.indent())
            format_set_indent(f, std::uint8_t(xf.indent()));
        const int turn = xf.rotation();
        // Rotation 255 means stacked letters. Values 1 to 90 turn upwards as given, and 91 to 180
        // turn downwards, so 135 becomes -45. Zero and all other values set nothing.
        if (turn == 255)
            format_set_rotation(f, 270); // stacked letters
        else if (turn > 0 && turn <= 90)
            format_set_rotation(f, std::int16_t(turn));
        else if (turn > 90 && turn <= 180)
            format_set_rotation(f, std::int16_t(90 - turn));

        if (xf.fillPattern() != 0) {
            // Patterns above 18 are clamped to 18; the solid pattern 1 uses only the foreground
            // colour, so only other patterns set a background.
            format_set_pattern(f, std::uint8_t(std::min(xf.fillPattern(), 18)));
            format_set_fg_color(f, Rgb(mBook.colour(std::uint16_t(xf.patternColour()))));
            if (xf.fillPattern() != 1)
                format_set_bg_color(f, Rgb(mBook.colour(std::uint16_t(xf.patternBackgroundColour()))));
        }
        border(f, xf.leftBorder(), xf.leftBorderColour(), format_set_left, format_set_left_color);
        border(f, xf.rightBorder(), xf.rightBorderColour(), format_set_right, format_set_right_color);
        border(f, xf.topBorder(), xf.topBorderColour(), format_set_top, format_set_top_color);
        border(f, xf.bottomBorder(), xf.bottomBorderColour(), format_set_bottom, format_set_bottom_color);
        return f;
    }

    void border(lxw_format* f, int style, int colour, void (*setStyle)(lxw_format*, uint8_t),
                void (*setColour)(lxw_format*, lxw_color_t))
    {
        // Style 0 means no border and sets nothing; styles above 13 are clamped to 13, and colour
        // indexes 0x40 and 0x7F set no colour.
        if (style == 0)
            return;
        setStyle(f, std::uint8_t(std::min(style, 13)));
        if (colour != 0x40 && colour != 0x7F)
            setColour(f, Rgb(mBook.colour(std::uint16_t(colour))));
    }

    const Workbook& mBook;
    lxw_workbook* mOut;
    std::unordered_map<std::uint16_t, lxw_format*> mFormats;
};

class XlsxExport {
public:
    // Holds references to the model, the open libxlsxwriter workbook and the losses list, all of
    // which must outlive it.
    XlsxExport(const Workbook& book, lxw_workbook* out, XlsxLosses& losses)
        : mBook(book), mOut(out), mFormats(book, out), mLosses(losses), mNaming(book)
    {
    }

    // The cells whose type the file must be given once libxlsxwriter has written it.
    const std::vector<XlsxTypedCell>& typedCells() const { return mTyped; }

    void write()
    {
        // All worksheets are added, in model order, before any is filled. mSheets and
        // mWorksheetNumbers get one entry per model sheet, with null and 0 for chart or macro
        // sheets, so both can be indexed by model sheet index.
        for (std::size_t i = 0; i < mBook.sheets.size(); ++i) {
            const Sheet& sheet = *mBook.sheets[i];
            if (sheet.kind != Sheet::Kind::Worksheet) {
                mSheets.push_back(nullptr);
                mWorksheetNumbers.push_back(0);
                continue;
            }
            lxw_worksheet* ws = workbook_add_worksheet(mOut, Utf8(sheet.name).c_str());
            if (!ws)
                throw UserFacingError(QStringLiteral("Cannot write sheet \"%1\" to .xlsx.").arg(sheet.name));
            mSheets.push_back(ws);
            // Worksheet numbers count only worksheets, from 1, in the order they were added;
            // GiveXlsxCellsTheirTypes finds xl/worksheets/sheetN.xml by this number.
            mWorksheetNumbers.push_back(++mWorksheetCount);
        }
        for (std::size_t i = 0; i < mBook.sheets.size(); ++i)
            if (mSheets[i])
                writeSheet(int(i), *mBook.sheets[i], mSheets[i]);
        // Names come after all sheets; print areas were already written with their sheets.
        writeNames();
        showSheets();
    }

private:
    void writeSheet(int index, const Sheet& sheet, lxw_worksheet* ws)
    {
        writeColumns(sheet, ws);
        writeRows(sheet, ws);
        // Single-cell merges are skipped. The merge writes empty text to its first cell with that
        // cell's format, and the cell loop below then writes the real value over it.
        for (const SheetRange& m : sheet.merged)
            if (!m.isSingleCell()) {
                const Cell* first = sheet.cell(m.firstRow, m.firstColumn);
                worksheet_merge_range(ws, lxw_row_t(m.firstRow), lxw_col_t(m.firstColumn), lxw_row_t(m.lastRow),
                                      lxw_col_t(m.lastColumn), "", mFormats.at(first ? first->format : kDefaultCellFormat));
            }
        // Set before the cells, so every typed cell recorded below carries this sheet's worksheet
        // number.
        mWorksheet = mWorksheetNumbers[std::size_t(index)];
        for (const auto& [key, cell] : sheet.cells)
            writeCell(sheet, ws, Sheet::rowOf(key), Sheet::columnOf(key), cell);
        writeView(sheet, ws);
        writePageSetup(index, sheet, ws);
    }

    void writeColumns(const Sheet& sheet, lxw_worksheet* ws)
    {
        // Only columns 0 to 255 are written; covered marks the columns given a width, so the
        // default width below goes only to the rest.
        std::vector<bool> covered(256, false);
        for (const ColumnInfo& info : sheet.columns) {
            const int first = std::min<int>(info.first, 255);
            const int last = std::min<int>(info.last, 255);
            if (last < first)
                continue;
            lxw_row_col_options options{};
            options.hidden = info.hidden() ? 1 : 0;
            options.level = std::uint8_t(info.outlineLevel());
            // Widths are converted to pixels using the .xlsx default digit width of 7 pixels.
            worksheet_set_column_pixels_opt(ws, lxw_col_t(first), lxw_col_t(last),
                                            std::uint32_t(ColumnWidthPixels(info.width, kXlsxDigitWidth)),
                                            info.format == kDefaultCellFormat ? nullptr : mFormats.at(info.format),
                                            &options);
            std::fill(covered.begin() + first, covered.begin() + last + 1, true);
        }
        const int defaultPixels = DefaultColumnPixels(sheet, kXlsxDigitWidth);
        // When the sheet's default matches libxlsxwriter's 64-pixel default, unlisted columns need
        // nothing.
        if (defaultPixels == kXlsxDefaultColumnPixels)
            return;
        // The sheet's own default width: given to every column up to the last one in use.
        const int lastColumn = sheet.usedRange() ? sheet.usedRange()->lastColumn : 0;
        // With a used range ending at column 3 and column info for 1 and 2, columns 0 and 3 get
        // the default width; a sheet with no used range still sets column 0.
        for (int c = 0; c <= lastColumn; ++c)
            if (!covered[std::size_t(c)])
                worksheet_set_column_pixels(ws, lxw_col_t(c), lxw_col_t(c), std::uint32_t(defaultPixels), nullptr);
    }

    void writeRows(const Sheet& sheet, lxw_worksheet* ws)
    {
        // The model's default height is in twips, so 400 becomes 20 points; a height of 0 or below
        // is ignored.
        if (sheet.defaultRowHeight != kXlsxDefaultRowHeight && sheet.defaultRowHeight > 0)
            worksheet_set_default_row(ws, sheet.defaultRowHeight / 20.0, LXW_FALSE);
        for (const auto& [row, info] : sheet.rows) {
            // Rows with nothing more than a plain height are left to the default.
            if (!info.customHeight() && !info.hidden() && !info.formatted())
                continue;
            lxw_row_col_options options{};
            options.hidden = info.hidden() ? 1 : 0;
            options.level = std::uint8_t(info.outlineLevel());
            // The top bit of the stored height is masked off before twips are converted to points.
            worksheet_set_row_opt(ws, lxw_row_t(row), (info.height & 0x7FFF) / 20.0,
                                  info.formatted() ? mFormats.at(info.format) : nullptr, &options);
        }
    }

    void writeCell(const Sheet& sheet, lxw_worksheet* ws, int row, int column, const Cell& cell)
    {
        const auto r = lxw_row_t(row);
        const auto c = lxw_col_t(column);
        lxw_format* format = mFormats.at(cell.format);
        switch (cell.type) {
        case Cell::Type::Blank:
            worksheet_write_blank(ws, r, c, format);
            return;
        case Cell::Type::Number:
            worksheet_write_number(ws, r, c, cell.number, format);
            return;
        case Cell::Type::Text:
            // The text is taken from the value sheet.value computes for this cell.
            worksheet_write_string(ws, r, c, Utf8(sheet.value(mBook, row, column).text).c_str(), format);
            return;
        case Cell::Type::Boolean:
            // Any nonzero boolOrError is written as TRUE.
            worksheet_write_boolean(ws, r, c, cell.boolOrError != 0, format);
            return;
        case Cell::Type::Error:
            writeError(ws, r, c, cell.boolOrError, format);
            return;
        case Cell::Type::Formula:
            writeFormula(sheet, ws, row, column, cell, format);
            return;
        }
    }

    void writeFormula(const Sheet& sheet, lxw_worksheet* ws, int row, int column, const Cell& cell,
                      lxw_format* format)
    {
        const auto r = lxw_row_t(row);
        const auto c = lxw_col_t(column);
        // A formula index past the end leaves no formula, so the cell falls back to its value
        // below.
        const Formula* formula = cell.index < sheet.formulas.size() ? &sheet.formulas[cell.index] : nullptr;
        QString text;
        if (formula) {
            // Tokens past tokenSize are passed separately as the formula's extra data; a tokenSize
            // larger than the vector is cut to the vector's size.
            const std::size_t size = std::min<std::size_t>(formula->tokenSize, formula->tokens.size());
            text = DecompileFormula(std::span(formula->tokens.data(), size), row, column, FormulaNotation::A1, &mNaming,
                                    std::span(formula->tokens).subspan(size));
        }
        const CellValue value = sheet.value(mBook, row, column);
        // Empty text, or a '?' in it, means the formula could not be rendered; the cell gets its
        // value, and each such cell adds its own loss line naming it.
        if (text.isEmpty() || text.contains(QLatin1Char('?'))) {
            // A formula the engine cannot show in A1 form keeps its value, with a word about it.
            mLosses.add(QStringLiteral("formulas the writer cannot read (their values are kept), such as %1!%2%3")
                            .arg(sheet.name, ColumnLetters(column))
                            .arg(row + 1));
            writeValue(ws, r, c, value, format);
            return;
        }
        // libxlsxwriter takes formulas with their leading =.
        const std::string a1 = Utf8(QLatin1Char('=') + text);
        switch (value.kind) {
        case CellValue::Kind::Number:
            worksheet_write_formula_num(ws, r, c, a1.c_str(), format, value.number);
            return;
        case CellValue::Kind::Text:
            worksheet_write_formula_str(ws, r, c, a1.c_str(), format, Utf8(value.text).c_str());
            return;
        case CellValue::Kind::Boolean:
            // Boolean results go in as TRUE or FALSE text and are recorded, to be retyped as b
            // after the file is closed.
            worksheet_write_formula_str(ws, r, c, a1.c_str(), format, value.boolean ? "TRUE" : "FALSE");
            mTyped.push_back({mWorksheet, row, column, XlsxTypedCell::Kind::BooleanResult});
            return;
        case CellValue::Kind::Error:
            // Error results go in as their text, such as #DIV/0!, and are recorded to be retyped
            // as e.
            worksheet_write_formula_str(ws, r, c, a1.c_str(), format, Utf8(ErrorText(value.error)).c_str());
            mTyped.push_back({mWorksheet, row, column, XlsxTypedCell::Kind::ErrorResult});
            return;
        case CellValue::Kind::Empty:
            // An empty result is written as empty text and is not retyped.
            worksheet_write_formula_str(ws, r, c, a1.c_str(), format, "");
            return;
        }
    }

    // Writes the value of a formula that cannot be kept, using the same cases as the plain cell
    // types.
    void writeValue(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const CellValue& value, lxw_format* format)
    {
        switch (value.kind) {
        case CellValue::Kind::Number: worksheet_write_number(ws, r, c, value.number, format); return;
        case CellValue::Kind::Text: worksheet_write_string(ws, r, c, Utf8(value.text).c_str(), format); return;
        case CellValue::Kind::Boolean: worksheet_write_boolean(ws, r, c, value.boolean, format); return;
        case CellValue::Kind::Error: writeError(ws, r, c, value.error, format); return;
        case CellValue::Kind::Empty: worksheet_write_blank(ws, r, c, format); return;
        }
    }

    // libxlsxwriter has no error cells: the error goes in as a formula whose result it is, and
    // becomes a value of its own once the file is written.
    void writeError(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, std::uint8_t code, lxw_format* format)
    {
        const std::string error = Utf8(ErrorText(code));
        // Code 0x07, for instance, becomes the formula #DIV/0! with #DIV/0! as its result;
        // GiveXlsxCellsTheirTypes later drops the formula and types the cell e.
        worksheet_write_formula_str(ws, r, c, error.c_str(), format, error.c_str());
        mTyped.push_back({mWorksheet, int(r), int(c), XlsxTypedCell::Kind::ErrorValue});
    }

    void writeView(const Sheet& sheet, lxw_worksheet* ws)
    {
        // The model's selection wins, and the stored SELECTION record is the fallback; with
        // neither, no selection is set.
        const std::optional<SheetRange> selection = sheet.selection ? sheet.selection : storedSelection(sheet);
        if (selection)
            worksheet_set_selection(ws, lxw_row_t(selection->firstRow), lxw_col_t(selection->firstColumn),
                                    lxw_row_t(selection->lastRow), lxw_col_t(selection->lastColumn));
        const bool screen = sheet.showGridLines();
        const bool print = sheet.page.printGridLines;
        // Screen and print gridlines are set separately from the sheet's two flags.
        worksheet_gridlines(ws, std::uint8_t((screen ? LXW_SHOW_SCREEN_GRIDLINES : 0)
                                             | (print ? LXW_SHOW_PRINT_GRIDLINES : 0)));
        // The SCL record holds a zoom fraction, so 3 over 2 gives 150 percent; the result is
        // clamped to 10–400, and a zero denominator sets no zoom.
        if (const Record* scl = sheet.findRecord(rec::Scl); scl && scl->body.size() >= 4 && ReadU16(scl->body, 2) != 0)
            worksheet_set_zoom(ws, std::uint16_t(std::clamp(100 * ReadU16(scl->body, 0) / ReadU16(scl->body, 2), 10, 400)));
    }

    // The SELECTION record of the file: its first range, the active cell first.
    static std::optional<SheetRange> storedSelection(const Sheet& sheet)
    {
        const Record* r = sheet.findRecord(rec::Selection);
        // A record shorter than 15 bytes cannot hold its first range, so no selection is taken
        // from it.
        if (!r || r->body.size() < 15)
            return std::nullopt;
        const auto& b = r->body;
        return SheetRange{ReadU16(b, 9), ReadU16(b, 11), b[13], b[14]};
    }

    void writePageSetup(int index, const Sheet& sheet, lxw_worksheet* ws)
    {
        const PageSetup& page = sheet.page;
        const PrintSetup& setup = page.setup;
        // Landscape is used only when the orientation is marked as set.
        if (setup.orientationSet() && setup.landscape())
            worksheet_set_landscape(ws);
        if (setup.paper != 0)
            worksheet_set_paper(ws, std::uint8_t(std::min<int>(setup.paper, 255)));
        worksheet_set_margins(ws, page.leftMargin, page.rightMargin, page.topMargin, page.bottomMargin);
        writeHeaderFooter(ws, page.header, setup.headerMargin, worksheet_set_header_opt);
        writeHeaderFooter(ws, page.footer, setup.footerMargin, worksheet_set_footer_opt);
        // Fit-to-page takes the place of the scale; otherwise, a scale other than 100 is clamped
        // to 10–400.
        if (page.fitToPage)
            worksheet_fit_to_pages(ws, setup.fitWidth, setup.fitHeight);
        else if (setup.scale != 100)
            worksheet_set_print_scale(ws, std::clamp<std::uint16_t>(setup.scale, 10, 400));
        if (page.centreHorizontally)
            worksheet_center_horizontally(ws);
        if (page.centreVertically)
            worksheet_center_vertically(ws);
        if (page.printHeadings)
            worksheet_print_row_col_headers(ws);
        // Printing cell comments has no counterpart here, so it is reported as lost.
        if (setup.printNotes())
            mLosses.add(QStringLiteral("printing of cell comments on sheet \"%1\"").arg(sheet.name));
        // A print area found for this sheet index is written with the sheet, which is why
        // writeNames skips print-area names.
        if (const auto area = PrintArea(mBook, index))
            worksheet_print_area(ws, lxw_row_t(area->firstRow), lxw_col_t(area->firstColumn),
                                 lxw_row_t(area->lastRow), lxw_col_t(area->lastColumn));
    }

    using HeaderSetter = lxw_error (*)(lxw_worksheet*, const char*, lxw_header_footer_options*);
    // Footer text such as Page &P becomes &CPage &P; empty text, and text already starting with
    // &L, &C or &R, are left as they are.
    static void writeHeaderFooter(lxw_worksheet* ws, QString text, double margin, HeaderSetter set)
    {
        // Without a section code the text is centred, as Excel reads it; readers want the code.
        if (!text.isEmpty() && !text.startsWith(QLatin1String("&L")) && !text.startsWith(QLatin1String("&C"))
            && !text.startsWith(QLatin1String("&R")))
            text.prepend(QLatin1String("&C"));
        // A margin of 0 reads as "unset" to the writer; the smallest margin it keeps stands in.
        lxw_header_footer_options options{};
        options.margin = std::max(margin, 0.0001);
        set(ws, Utf8(text).c_str(), &options);
    }

    void writeNames()
    {
        // Each name either becomes a defined name or is reported lost; built-in names never get
        // formula text, so every built-in name other than a print area is reported.
        for (const DefinedName& name : mBook.names) {
            if (name.builtIn && name.builtInCode == kPrintAreaCode)
                continue; // written with its sheet
            const QString text = DefinedNameText(name);
            const QString shown = name.builtIn ? QStringLiteral("built-in name %1").arg(text) : text;
            const auto tokens = DefinedNameTokens(name);
            const QString formula = tokens && !name.builtIn
                ? DecompileFormula(*tokens, 0, 0, FormulaNotation::A1, &mNaming)
                : QString();
            // name.sheet counts from 1. A value of 0, or one past the last sheet, leaves a
            // workbook-wide name; otherwise the name is written as SheetName!Name, the form
            // libxlsxwriter takes for a sheet-scoped name.
            const QString scoped = name.sheet > 0 && std::size_t(name.sheet) <= mBook.sheets.size()
                ? SheetReferenceText(mBook.sheets[name.sheet - 1]->name, mBook.sheets[name.sheet - 1]->name)
                    + QLatin1Char('!') + text
                : text;
            // An empty or unrenderable formula, or one libxlsxwriter rejects, leaves the name out
            // of the file.
            if (formula.isEmpty() || formula.contains(QLatin1Char('?'))
                || workbook_define_name(mOut, Utf8(scoped).c_str(), Utf8(QLatin1Char('=') + formula).c_str())
                       != LXW_NO_ERROR)
                mLosses.add(QStringLiteral("the defined name %1").arg(shown));
        }
    }

    void showSheets()
    {
        // The model's active sheet is clamped into the sheet range; if it is a chart or macro
        // sheet, no worksheet is activated.
        const int active = std::clamp(mBook.activeSheet, 0, int(mBook.sheets.size()) - 1);
        for (std::size_t i = 0; i < mSheets.size(); ++i) {
            if (!mSheets[i])
                continue;
            // The active sheet is never hidden, even if the model marks it so; every other sheet
            // with a nonzero visibility is hidden, very hidden ones included.
            if (int(i) == active)
                worksheet_activate(mSheets[i]);
            else if (mBook.sheets[i]->visibility != 0)
                worksheet_hide(mSheets[i]);
        }
    }

    const Workbook& mBook;
    lxw_workbook* mOut;
    FormatTable mFormats;
    XlsxLosses& mLosses;
    WorkbookNaming mNaming;
    std::vector<lxw_worksheet*> mSheets;
    std::vector<int> mWorksheetNumbers; // per sheet of the model: its worksheet file, 0 for none
    int mWorksheetCount = 0;
    int mWorksheet = 0; // the one being written
    std::vector<XlsxTypedCell> mTyped;
};

} // namespace

// Writes the workbook to path and returns the lines naming what was not carried over. A failure
// while filling, closing or retyping removes the file before the error propagates.
QStringList WriteWorkbookXlsx(const Workbook& book, const QString& path, bool hasMacros, const QString& scratchFolder)
{
    // libxlsxwriter writes numbers (values, widths, margins) with snprintf, which follows LC_NUMERIC.
    const CNumbersInThisThread cNumbers;
    // Losses found in the model come first, and XlsxExport adds what it meets while writing.
    XlsxLosses losses(book, hasMacros);
    const QByteArray file = QFile::encodeName(path);
    QByteArray scratch = QFile::encodeName(scratchFolder);
    lxw_workbook_options options{};
    // An empty scratch folder leaves tmpdir null, so libxlsxwriter uses its own default for
    // intermediate files.
    options.tmpdir = scratch.isEmpty() ? nullptr : scratch.data();
    lxw_workbook* out = workbook_new_opt(file.constData(), &options);
    if (!out)
        throw UserFacingError(QStringLiteral("Cannot write %1.").arg(path));
    std::vector<XlsxTypedCell> typed;
    try {
        XlsxExport writer(book, out, losses);
        writer.write();
        typed = writer.typedCells();
    } catch (...) {
        // The workbook is closed even on failure to release it, and only then is the partial file
        // removed.
        workbook_close(out);
        QFile::remove(path);
        throw;
    }
    const lxw_error closed = workbook_close(out);
    if (closed != LXW_NO_ERROR) {
        QFile::remove(path);
        // Check throws here, since closed is already known to be an error.
        Check(closed, path);
    }
    try {
        // Types are patched only after closing, because the patch edits the finished zip file.
        GiveXlsxCellsTheirTypes(path, std::move(typed));
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    return losses.lines();
}

QByteArray WorkbookXlsxBytes(const Workbook& book, bool hasMacros, QStringList& losses)
{
    // A private scratch folder holds both the written file and libxlsxwriter's intermediate files.
    const PrivateFolder scratch(QStringLiteral("xlsx"));
    if (!scratch.isValid())
        throw UserFacingError(scratch.problem() + QLatin1Char('.'));
    const QString path = scratch.filePath(QStringLiteral("workbook.xlsx"));
    // losses is filled only when writing succeeds; a throw leaves it unchanged.
    losses = WriteWorkbookXlsx(book, path, hasMacros, scratch.path());
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // A file that could not be opened, or a short read, throws.
    if (bytes.size() != file.size() || file.error() != QFileDevice::NoError)
        throw UserFacingError(QStringLiteral("Cannot read back the written workbook: %1.").arg(file.errorString()));
    // An archive that is not whole is taken as intermediate files lost to a full disk, so the
    // message names the temporary folder.
    if (const QString problem = ZipArchiveProblem(bytes); !problem.isEmpty())
        throw UserFacingError(QStringLiteral("The written workbook is not whole: %1. Is the temporary folder \"%2\" full?")
                                  .arg(problem, TemporaryFolder()));
    return bytes;
}

} // namespace quorvel::workbook
