#include "WorkbookRecalculation.h"

#include "AddInNames.h"

#include "workbook/formula/FormulaEvaluator.h"
#include "workbook/formula/Recalculation.h"

#include <algorithm>

namespace quorvel::workbook {

namespace {

std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}

// A sheet as recalculation sees it, with shared formulas resolved to their tokens.
class RecalcSheet final : public FormulaSheet {
public:
    RecalcSheet(const Workbook& book, Sheet& sheet) : mBook(book), mSheet(sheet) {}

    CellValue valueAt(int row, int column) const override { return mSheet.value(mBook, row, column); }

    std::vector<FormulaCell> formulaCells() const override
    {
        std::vector<FormulaCell> cells;
        for (const auto& [key, cell] : mSheet.cells) {
            if (cell.type != Cell::Type::Formula || cell.index >= mSheet.formulas.size())
                continue;
            const Formula& f = mSheet.formulas[cell.index];
            FormulaCell fc;
            fc.row = Sheet::rowOf(key);
            fc.column = Sheet::columnOf(key);
            if (!resolveShared(f, fc.rgce)) {
                const auto end = f.tokens.begin() + std::ptrdiff_t(std::min<std::size_t>(f.tokenSize, f.tokens.size()));
                fc.rgce.assign(f.tokens.begin(), end);
                fc.extra.assign(end, f.tokens.end());
            }
            cells.push_back(std::move(fc));
        }
        return cells;
    }

    void storeResult(int row, int column, const CellValue& value) override
    {
        auto it = mSheet.cells.find(Sheet::key(row, column));
        if (it == mSheet.cells.end() || it->second.type != Cell::Type::Formula || it->second.index >= mSheet.formulas.size())
            return;
        CellValue& stored = mSheet.formulas[it->second.index].value;
        mChanged = mChanged || !(stored == value);
        stored = value;
    }

    bool changed() const { return mChanged; }

private:
    // ptgExp points at the cell whose SHRFMLA holds the tokens.
    bool resolveShared(const Formula& f, std::vector<std::uint8_t>& rgce) const
    {
        if (f.tokenSize != 5 || f.tokens.size() < 5 || f.tokens[0] != 0x01)
            return false;
        const int row = f.tokens[1] | (f.tokens[2] << 8);
        const int column = f.tokens[3] | (f.tokens[4] << 8);
        const Cell* anchor = mSheet.cell(row, column);
        if (!anchor || anchor->type != Cell::Type::Formula || anchor->index >= mSheet.formulas.size())
            return false;
        for (const Record& r : mSheet.formulas[anchor->index].attached) {
            if (r.id != rec::ShrFmla || r.body.size() < 10)
                continue;
            const std::size_t size = std::size_t(r.body[8] | (r.body[9] << 8));
            if (r.body.size() < 10 + size)
                return false;
            rgce.assign(r.body.begin() + 10, r.body.begin() + 10 + std::ptrdiff_t(size));
            return true;
        }
        return false;
    }

    const Workbook& mBook;
    Sheet& mSheet;
    bool mChanged = false;
};

// The other sheets and the defined names of the workbook, for formulas that reach them.
class ModelCells final : public WorkbookCells {
public:
    explicit ModelCells(const Workbook& book) : mBook(book)
    {
        for (const Record& r : book.supBooks)
            if (r.id == rec::SupBook)
                mInternal.push_back(r.body.size() >= 4 && u16(r.body, 2) == 0x0401);
    }

    CellValue valueAt(int sheet, int row, int column) const override
    {
        if (sheet < 0 || std::size_t(sheet) >= mBook.sheets.size())
            return CellValue::Error(error_code::kRef);
        return mBook.sheets[std::size_t(sheet)]->value(mBook, row, column);
    }

    std::optional<std::pair<int, int>> sheetsOf(int externIndex) const override
    {
        if (externIndex < 0 || std::size_t(externIndex) >= mBook.externSheets.size())
            return std::nullopt;
        const ExternSheetEntry& entry = mBook.externSheets[std::size_t(externIndex)];
        if (entry.supBook >= mInternal.size() || !mInternal[entry.supBook])
            return std::nullopt; // another workbook
        const int count = int(mBook.sheets.size());
        if (entry.firstSheet >= count || entry.lastSheet >= count || entry.firstSheet > entry.lastSheet)
            return std::nullopt; // a deleted sheet or the workbook itself
        return std::pair<int, int>{entry.firstSheet, entry.lastSheet};
    }

    std::optional<std::vector<std::uint8_t>> nameTokens(int nameIndex) const override
    {
        if (nameIndex < 1 || std::size_t(nameIndex) > mBook.names.size())
            return std::nullopt;
        // NAME: options, key, name length, formula size, 2 unused, sheet, 4 text lengths, then
        // the name (flag byte and characters) and the formula.
        const std::vector<std::uint8_t> body = mBook.names[std::size_t(nameIndex - 1)].record.joined();
        if (body.size() < 15)
            return std::nullopt;
        const std::size_t nameLength = body[3];
        const std::size_t formulaSize = u16(body, 4);
        const std::size_t formulaAt = 15 + nameLength * ((body[14] & 0x01) ? 2 : 1);
        if (formulaAt + formulaSize > body.size())
            return std::nullopt;
        return std::vector<std::uint8_t>(body.begin() + std::ptrdiff_t(formulaAt),
                                         body.begin() + std::ptrdiff_t(formulaAt + formulaSize));
    }

    QString addInName(int externIndex, int nameIndex) const override
    {
        return AddInNameAt(mBook, externIndex, nameIndex);
    }

private:
    const Workbook& mBook;
    std::vector<bool> mInternal; // per SUPBOOK: this workbook's own sheets
};

// Draws that stay the same when a later pass evaluates the same formulas again in the same order.
class RepeatableDraws {
public:
    explicit RepeatableDraws(const std::function<double()>& random) : mRandom(random) {}
    void restart() { mNext = 0; }
    double next()
    {
        if (mNext == mDrawn.size())
            mDrawn.push_back(mRandom());
        return mDrawn[mNext++];
    }

private:
    const std::function<double()>& mRandom;
    std::vector<double> mDrawn;
    std::size_t mNext = 0;
};

} // namespace

void RecalculateWorkbook(Workbook& book, const VolatileInputs* volatiles)
{
    const ModelCells cells(book);
    std::optional<RepeatableDraws> draws;
    VolatileInputs repeatable;
    if (volatiles) {
        repeatable.now = volatiles->now;
        if (volatiles->random) {
            draws.emplace(volatiles->random);
            repeatable.random = [&draws] { return draws->next(); };
        }
    }
    // Formulas reaching other sheets or names are computed in sheet order; passes repeat until
    // nothing changes, so a sheet that reads a later one sees its new values.
    const std::size_t maxPasses = book.sheets.size() + 1;
    for (std::size_t pass = 0; pass < maxPasses; ++pass) {
        if (draws)
            draws->restart();
        bool changed = false;
        for (auto& sheet : book.sheets) {
            if (sheet->kind != Sheet::Kind::Worksheet || sheet->formulas.empty())
                continue;
            RecalcSheet recalc(book, *sheet);
            RecalculateSheet(recalc, &cells, volatiles ? &repeatable : nullptr);
            changed = changed || recalc.changed();
        }
        if (!changed)
            break;
    }
}

} // namespace quorvel::workbook
