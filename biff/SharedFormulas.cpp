/*
 * Expands shared formulas into tokens of each cell's own. UnshareFormulas gathers every SHRFMLA
 * attached to a formula cell, keyed by that anchor cell; then each formula that is a lone 5-byte
 * 0x01 token pointing at an anchor takes the first definition whose range holds it. resolveFor
 * finds token boundaries with TokenSizes and turns relative ptgRefN and ptgAreaN into ptgRef and
 * ptgArea at the cell's position. Definitions are then erased unless a covered cell failed.
 */
#include "SharedFormulas.h"

#include "platform/LittleEndian.h"

#include <map>

namespace quorvel::workbook {

namespace {

// A row of a ptgRefN/ptgAreaN taken relative to the cell when its relative flag says so.
std::uint16_t resolveRow(std::uint16_t stored, bool relative, int row)
{
    // The offset is signed and the sum wraps to 16 bits: row 5 with stored 0xFFFF gives row 4.
    return relative ? std::uint16_t(row + std::int16_t(stored)) : stored;
}

std::uint16_t resolveColumn(std::uint16_t stored, int column)
{
    // Bit 0x4000 marks a relative column, 0x8000 a relative row; both are kept. The low byte is a
    // signed offset wrapped into 0-255: column 3 with stored 0x40FE gives 0x4001.
    const bool relative = stored & 0x4000;
    const std::uint16_t flags = stored & 0xC000;
    if (!relative)
        return stored;
    const int resolved = (column + std::int8_t(stored & 0xFF)) & 0xFF;
    return std::uint16_t(flags | resolved);
}

// The shared tokens made the cell's own: ptgRefN becomes ptgRef, ptgAreaN becomes ptgArea.
std::optional<std::vector<std::uint8_t>> resolveFor(const std::vector<std::uint8_t>& rgce, int row, int column)
{
    const auto sizes = TokenSizes(rgce);
    if (!sizes)
        return std::nullopt;
    std::vector<std::uint8_t> out = rgce;
    std::size_t at = 0;
    for (std::size_t size : *sizes) {
        const std::uint8_t id = out[at];
        // Folding the class bits 0x60 to 0x20 matches ptgRefN in each class (0x2C, 0x4C, 0x6C);
        // type keeps the class, so 0x4C becomes 0x44.
        const std::uint8_t base = id >= 0x20 ? std::uint8_t(id & 0x1F) | 0x20 : id;
        const std::uint8_t type = id & 0x60;
        if (base == 0x2C) { // ptgRefN
            // Row at +1, column with flags at +3; the row's relative flag sits in the column
            // field.
            const std::uint16_t col = ReadU16(out, at + 3);
            PutU16(out, at + 1, resolveRow(ReadU16(out, at + 1), col & 0x8000, row));
            PutU16(out, at + 3, resolveColumn(col, column));
            out[at] = std::uint8_t(0x04 | type);
        } else if (base == 0x2D) { // ptgAreaN
            const std::uint16_t col1 = ReadU16(out, at + 5);
            const std::uint16_t col2 = ReadU16(out, at + 7);
            PutU16(out, at + 1, resolveRow(ReadU16(out, at + 1), col1 & 0x8000, row));
            PutU16(out, at + 3, resolveRow(ReadU16(out, at + 3), col2 & 0x8000, row));
            PutU16(out, at + 5, resolveColumn(col1, column));
            PutU16(out, at + 7, resolveColumn(col2, column));
            out[at] = std::uint8_t(0x05 | type);
        }
        at += size;
    }
    return out;
}

// extra holds the SHRFMLA bytes after its tokens, appended to each cell's new tokens;
// anchorFormula and attachedIndex locate the record for erasing, and allResolved false keeps it.
struct Shared {
    SheetRange range;
    std::vector<std::uint8_t> rgce;
    std::vector<std::uint8_t> extra;
    std::uint32_t anchorFormula = 0;
    std::size_t attachedIndex = 0;
    bool allResolved = true;
};

} // namespace

std::optional<std::vector<std::size_t>> TokenSizes(std::span<const std::uint8_t> rgce)
{
    std::vector<std::size_t> sizes;
    std::size_t at = 0;
    while (at < rgce.size()) {
        const std::uint8_t id = rgce[at];
        std::size_t size = 0;
        if (id < 0x20) {
            switch (id) {
            case 0x01: case 0x02: size = 5; break;
            case 0x17: { // ptgStr
                // ptgStr needs its count and flag bytes; 4 characters with flag bit 0 set take 3 +
                // 8 = 11 bytes.
                if (at + 2 >= rgce.size())
                    return std::nullopt;
                const std::size_t count = rgce[at + 1];
                size = 3 + count * ((rgce[at + 2] & 0x01) ? 2 : 1);
                break;
            }
            case 0x19: { // ptgAttr
                if (at + 3 >= rgce.size())
                    return std::nullopt;
                size = 4;
                // tAttrChoose with count n adds n + 1 two-byte offsets; the check above ensures
                // the count is readable.
                if (rgce[at + 1] & 0x04) // tAttrChoose carries its jump table
                    size += (std::size_t(ReadU16(rgce, at + 2)) + 1) * 2;
                break;
            }
            case 0x1C: case 0x1D: size = 2; break;
            case 0x1E: size = 3; break;
            case 0x1F: size = 9; break;
            default:
                if (id >= 0x03 && id <= 0x16)
                    size = 1;
                else
                    return std::nullopt;
            }
        } else {
            switch (id & 0x1F) {
            case 0x00: size = 8; break;             // ptgArray
            case 0x01: size = 3; break;             // ptgFunc
            case 0x02: size = 4; break;             // ptgFuncVar
            case 0x03: size = 5; break;             // ptgName
            case 0x04: case 0x0A: case 0x0C: size = 5; break;  // ptgRef, ptgRefErr, ptgRefN
            case 0x05: case 0x0B: case 0x0D: size = 9; break;  // ptgArea, ptgAreaErr, ptgAreaN
            case 0x06: case 0x07: case 0x08: size = 7; break;  // ptgMemArea, ptgMemErr, ptgMemNoMem
            case 0x09: size = 3; break;             // ptgMemFunc
            case 0x19: size = 7; break;             // ptgNameX
            case 0x1A: case 0x1C: size = 7; break;  // ptgRef3d, ptgRefErr3d
            case 0x1B: case 0x1D: size = 11; break; // ptgArea3d, ptgAreaErr3d
            default: return std::nullopt;
            }
        }
        if (size > rgce.size() - at)
            return std::nullopt;
        sizes.push_back(size);
        at += size;
    }
    return sizes;
}

void UnshareFormulas(Sheet& sheet)
{
    // Every SHRFMLA by the cell that carries it.
    std::map<std::uint32_t, std::vector<Shared>> byAnchor;
    for (const auto& [key, cell] : sheet.cells) {
        if (cell.type != Cell::Type::Formula || cell.index >= sheet.formulas.size())
            continue;
        const Formula& f = sheet.formulas[cell.index];
        for (std::size_t i = 0; i < f.attached.size(); ++i) {
            const Record& r = f.attached[i];
            // Rows at 0 and 2, columns at bytes 4 and 5, token size at 8, tokens from 10; bodies
            // shorter than that size are ignored.
            if (r.id != rec::ShrFmla || r.body.size() < 10)
                continue;
            const std::size_t size = ReadU16(r.body, 8);
            if (r.body.size() < 10 + size)
                continue;
            Shared s;
            s.range = SheetRange{ReadU16(r.body, 0), ReadU16(r.body, 2), r.body[4], r.body[5]};
            s.rgce.assign(r.body.begin() + 10, r.body.begin() + 10 + std::ptrdiff_t(size));
            s.extra.assign(r.body.begin() + 10 + std::ptrdiff_t(size), r.body.end());
            s.anchorFormula = cell.index;
            s.attachedIndex = i;
            byAnchor[key].push_back(std::move(s));
        }
    }
    if (byAnchor.empty())
        return;
    for (auto& [key, cell] : sheet.cells) {
        if (cell.type != Cell::Type::Formula || cell.index >= sheet.formulas.size())
            continue;
        Formula& f = sheet.formulas[cell.index];
        // The 0x01 token carries the anchor's row and column; only the column's low byte is used
        // to find the anchor.
        if (f.tokenSize != 5 || f.tokens.size() < 5 || f.tokens[0] != 0x01)
            continue;
        const int anchorRow = ReadU16(f.tokens, 1);
        const int anchorColumn = ReadU16(f.tokens, 3);
        auto it = byAnchor.find(Sheet::key(anchorRow, anchorColumn & 0xFF));
        if (it == byAnchor.end())
            continue;
        const int row = Sheet::rowOf(key);
        const int column = Sheet::columnOf(key);
        // The first containing definition wins. If its tokens cannot be resolved or exceed a
        // 16-bit size, the cell stays shared and the definition is kept.
        for (Shared& s : it->second) {
            if (!s.range.contains(row, column))
                continue;
            auto own = resolveFor(s.rgce, row, column);
            if (!own || own->size() > 0xFFFF) {
                s.allResolved = false;
                break;
            }
            f.tokenSize = std::uint16_t(own->size());
            f.tokens = std::move(*own);
            f.tokens.insert(f.tokens.end(), s.extra.begin(), s.extra.end());
            // Clears bit 0x0008 of the formula flags, the shared-formula mark.
            f.flags &= std::uint16_t(~0x0008);
            break;
        }
    }
    // Definitions nobody points at any more go; erase from the back so indices stay right.
    for (auto& [key, list] : byAnchor) {
        // Each list is in rising attachedIndex order, so erasing from the back keeps the remaining
        // indices valid; a definition no cell pointed at also goes.
        for (auto s = list.rbegin(); s != list.rend(); ++s) {
            if (!s->allResolved)
                continue;
            auto& attached = sheet.formulas[s->anchorFormula].attached;
            attached.erase(attached.begin() + std::ptrdiff_t(s->attachedIndex));
        }
    }
}

} // namespace quorvel::workbook
