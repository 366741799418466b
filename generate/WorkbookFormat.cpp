#include "WorkbookFormat.h"

#include <QFileInfo>

#include <array>

namespace quorvel {

namespace {

struct FormatEntry {
    WorkbookFormat format;
    const char* name;
    const char* filter;
};

// The first stays the legacy workbook: it is the dialog's default.
constexpr std::array<FormatEntry, 3> kFormats{{
    {WorkbookFormat::Xls, "xls", "Excel Files (*.xls)"},
    {WorkbookFormat::Xlsx, "xlsx", "Excel Workbook (*.xlsx)"},
    {WorkbookFormat::Pdf, "pdf", "PDF (*.pdf)"},
}};

const FormatEntry& EntryOf(WorkbookFormat format)
{
    for (const FormatEntry& entry : kFormats)
        if (entry.format == format)
            return entry;
    return kFormats.front();
}

QString Suffix(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

} // namespace

QString FormatName(WorkbookFormat format)
{
    return QString::fromLatin1(EntryOf(format).name);
}

std::optional<WorkbookFormat> FormatFromName(const QString& name)
{
    for (const FormatEntry& entry : kFormats)
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.format;
    return std::nullopt;
}

std::optional<WorkbookFormat> FormatFromPath(const QString& path)
{
    const QString suffix = Suffix(path);
    return suffix.isEmpty() ? std::nullopt : FormatFromName(suffix);
}

QStringList SaveDialogFilters()
{
    QStringList filters;
    for (const FormatEntry& entry : kFormats)
        filters << QString::fromLatin1(entry.filter);
    return filters;
}

WorkbookFormat FormatOfFilter(const QString& filter)
{
    for (const FormatEntry& entry : kFormats)
        if (filter == QLatin1String(entry.filter))
            return entry.format;
    return kFormats.front().format;
}

SaveTarget ResolveSaveTarget(const QString& chosenPath, const QString& chosenFilter)
{
    if (const auto typed = FormatFromPath(chosenPath))
        return {chosenPath, *typed};
    // Without an extension of a format ("gifts", "gifts.2026") the filter's is appended, so
    // the file's extension always tells what it holds.
    const WorkbookFormat format = FormatOfFilter(chosenFilter);
    return {chosenPath + QLatin1Char('.') + FormatName(format), format};
}

} // namespace quorvel
