/*
 * Maps add-in function names to the pair of indexes a ptgNameX token uses, and back. book.supBooks
 * holds each SUPBOOK followed by its own EXTERNNAME and other records, and an EXTERNSHEET entry
 * names a SUPBOOK by its count among SUPBOOK records only. AddInName searches both lists and
 * extends them when needed, and AddInNameAt reads them back using the same counting.
 */
#include "AddInNames.h"

#include "Bytes.h"
#include "Records.h"

namespace quorvel::workbook {

namespace {

// EXTERNSHEET sheet indexes of an entry that names an add-in rather than sheets.
constexpr std::uint16_t kAddInSheets = 0xFFFE;

// Recognised only by its exact 4-byte body, so any other SUPBOOK, even one with extra bytes, is
// not taken for the add-in one.
bool isAddInSupBook(const Record& r)
{
    return r.id == rec::SupBook && r.body.size() == 4 && r.body[2] == 0x01 && r.body[3] == 0x3A;
}

// The name of an EXTERNNAME: options, 4 unused bytes, then a short unicode string.
QString externNameText(const Record& r)
{
    // When the body is too short for the skip or the string, the result is an empty name rather
    // than an exception.
    const std::vector<std::uint8_t> body = r.joined();
    try {
        ByteReader in(body);
        in.skip(6);
        return in.string8();
    } catch (const MalformedData&) {
        return QString();
    }
}

// The position in book.supBooks of the SUPBOOK with the given number (from 0); size() when none.
std::size_t supBookAt(const Workbook& book, int number)
{
    // Counts SUPBOOK records only, passing over the EXTERNNAMEs between them, so number 1 is the
    // second SUPBOOK in the list.
    for (std::size_t i = 0; i < book.supBooks.size(); ++i)
        if (book.supBooks[i].id == rec::SupBook && number-- == 0)
            return i;
    return book.supBooks.size();
}

} // namespace

std::pair<std::uint16_t, std::uint16_t> AddInName(Workbook& book, const QString& name)
{
    // Find the add-in SUPBOOK and the name among its EXTERNNAMEs.
    std::uint16_t supBook = 0;
    std::size_t at = book.supBooks.size();
    // supBook counts the SUPBOOKs before the add-in one; that count is the number EXTERNSHEET
    // entries use.
    for (std::size_t i = 0; i < book.supBooks.size(); ++i) {
        if (book.supBooks[i].id != rec::SupBook)
            continue;
        if (isAddInSupBook(book.supBooks[i])) {
            at = i;
            break;
        }
        ++supBook;
    }
    // When none exists, the new SUPBOOK is appended. at still equals the old size, which is now
    // its position, and supBook equals the count of all earlier SUPBOOKs.
    if (at == book.supBooks.size()) {
        ByteWriter w;
        w.u16(1);
        w.u8(0x01);
        w.u8(0x3A);
        book.supBooks.push_back(Record{rec::SupBook, std::move(w.data()), {}});
    }
    std::uint16_t nameIndex = 0;
    std::size_t end = at + 1;
    // Walks the EXTERNNAMEs of the add-in group up to the next SUPBOOK, comparing without case.
    // nameIndex ends 1-based at the match.
    for (; end < book.supBooks.size() && book.supBooks[end].id != rec::SupBook; ++end) {
        if (book.supBooks[end].id != rec::ExternName)
            continue;
        ++nameIndex;
        if (externNameText(book.supBooks[end]).compare(name, Qt::CaseInsensitive) == 0)
            break;
    }
    // Reaching the list's end or the next SUPBOOK means no match. The new name is inserted at that
    // spot, after the group's last record, and its index is one past the count.
    if (end == book.supBooks.size() || book.supBooks[end].id == rec::SupBook) {
        ByteWriter w;
        w.u16(0);
        w.u32(0);
        w.string8(name);
        // The name's formula: #REF!, as for every add-in name.
        w.u16(2);
        w.u8(0x1C);
        w.u8(0x17);
        book.supBooks.insert(book.supBooks.begin() + std::ptrdiff_t(end), Record{rec::ExternName, std::move(w.data()), {}});
        ++nameIndex;
    }
    // Reuses an entry that points at this SUPBOOK with the add-in sheet indexes; otherwise one is
    // appended and its position returned.
    for (std::size_t i = 0; i < book.externSheets.size(); ++i) {
        const ExternSheetEntry& e = book.externSheets[i];
        if (e.supBook == supBook && e.firstSheet == kAddInSheets)
            return {std::uint16_t(i), nameIndex};
    }
    book.externSheets.push_back(ExternSheetEntry{supBook, kAddInSheets, kAddInSheets});
    return {std::uint16_t(book.externSheets.size() - 1), nameIndex};
}

QString AddInNameAt(const Workbook& book, int externIndex, int nameIndex)
{
    // nameIndex is 1-based, so 0 or a negative value gives an empty name.
    if (externIndex < 0 || std::size_t(externIndex) >= book.externSheets.size() || nameIndex < 1)
        return QString();
    const std::size_t at = supBookAt(book, book.externSheets[std::size_t(externIndex)].supBook);
    if (at == book.supBooks.size() || !isAddInSupBook(book.supBooks[at]))
        return QString();
    int counted = 0;
    for (std::size_t i = at + 1; i < book.supBooks.size() && book.supBooks[i].id != rec::SupBook; ++i)
        if (book.supBooks[i].id == rec::ExternName && ++counted == nameIndex)
            return externNameText(book.supBooks[i]);
    return QString();
}

} // namespace quorvel::workbook
