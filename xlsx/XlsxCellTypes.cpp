/*
 * Rewrites a written .xlsx so that listed cells carry a boolean or error type instead of text. The
 * file is read whole and opened as a zip by libgsf, and its members are copied into a flat list
 * under their full paths. The worksheet members for the listed worksheet numbers have their cell
 * elements edited as raw text. Every member is then deflated into a new zip in memory, whose bytes
 * replace the file's content. Any failure throws a UserFacingError naming the path.
 */
#include "XlsxCellTypes.h"

#include "biff/GsfObject.h"
#include "biff/LibraryLog.h"
#include "platform/ColumnLetters.h"
#include "platform/ErrorReport.h"

#include <QFile>

#include <gsf/gsf.h>

#include <algorithm>
#include <map>
#include <memory>

namespace quorvel::workbook {

namespace {

// One archive member, read whole; members keep the order libgsf lists them in, which is also the
// order they are written back.
struct Member {
    std::string name; // the full path inside the archive
    QByteArray data;
};

UserFacingError failure(const QString& path, const char* what)
{
    return UserFacingError(QStringLiteral("Cannot finish %1: %2.").arg(path, QLatin1String(what)));
}

// A child that is itself an infile with a child count is taken as a folder, and its members are
// read recursively under the prefix name/.
void readMembers(GsfInfile* dir, const std::string& prefix, std::vector<Member>& members, const QString& path)
{
    const int count = gsf_infile_num_children(dir);
    for (int i = 0; i < count; ++i) {
        const char* name = gsf_infile_name_by_index(dir, i);
        GsfPtr<GsfInput> child(gsf_infile_child_by_index(dir, i));
        if (!child || !name)
            throw failure(path, "its parts cannot be read back");
        const std::string full = prefix + name;
        if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0) {
            readMembers(GSF_INFILE(child.get()), full + '/', members, path);
            continue;
        }
        const gsf_off_t size = gsf_input_size(child.get());
        // A negative size is clamped to 0 here only so the array can be built; the next check
        // throws for it.
        QByteArray data(qsizetype(std::max<gsf_off_t>(size, 0)), Qt::Uninitialized);
        if (size < 0 || (size > 0 && !gsf_input_read(child.get(), std::size_t(size), reinterpret_cast<guint8*>(data.data()))))
            throw failure(path, "its parts cannot be read back");
        members.push_back({full, std::move(data)});
    }
}

QString cellReference(int row, int column)
{
    // Rows count from 0 here and from 1 in the reference.
    return ColumnLetters(column) + QString::number(row + 1);
}

// libxlsxwriter writes these cells as <c r="E3" s="1" t="str"><f>...</f><v>TRUE</v></c>; the
// cells come row by row, as they stand in the sheet.
void retype(QByteArray& xml, std::vector<XlsxTypedCell>& cells)
{
    // Cells are sorted into sheet order, so each search can start where the last rewritten cell
    // ended.
    std::sort(cells.begin(), cells.end(), [](const XlsxTypedCell& a, const XlsxTypedCell& b) {
        return std::pair(a.row, a.column) < std::pair(b.row, b.column);
    });
    qsizetype from = 0;
    for (const XlsxTypedCell& cell : cells) {
        // The closing quote stops E3 from matching E30.
        const QByteArray start = "<c r=\"" + cellReference(cell.row, cell.column).toLatin1() + '"';
        const qsizetype at = xml.indexOf(start, from);
        const qsizetype end = at < 0 ? -1 : xml.indexOf("</c>", at);
        // A cell that is not found, or an element with no closing tag, is skipped.
        if (end < 0)
            continue;
        QByteArray element = xml.mid(at, end - at);
        const bool boolean = cell.kind == XlsxTypedCell::Kind::BooleanResult;
        // Boolean results become type b; error results and typed error values become type e.
        element.replace(" t=\"str\"", boolean ? " t=\"b\"" : " t=\"e\"");
        if (boolean) {
            element.replace("<v>TRUE</v>", "<v>1</v>");
            element.replace("<v>FALSE</v>", "<v>0</v>");
        } else if (cell.kind == XlsxTypedCell::Kind::ErrorValue) {
            // For a typed error value, the formula that stood for it is dropped, leaving only the
            // error value; 4 is the length of </f>.
            const qsizetype formula = element.indexOf("<f>");
            const qsizetype formulaEnd = element.indexOf("</f>");
            if (formula >= 0 && formulaEnd > formula)
                element.remove(formula, formulaEnd + 4 - formula);
        }
        xml.replace(at, end - at, element);
        // The next search starts after the element as rewritten, because its length may have
        // changed.
        from = at + element.size();
    }
}

} // namespace

void GiveXlsxCellsTheirTypes(const QString& path, std::vector<XlsxTypedCell> cells)
{
    // With nothing to retype, the file is not opened at all.
    if (cells.empty())
        return;
    std::map<int, std::vector<XlsxTypedCell>> bySheet;
    for (const XlsxTypedCell& cell : cells)
        bySheet[cell.worksheet].push_back(cell);

    RouteLibraryLog();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw failure(path, "it cannot be read back");
    const QByteArray bytes = file.readAll();
    file.close();
    std::vector<Member> members;
    {
        // FALSE means libgsf reads from bytes without owning them, so bytes must outlive this
        // block, which closes input and zip.
        GsfPtr<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.constData()), bytes.size(), FALSE));
        GsfPtr<GsfInfile> zip;
        if (input)
            zip = MadeOrNull<GsfInfile>([&](GError** error) { return gsf_infile_zip_new(input.get(), error); });
        if (!zip)
            throw failure(path, "it cannot be read back");
        readMembers(zip.get(), {}, members, path);
    }
    // Only members named xl/worksheets/sheetN.xml, for a listed worksheet number N, are edited;
    // all others are copied unchanged.
    for (Member& member : members)
        for (auto& [worksheet, typed] : bySheet)
            if (member.name == "xl/worksheets/sheet" + std::to_string(worksheet) + ".xml")
                retype(member.data, typed);

    GsfPtr<GsfOutput> sink(gsf_output_memory_new());
    {
        GsfPtr<GsfOutfile> zip;
        if (sink)
            zip = MadeOrNull<GsfOutfile>([&](GError** error) { return gsf_outfile_zip_new(sink.get(), error); });
        if (!zip)
            throw failure(path, "there is not enough memory");
        for (const Member& member : members) {
            // Every member is written back deflated, whatever its method was before.
            GsfPtr<GsfOutput> child(gsf_outfile_new_child_full(zip.get(), member.name.c_str(), FALSE, "compression-level",
                                                               GSF_ZIP_DEFLATED, nullptr));
            if (!child
                || (!member.data.isEmpty()
                    && !gsf_output_write(child.get(), std::size_t(member.data.size()),
                                         reinterpret_cast<const guint8*>(member.data.constData())))
                || !gsf_output_close(child.get()))
                throw failure(path, "a part cannot be written");
        }
        // Closing the zip writes its directory; only then does the memory sink hold a complete
        // archive.
        if (!gsf_output_close(GSF_OUTPUT(zip.get())))
            throw failure(path, "it cannot be completed");
    }
    TakeLibraryMessages();
    const gsf_off_t size = gsf_output_size(sink.get());
    const guint8* written = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    // The same QFile is reopened and truncated, so the file is replaced only once the new archive
    // is whole in memory.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(written), qint64(size)) != qint64(size) || !file.flush())
        throw failure(path, "it cannot be written");
}

} // namespace quorvel::workbook
