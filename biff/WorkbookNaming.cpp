#include "WorkbookNaming.h"

#include "AddInNames.h"

#include "platform/LittleEndian.h"

#include <QRegularExpression>

namespace quorvel::workbook {

namespace {

// NAME: options, key, name length, formula size, 2 unused, sheet, 4 text lengths, then the name
// (flag byte and characters) and the formula.
constexpr std::size_t kNameTextAt = 15;

// Indexed by the built-in code of a NAME record; a code past the end of this table gives an empty
// text.
const char* const kBuiltInNames[] = {"Consolidate_Area", "Auto_Open", "Auto_Close", "Extract", "Database",
                                     "Criteria", "Print_Area", "Print_Titles", "Recorder", "Data_Form",
                                     "Auto_Activate", "Auto_Deactivate", "Sheet_Title", "_FilterDatabase"};

} // namespace

QString DefinedNameText(const DefinedName& name)
{
    if (name.builtIn)
        return name.builtInCode < std::size(kBuiltInNames) ? QString::fromLatin1(kBuiltInNames[name.builtInCode]) : QString();
    const std::vector<std::uint8_t> body = name.record.joined();
    // The name length is byte 3 and the flag byte is byte 14, so a body shorter than 15 bytes
    // cannot hold them.
    if (body.size() < kNameTextAt)
        return {};
    const std::size_t length = body[3];
    const bool wide = body[14] & 0x01;
    QString text;
    for (std::size_t i = 0; i < length; ++i) {
        // Wide names take two bytes per character: a 5-character wide name reads offsets 15, 17,
        // 19, 21 and 23 and needs 25 bytes, or the whole text is given up as empty.
        const std::size_t at = kNameTextAt + i * (wide ? 2 : 1);
        if (at + (wide ? 2 : 1) > body.size())
            return {};
        text.append(QChar(wide ? ReadU16(body, at) : body[at]));
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> DefinedNameTokens(const DefinedName& name)
{
    const std::vector<std::uint8_t> body = name.record.joined();
    if (body.size() < kNameTextAt)
        return std::nullopt;
    const std::size_t nameLength = body[3];
    const std::size_t formulaSize = ReadU16(body, 4);
    // The formula follows the name's characters: a 4-character narrow name puts it at 19, and a
    // 7-byte formula then needs a body of 26 bytes.
    const std::size_t formulaAt = kNameTextAt + nameLength * ((body[14] & 0x01) ? 2 : 1);
    if (formulaAt + formulaSize > body.size())
        return std::nullopt;
    return std::vector<std::uint8_t>(body.begin() + std::ptrdiff_t(formulaAt),
                                     body.begin() + std::ptrdiff_t(formulaAt + formulaSize));
}

std::optional<std::pair<int, int>> InternalSheetsOf(const Workbook& book, int externIndex)
{
    if (externIndex < 0 || std::size_t(externIndex) >= book.externSheets.size())
        return std::nullopt;
    const ExternSheetEntry& entry = book.externSheets[std::size_t(externIndex)];
    // The SUPBOOK of the workbook's own sheets says so in its second field.
    int supBook = -1;
    bool internal = false;
    // Only SUPBOOK records are counted, so entry.supBook is a position among them, not among all
    // the records kept.
    for (const Record& r : book.supBooks) {
        if (r.id != rec::SupBook)
            continue;
        if (++supBook == entry.supBook) {
            internal = r.body.size() >= 4 && ReadU16(r.body, 2) == 0x0401;
            break;
        }
    }
    if (!internal)
        return std::nullopt;
    const int count = int(book.sheets.size());
    // A sheet range that runs past the last sheet or runs backwards is refused rather than
    // indexed.
    if (entry.firstSheet >= count || entry.lastSheet >= count || entry.firstSheet > entry.lastSheet)
        return std::nullopt;
    return std::pair<int, int>{entry.firstSheet, entry.lastSheet};
}

QString SheetReferenceText(const QString& first, const QString& last)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    static const QRegularExpression cellLike(QStringLiteral("^([A-Za-z]{1,3}[0-9]+|[Rr][0-9]*([Cc][0-9]*)?|[Cc][0-9]*|TRUE|FALSE)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // A name stays unquoted only if it reads as an identifier and not as a cell, an R1C1 part or a
    // boolean: "Sales" stays as it is, while "A1", "R2C3", "true" and "Gift list" are quoted.
    const auto bare = [&](const QString& name) { return plain.match(name).hasMatch() && !cellLike.match(name).hasMatch(); };
    const QString text = first == last ? first : first + QLatin1Char(':') + last;
    // Both ends must be bare. Otherwise the whole "first:last" text is quoted once, with each
    // apostrophe doubled, so Bob's becomes 'Bob''s'.
    if (bare(first) && bare(last))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString WorkbookNaming::sheetPrefix(int externIndex) const
{
    const auto sheets = InternalSheetsOf(mBook, externIndex);
    if (!sheets)
        return {};
    return SheetReferenceText(mBook.sheets[std::size_t(sheets->first)]->name,
                              mBook.sheets[std::size_t(sheets->second)]->name)
        + QLatin1Char('!');
}

QString WorkbookNaming::definedName(int nameIndex) const
{
    if (nameIndex < 1 || std::size_t(nameIndex) > mBook.names.size())
        return {};
    const DefinedName& name = mBook.names[std::size_t(nameIndex - 1)];
    // Built-in names are the writers' own business, not a formula's.
    return name.builtIn ? QString() : DefinedNameText(name);
}

QString WorkbookNaming::addInName(int externIndex, int nameIndex) const
{
    return AddInNameAt(mBook, externIndex, nameIndex);
}

} // namespace quorvel::workbook
