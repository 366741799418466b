#include "DateSerial.h"

namespace quorvel::workbook {

namespace {

const QDate kEpoch1900(1899, 12, 30); // serial 0 for every date from 1900-03-01 on
const QDate kEpoch1904(1904, 1, 1);
constexpr int kFictionalLeapDay = 60;

} // namespace

std::optional<int> DateToSerial(const QDate& date, bool date1904)
{
    if (!date.isValid())
        return std::nullopt;
    if (date1904) {
        if (date < kEpoch1904)
            return std::nullopt;
        return int(kEpoch1904.daysTo(date));
    }
    if (date.year() < 1900)
        return std::nullopt;
    const int serial = int(kEpoch1900.daysTo(date));
    // Before the fictional 29 February 1900 the count is one lower.
    return serial < kFictionalLeapDay + 1 ? serial - 1 : serial;
}

std::optional<CalendarDay> SerialToDay(int serial, bool date1904)
{
    if (serial < 0 || serial > 2958465)
        return std::nullopt;
    CalendarDay day;
    if (!date1904) {
        if (serial == 0)
            return CalendarDay{1900, 1, 0, 6};
        if (serial == kFictionalLeapDay)
            return CalendarDay{1900, 2, 29, 3};
    }
    const QDate date = date1904 ? kEpoch1904.addDays(serial)
                                : kEpoch1900.addDays(serial < kFictionalLeapDay ? serial + 1 : serial);
    if (date.year() > 9999)
        return std::nullopt;
    day.year = date.year();
    day.month = date.month();
    day.day = date.day();
    day.weekday = date.dayOfWeek() % 7;
    // Spreadsheets count the fictional leap day, so their weekdays before it are one off.
    if (!date1904 && serial < kFictionalLeapDay)
        day.weekday = (day.weekday + 6) % 7;
    return day;
}

} // namespace quorvel::workbook
