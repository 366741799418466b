#pragma once

#include "biff/Model.h"

#include <optional>

namespace quorvel::workbook {

// The SETUP record of a sheet, decoded; defaults stand in for a sheet without one.
struct PrintSetup {
    std::uint16_t paper = 0; // 9: A4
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
    bool printNotes() const { return flags & 0x20; }
};

PrintSetup ReadPrintSetup(const Sheet& sheet);
void WritePrintSetup(Sheet& sheet, const PrintSetup& setup);

// LEFTMARGIN, RIGHTMARGIN, TOPMARGIN or BOTTOMMARGIN in inches; nullopt when the sheet has none.
std::optional<double> ReadMargin(const Sheet& sheet, std::uint16_t id);
void WriteMargin(Sheet& sheet, std::uint16_t id, double inches);

// WSBOOL's fit-to-page flag: on, the fit values of SETUP scale the printout.
bool FitToPage(const Sheet& sheet);
void SetFitToPage(Sheet& sheet, bool on);

// The built-in print area name of sheet sheetIndex (from 0): set to a range, or removed with nullopt.
void SetPrintArea(Workbook& book, int sheetIndex, std::optional<SheetRange> area);
// The sheet's print area when it is one rectangle of the sheet itself.
std::optional<SheetRange> PrintArea(const Workbook& book, int sheetIndex);

// Replaces the first record with the id, or inserts it where the sheet's settings records
// usually stand, in their usual order.
void SetSheetRecord(Sheet& sheet, std::uint16_t id, std::vector<std::uint8_t> body);

} // namespace quorvel::workbook
