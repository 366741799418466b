#include "XlsxLosses.h"

#include "platform/LittleEndian.h"

#include <array>

namespace quorvel::workbook {

namespace {

struct LostRecord {
    std::uint16_t id;
    const char* what;
    bool whenFirstFieldSet = false; // writers put such records in empty: no breaks, no password
};

// Sheet records whose content the writer has no place for.
constexpr std::array<LostRecord, 10> kLostSheetRecords{{
    {0x001C, "cell comments"},
    {0x01B8, "hyperlinks"},
    {0x01B2, "data validation"},
    {0x01B0, "conditional formatting"},
    {0x0041, "frozen or split panes"},
    {0x001B, "manual page breaks", true},
    {0x001A, "manual page breaks", true},
    {0x009D, "autofilters"},
    {0x0013, "sheet protection password", true},
    {0x00EF, "scenarios"},
}};

constexpr std::uint16_t kObj = 0x005D;

// An OBJ record stands for each drawn object; its first field (ftCmo) tells the kind. A sheet
// may hold an empty drawing container without any object, which loses nothing.
QString ObjectKind(const Record& obj)
{
    const auto& b = obj.body;
    const int kind = b.size() >= 6 && ReadU16(b, 0) == 0x15 ? ReadU16(b, 4) : -1;
    switch (kind) {
    case 0x05: return QStringLiteral("charts");
    case 0x08: return QStringLiteral("pictures");
    case 0x19: return QStringLiteral("cell comments");
    case 0x06: return QStringLiteral("text boxes");
    case 0x07: case 0x0B: case 0x0C: case 0x10: case 0x11: case 0x12: case 0x14:
        return QStringLiteral("form controls");
    default: return QStringLiteral("drawings");
    }
}

bool IsSet(const Sheet& sheet, std::uint16_t id)
{
    const Record* r = sheet.findRecord(id);
    return r && r->body.size() >= 2 && ReadU16(r->body, 0) != 0;
}

} // namespace

XlsxLosses::XlsxLosses(const Workbook& book, bool hasMacros)
{
    if (hasMacros)
        add(QStringLiteral("macros (the macro project)"));
    for (const auto& sheet : book.sheets) {
        const QString of = QStringLiteral(" on sheet \"%1\"").arg(sheet->name);
        if (sheet->kind != Sheet::Kind::Worksheet) {
            add(QStringLiteral("the chart or macro sheet \"%1\"").arg(sheet->name));
            continue;
        }
        if (sheet->visibility == 2)
            add(QStringLiteral("the very hidden state of sheet \"%1\" (it stays hidden)").arg(sheet->name));
        for (const Record& r : sheet->records)
            if (r.id == kObj)
                add(ObjectKind(r) + of);
        for (const LostRecord& lost : kLostSheetRecords)
            if (lost.whenFirstFieldSet ? IsSet(*sheet, lost.id) : sheet->findRecord(lost.id) != nullptr)
                add(QString::fromLatin1(lost.what) + of);
        if (IsSet(*sheet, 0x0012))
            add(QStringLiteral("sheet protection") + of);
    }
}

void XlsxLosses::add(const QString& what)
{
    if (!mLines.contains(what))
        mLines.append(what);
}

} // namespace quorvel::workbook
