#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel::workbook {

// Record identifiers the engine reads or writes.
namespace rec {
constexpr std::uint16_t Formula = 0x0006, Eof = 0x000A, CalcCount = 0x000C, CalcMode = 0x000D,
                        Precision = 0x000E, RefMode = 0x000F, Delta = 0x0010, Iteration = 0x0011,
                        Protect = 0x0012, Header = 0x0014, Footer = 0x0015, ExternSheet = 0x0017,
                        Name = 0x0018, VerticalPageBreaks = 0x001A, HorizontalPageBreaks = 0x001B,
                        Note = 0x001C, Selection = 0x001D, Format = 0x041E, DateMode = 0x0022,
                        ExternName = 0x0023, LeftMargin = 0x0026, RightMargin = 0x0027,
                        TopMargin = 0x0028, BottomMargin = 0x0029, PrintHeaders = 0x002A,
                        PrintGridlines = 0x002B, Font = 0x0031, Continue = 0x003C, Window1 = 0x003D,
                        Pls = 0x004D, DefColWidth = 0x0055, SaveRecalc = 0x005F, ColInfo = 0x007D,
                        Guts = 0x0080, WsBool = 0x0081, GridSet = 0x0082, HCenter = 0x0083,
                        VCenter = 0x0084, BoundSheet = 0x0085, Country = 0x008C, Palette = 0x0092,
                        Setup = 0x00A1, MulRk = 0x00BD, MulBlank = 0x00BE, DbCell = 0x00D7,
                        Xf = 0x00E0, MergedCells = 0x00E5, Sst = 0x00FC, LabelSst = 0x00FD,
                        ExtSst = 0x00FF, SupBook = 0x01AE, Crn = 0x005A, Xct = 0x0059,
                        Dimensions = 0x0200, Blank = 0x0201, Number = 0x0203, Label = 0x0204,
                        BoolErr = 0x0205, String = 0x0207, Row = 0x0208, Index = 0x020B,
                        Array = 0x0221, DefaultRowHeight = 0x0225, Table = 0x0236, Window2 = 0x023E,
                        Rk = 0x027E, Style = 0x0293, Bof = 0x0809, ShrFmla = 0x04BC, Scl = 0x00A0,
                        Pane = 0x0041, StandardWidth = 0x0099;
} // namespace rec

// One BIFF record: its identifier, its body and the bodies of the CONTINUE records that
// followed it in the stream, kept apart so an unchanged record is written back byte for byte.
struct Record {
    std::uint16_t id = 0;
    std::vector<std::uint8_t> body;
    std::vector<std::vector<std::uint8_t>> continues;

    // Body and continuations joined, for records whose layout simply runs on.
    std::vector<std::uint8_t> joined() const;
};

// The largest body one record may carry; longer data goes on in CONTINUE records.
constexpr std::size_t kMaxRecordBody = 8224;

// Splits a stream into records, attaching CONTINUE records to the record before them.
// Throws MalformedData when a record runs past the end of the stream.
std::vector<Record> SplitRecords(std::span<const std::uint8_t> stream);

// Appends a record: its continuations as they are, and a body over the limit split into
// CONTINUE records.
void AppendRecord(std::vector<std::uint8_t>& out, const Record& record);
void AppendRecord(std::vector<std::uint8_t>& out, std::uint16_t id, std::span<const std::uint8_t> body);

} // namespace quorvel::workbook
