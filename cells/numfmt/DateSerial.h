#pragma once

#include <QDate>

#include <optional>

namespace quorvel::workbook {

// Serial day numbers of spreadsheet dates. The 1900 system counts 1900-01-01 as 1 and, like Lotus
// 1-2-3, holds a 29 February 1900 (day 60) that never was; the 1904 system counts 1904-01-01 as 0.

// The serial number of a date; empty before the system's first day.
std::optional<int> DateToSerial(const QDate& date, bool date1904 = false);

struct CalendarDay {
    int year = 0;
    int month = 0;   // 1-12
    int day = 0;     // 1-31
    int weekday = 0; // 0 Sunday ... 6 Saturday
};

// The calendar day of a serial day number; empty outside the dates the system shows
// (before its first day or after 9999-12-31). Day 0 of the 1900 system is "1900-01-00".
std::optional<CalendarDay> SerialToDay(int serial, bool date1904 = false);

} // namespace quorvel::workbook
