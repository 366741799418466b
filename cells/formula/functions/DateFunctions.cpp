/*
 * Computes the date and time worksheet functions over 1900-system serial numbers, in which the
 * whole part counts days and the fraction is the time of day. Date arguments go through serialArg,
 * which accepts numbers or en-US date text. dayArg then turns a serial into the CalendarDay that
 * the calendar functions read, and the span functions take their two days through daySpanArgs.
 * Calendar arithmetic is done with QDate and turned back into serials with serialOf. NOW, TODAY
 * and the year lent to yearless typed dates come from context.volatiles, and without them NOW and
 * TODAY give an empty result.
 */
#include "FunctionSupport.h"
#include "Functions.h"

#include "cells/input/TypedInput.h"
#include "cells/numfmt/DateSerial.h"
#include "cells/numfmt/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace quorvel::workbook::functions {

namespace {

using K = CellValue::Kind;

// A date or time typed as text, read as en-US typing reads it; today gives a date without a year its year.
std::optional<double> typedDate(const QString& text, const EvaluationContext& context)
{
    // Stays a null QDate when there are no volatile inputs or the current serial has no calendar
    // day, so ParseTypedInput then has no current year to lend.
    QDate today;
    if (context.volatiles)
        if (const auto day = SerialToDay(int(std::floor(context.volatiles->now))))
            today = QDate(day->year, day->month, day->day);
    // Built once and shared by every call, so parsing never depends on the workbook's or the
    // system's locale.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    const TypedInput input = ParseTypedInput(text.trimmed(), english, today);
    // Only text that parses to a number with a date or time format counts. Text holding a plain
    // number is rejected here: serialArg then reads it with ToNumber, while DATEVALUE and
    // TIMEVALUE give #VALUE!.
    if (input.kind != TypedInput::Kind::Number || !IsDateFormat(input.formatCode))
        return std::nullopt;
    return input.number;
}

// A serial date argument: a number, or a text that reads as a date. #NUM! when negative.
Number serialArg(Args args, std::size_t i, const EvaluationContext& context)
{
    // An omitted argument becomes an empty CellValue, which ToNumber then reads.
    const CellValue v = given(args, i) ? context.scalar(args[i]) : CellValue{};
    // Text that does not read as a date falls through to ToNumber below.
    if (v.kind == K::Text) {
        if (const auto typed = typedDate(v.text, context))
            return *typed;
    }
    const Number n = ToNumber(v);
    // Rejecting negatives here means every serial that later code floors, or takes modulo 7 or
    // 86400, is at least 0.
    if (!failed(n) && std::get<double>(n) < 0)
        return error_code::kNum;
    return n;
}

// A serial date argument as its calendar day. The serial is floored, so any time of day is
// dropped. An error from serialArg, or a serial with no calendar day (#NUM!), comes back as the
// error code.
std::variant<CalendarDay, std::uint8_t> dayArg(Args args, std::size_t i, const EvaluationContext& context)
{
    const Number n = serialArg(args, i, context);
    if (const auto* e = failed(n))
        return *e;
    const auto day = SerialToDay(int(std::floor(std::get<double>(n))));
    if (!day)
        return error_code::kNum;
    return *day;
}

// The two days of a span (the first two arguments), or the error the first failing one gives.
struct DaySpan {
    CalendarDay from;
    CalendarDay to;
};
// The first argument is read and checked before the second, so when both fail, the first one's
// error is returned.
std::variant<DaySpan, std::uint8_t> daySpanArgs(Args args, const EvaluationContext& context)
{
    const auto from = dayArg(args, 0, context);
    if (const auto* e = std::get_if<std::uint8_t>(&from))
        return *e;
    const auto to = dayArg(args, 1, context);
    if (const auto* e = std::get_if<std::uint8_t>(&to))
        return *e;
    return DaySpan{std::get<CalendarDay>(from), std::get<CalendarDay>(to)};
}

// Runs f on the calendar day of argument 0, or returns that argument's error; YEAR, MONTH, DAY,
// WEEKDAY and WEEKNUM build on it.
template <typename F>
Result onDay(Args args, const EvaluationContext& context, F f)
{
    const auto day = dayArg(args, 0, context);
    if (const auto* e = std::get_if<std::uint8_t>(&day))
        return error(*e);
    return f(std::get<CalendarDay>(day));
}

// Seconds since midnight of a serial date and time, rounded to the second.
Result onSeconds(Args args, const EvaluationContext& context, int unit, int modulo)
{
    const Number n = serialArg(args, 0, context);
    if (const auto* e = failed(n))
        return error(*e);
    const double x = std::get<double>(n);
    // The day's fraction becomes whole seconds, and the modulo turns a fraction that rounds up to
    // a full day back into 0. For x = 0.75, 0.75 * 86400 = 64800, and HOUR gives 64800 / 3600 % 24
    // = 18.
    const long long seconds = std::llround((x - std::floor(x)) * 86400.0) % 86400;
    // unit picks the field and modulo drops the larger ones. For 3725 seconds, MINUTE gives 3725 /
    // 60 % 60 = 2 and SECOND gives 3725 % 60 = 5.
    return number(double((seconds / unit) % modulo));
}

QDate toDate(const CalendarDay& d) { return QDate(d.year, d.month, d.day); }
// Builds day 1 of the month, which exists in every month, so the result is valid for any month
// from 1 to 12.
int daysInMonth(int year, int month) { return QDate(year, month, 1).daysInMonth(); }

} // namespace

// DATE(year, month, day). Each part is truncated toward zero. The bounds keep the parts within int
// before serialOf, which lets months and days spill over into other months.
Result Date(Args args, const EvaluationContext& context)
{
    double ymd[3];
    if (const auto e = numbersOf(args, context, ymd))
        return error(*e);
    for (double& v : ymd)
        v = std::trunc(v);
    if (ymd[0] < 0 || ymd[0] >= 10000 || std::fabs(ymd[1]) > 1e6 || std::fabs(ymd[2]) > 1e8)
        return error(error_code::kNum);
    // Example DATE(2024, 14, 0): serialOf moves from 1 January by 13 months to 1 February of the
    // next year, then back one day, giving that year's 31 January.
    const auto serial = serialOf(int(ymd[0]), int(ymd[1]), int(ymd[2]));
    return serial ? number(*serial) : error(error_code::kNum);
}

Result Time(Args args, const EvaluationContext& context)
{
    double hms[3];
    if (const auto e = numbersOf(args, context, hms))
        return error(*e);
    // Parts are truncated and summed in seconds, and only a negative total is rejected. fmod then
    // drops whole days: TIME(25, 0, 0) is 90000 seconds, which gives 3600 / 86400, about 0.0417.
    const double seconds = std::trunc(hms[0]) * 3600 + std::trunc(hms[1]) * 60 + std::trunc(hms[2]);
    if (seconds < 0)
        return error(error_code::kNum);
    return number(std::fmod(seconds, 86400.0) / 86400.0);
}

Result Year(Args a, const EvaluationContext& c) { return onDay(a, c, [](const CalendarDay& d) { return number(d.year); }); }
Result Month(Args a, const EvaluationContext& c) { return onDay(a, c, [](const CalendarDay& d) { return number(d.month); }); }
Result Day(Args a, const EvaluationContext& c) { return onDay(a, c, [](const CalendarDay& d) { return number(d.day); }); }
Result Hour(Args a, const EvaluationContext& c) { return onSeconds(a, c, 3600, 24); }
Result Minute(Args a, const EvaluationContext& c) { return onSeconds(a, c, 60, 60); }
Result Second(Args a, const EvaluationContext& c) { return onSeconds(a, c, 1, 60); }

Result Weekday(Args args, const EvaluationContext& context)
{
    const Number type = numberArg(args, 1, context, 1);
    if (const auto* e = failed(type))
        return error(*e);
    const int t = int(std::trunc(std::get<double>(type)));
    // The type is checked before the date is read, so a bad type wins over a bad date.
    if (t < 1 || t > 3)
        return error(error_code::kNum);
    return onDay(args, context, [t](const CalendarDay& d) {
        // d.weekday: 0 Sunday. Type 1 counts Sunday 1, type 2 Monday 1, type 3 Monday 0.
        const int fromMonday = (d.weekday + 6) % 7;
        // For Sunday (weekday 0), fromMonday is (0 + 6) % 7 = 6, so type 2 gives 7 and type 3
        // gives 6.
        return number(t == 1 ? d.weekday + 1 : (t == 2 ? fromMonday + 1 : fromMonday));
    });
}

Result Now(Args, const EvaluationContext& context)
{
    // Without volatile inputs there is no current time here, so the result is left empty.
    if (!context.volatiles)
        return std::nullopt;
    return number(context.volatiles->now);
}

Result Today(Args, const EvaluationContext& context)
{
    if (!context.volatiles)
        return std::nullopt;
    // Flooring drops the time of day from the current serial.
    return number(std::floor(context.volatiles->now));
}

Result DateValue(Args args, const EvaluationContext& context)
{
    const CellValue v = context.scalar(args[0]);
    if (v.kind == K::Error)
        return error(v.error);
    // Unlike serialArg, only text is read: numbers and booleans give #VALUE!, and an error
    // argument passes through. The floor keeps just the date of a typed date and time.
    const auto typed = v.kind == K::Text ? typedDate(v.text, context) : std::nullopt;
    return typed ? number(std::floor(*typed)) : error(error_code::kValue);
}

Result TimeValue(Args args, const EvaluationContext& context)
{
    const CellValue v = context.scalar(args[0]);
    if (v.kind == K::Error)
        return error(v.error);
    const auto typed = v.kind == K::Text ? typedDate(v.text, context) : std::nullopt;
    // Keeps only the fraction, so text holding a date and a time yields just the time of day.
    return typed ? number(*typed - std::floor(*typed)) : error(error_code::kValue);
}

Result Days360(Args args, const EvaluationContext& context)
{
    const auto span = daySpanArgs(args, context);
    if (const auto* e = std::get_if<std::uint8_t>(&span))
        return error(*e);
    const auto european = booleanArg(args, 2, context, false);
    if (const auto* e = std::get_if<std::uint8_t>(&european))
        return error(*e);
    auto [a, b] = std::get<DaySpan>(span);
    // Days are counted as if every month had 30 days and every year 360. The optional third
    // argument picks the European method, which turns every 31st into the 30th.
    if (std::get<bool>(european)) {
        a.day = std::min(a.day, 30);
        b.day = std::min(b.day, 30);
    } else {
        // The US (NASD) method: a start on a month's last day counts as the 30th; an end on the
        // 31st counts as the 1st of the next month when the start is before the 30th.
        if (a.day == daysInMonth(a.year, a.month))
            a.day = 30;
        // Example from 31 January to 31 March: the start counts as 30, and since it is not before
        // the 30th, the end also becomes 30, giving 2 * 30 = 60. A start of 28 February in a
        // common year also counts as 30.
        if (b.day == 31) {
            if (a.day < 30) {
                b.day = 1;
                // Month 13 is left as it is, and the formula below still counts it as one more
                // month. From 15 December to 31 December, the end becomes 1 of month 13: (13 - 12)
                // * 30 + (1 - 15) = 16.
                ++b.month;
            } else {
                b.day = 30;
            }
        }
    }
    return number(double((b.year - a.year) * 360 + (b.month - a.month) * 30 + (b.day - a.day)));
}

Result DateDif(Args args, const EvaluationContext& context)
{
    const auto span = daySpanArgs(args, context);
    if (const auto* e = std::get_if<std::uint8_t>(&span))
        return error(*e);
    const Text unitText = textArg(args, 2, context);
    if (const auto* e = failed(unitText))
        return error(*e);
    const auto [a, b] = std::get<DaySpan>(span);
    const QDate start = toDate(a), end = toDate(b);
    // A start after the end, or a day QDate does not accept, gives #NUM!. The unit is matched
    // case-insensitively, and an unknown unit also gives #NUM!.
    if (!start.isValid() || !end.isValid() || start > end)
        return error(error_code::kNum);
    const QString unit = std::get<QString>(unitText).toUpper();
    // Counts whole months between the days, one fewer when the end's day of the month falls before
    // the start's. From 31 January to 15 March: 2 - 1 = 1.
    const int months = (b.year - a.year) * 12 + (b.month - a.month) - (b.day < a.day ? 1 : 0);
    if (unit == QLatin1String("D"))
        return number(double(start.daysTo(end)));
    if (unit == QLatin1String("M"))
        return number(months);
    if (unit == QLatin1String("Y"))
        return number(months / 12);
    if (unit == QLatin1String("YM"))
        return number(months % 12);
    if (unit == QLatin1String("MD"))
        return number(double(start.addMonths(months).daysTo(end)));
    if (unit == QLatin1String("YD"))
        return number(double(start.addYears(months / 12).daysTo(end)));
    return error(error_code::kNum);
}

namespace {

// The serial day a whole number of months after a date's month: its day there, or the month's last.
Result monthsLater(Args args, const EvaluationContext& context, bool monthEnd)
{
    const auto start = dayArg(args, 0, context);
    if (const auto* e = std::get_if<std::uint8_t>(&start))
        return error(*e);
    const Number months = numberArg(args, 1, context);
    if (const auto* e = failed(months))
        return error(*e);
    const double shift = std::trunc(std::get<double>(months));
    // The bound keeps int(shift) and the month total below within int.
    if (std::fabs(shift) > 120000)
        return error(error_code::kNum);
    const CalendarDay d = std::get<CalendarDay>(start);
    // Counting months from year 0 lets the shift carry across years. 31 January plus 1 gives a
    // total of year * 12 + 1, which splits into the same year and month 2.
    const int total = d.year * 12 + (d.month - 1) + int(shift);
    const int year = total / 12, month = total % 12 + 1;
    // A result outside 1900-9999 is #NUM!. This also catches negative totals, whose truncated
    // quotient is at most 0.
    if (year < 1900 || year > 9999)
        return error(error_code::kNum);
    const int last = daysInMonth(year, month);
    // EDATE keeps the start's day unless the target month is shorter. In a leap year, 31 January
    // plus one month gives 29 February, the same day EOMONTH gives.
    const auto serial = serialOf(year, month, monthEnd ? last : std::min(d.day, last));
    return serial ? number(*serial) : error(error_code::kNum);
}

} // namespace

Result EDate(Args a, const EvaluationContext& c) { return monthsLater(a, c, false); }
Result EOMonth(Args a, const EvaluationContext& c) { return monthsLater(a, c, true); }

// NETWORKDAYS counts the days from start to end, both included, that are neither weekend days nor
// holidays; a start after the end gives the count negated. Both dates are read before either is
// checked, and the start's error is reported first.
Result NetworkDays(Args args, const EvaluationContext& context)
{
    const auto from = serialArg(args, 0, context);
    const auto to = serialArg(args, 1, context);
    if (const auto* e = failed(from))
        return error(*e);
    if (const auto* e = failed(to))
        return error(*e);
    std::vector<long long> holidays;
    // Only number cells of the holidays argument count, floored to whole days. Text and empty
    // cells are skipped, the first error cell is returned, and a spent read budget gives an empty
    // result.
    if (given(args, 2)) {
        const auto grid = gridOf(args[2], context);
        if (!grid)
            return std::nullopt;
        for (const CellValue& v : grid->cells) {
            if (v.kind == K::Error)
                return error(v.error);
            if (v.kind == K::Number)
                holidays.push_back((long long)std::floor(v.number));
        }
    }
    long long first = (long long)std::floor(std::get<double>(from));
    long long last = (long long)std::floor(std::get<double>(to));
    const int sign = first > last ? -1 : 1;
    if (first > last)
        std::swap(first, last);
    long long count = 0;
    // Walks every day of the span and searches the holiday list for each one, so the work grows
    // with the span's length times the number of holidays.
    for (long long day = first; day <= last; ++day) {
        // Serial day 1 is a Sunday: weekends are the days 0 and 1 modulo 7.
        const bool weekend = day % 7 == 0 || day % 7 == 1;
        if (!weekend && std::find(holidays.begin(), holidays.end(), day) == holidays.end())
            ++count;
    }
    return number(double(sign * count));
}

Result WeekNum(Args args, const EvaluationContext& context)
{
    const Number type = numberArg(args, 1, context, 1);
    if (const auto* e = failed(type))
        return error(*e);
    const int t = int(std::trunc(std::get<double>(type)));
    // The weekday (0 Sunday) a week starts on: types 1 and 17 Sunday, 2 and 11 Monday, 12-16 on.
    int weekStart = -1;
    // The week holding 1 January is week 1, and a new week starts on each weekStart day. Type 21
    // keeps weekStart at -1 and uses QDate::weekNumber, the ISO 8601 week.
    if (t == 1 || t == 17)
        weekStart = 0;
    else if (t == 2)
        weekStart = 1;
    else if (t >= 11 && t <= 16)
        weekStart = t - 10;
    // Unknown types are rejected before the date is read.
    if (weekStart < 0 && t != 21)
        return error(error_code::kNum);
    return onDay(args, context, [weekStart](const CalendarDay& d) {
        const QDate date = toDate(d);
        if (weekStart < 0)
            return number(date.weekNumber());
        const QDate january(d.year, 1, 1);
        // offset is how many days of week 1 come before 1 January. QDate::dayOfWeek counts Monday
        // 1 to Sunday 7, so % 7 makes Sunday 0. If 1 January is a Wednesday (3) and weeks start on
        // Sunday, offset is 3: 4 January gives (3 + 3) / 7 + 1 = 1, and 5 January gives (4 + 3) /
        // 7 + 1 = 2.
        const int offset = (january.dayOfWeek() % 7 - weekStart + 7) % 7;
        return number(double((january.daysTo(date) + offset) / 7 + 1));
    });
}

} // namespace quorvel::workbook::functions
