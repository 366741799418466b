#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// The forms a generated workbook leaves the program in.
enum class WorkbookFormat { Xls, Xlsx, Pdf };

// "xls", "xlsx", "pdf": the extension without its dot, also the name --format takes.
QString FormatName(WorkbookFormat format);
// The format a name (any case) stands for; nullopt for any other name.
std::optional<WorkbookFormat> FormatFromName(const QString& name);
// The format a path's extension stands for; nullopt for no extension or an unknown one.
std::optional<WorkbookFormat> FormatFromPath(const QString& path);

// The save dialog's filters, in order; the first is the default.
QStringList SaveDialogFilters();
// The format of one of those filters; the first filter's for an unknown text.
WorkbookFormat FormatOfFilter(const QString& filter);

// A path and the format to write it in, as the save dialog's choice decides: the typed extension
// when it names a format, else the chosen filter's format with its extension appended.
struct SaveTarget {
    QString path;
    WorkbookFormat format = WorkbookFormat::Xls;
};
SaveTarget ResolveSaveTarget(const QString& chosenPath, const QString& chosenFilter);

} // namespace quorvel
