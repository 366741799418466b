/*
 * Recomputes the formulas of every worksheet. Each sheet is wrapped in a RecalcSheet, which the
 * shared RecalculateSheet reads cells from and writes results to. The whole book is wrapped in a
 * ModelCells, which answers references to other sheets, extern sheets, defined names and add-in
 * names. RecalculateWorkbook repeats passes over the sheets in order while any stored result
 * changed, with at most one more pass than there are sheets. RepeatableDraws records random
 * numbers so that every pass replays the same draws, which keeps RAND from changing results
 * between passes and lets the loop end.
 */
#include "WorkbookRecalculation.h"

#include "biff/AddInNames.h"
#include "biff/WorkbookNaming.h"
#include "cells/formula/FormulaEvaluator.h"
#include "cells/formula/Recalculation.h"
#include "platform/LittleEndian.h"

#include <algorithm>

namespace quorvel::workbook {

namespace {

// A sheet as recalculation sees it, with shared formulas resolved to their tokens.
class RecalcSheet final : public FormulaSheet {
public:
    // Only references are held, so the book and the sheet must outlive this object.
    RecalcSheet(const Workbook& book, Sheet& sheet) : mBook(book), mSheet(sheet) {}

    CellValue valueAt(int row, int column) const override { return mSheet.value(mBook, row, column); }

    std::vector<FormulaCell> formulaCells() const override
    {
        // Formula cells whose index falls outside the formula list are left out.
        std::vector<FormulaCell> cells;
        for (const auto& [key, cell] : mSheet.cells) {
            if (cell.type != Cell::Type::Formula || cell.index >= mSheet.formulas.size())
                continue;
            const Formula& f = mSheet.formulas[cell.index];
            FormulaCell fc;
            fc.row = Sheet::rowOf(key);
            fc.column = Sheet::columnOf(key);
            if (!resolveShared(f, fc.rgce)) {
                // The min guards a tokenSize larger than the stored tokens. For example, tokenSize
                // 7 with 10 bytes gives 7 bytes of rgce and 3 of extra; tokenSize 12 with 10 bytes
                // gives all 10 as rgce and no extra.
                const auto end = f.tokens.begin() + std::ptrdiff_t(std::min<std::size_t>(f.tokenSize, f.tokens.size()));
                fc.rgce.assign(f.tokens.begin(), end);
                // A resolved shared formula gets no extra bytes.
                fc.extra.assign(end, f.tokens.end());
            }
            cells.push_back(std::move(fc));
        }
        return cells;
    }

    void storeResult(int row, int column, const CellValue& value) override
    {
        auto it = mSheet.cells.find(Sheet::key(row, column));
        // A cell that is gone or is no longer a formula gets no result.
        if (it == mSheet.cells.end() || it->second.type != Cell::Type::Formula || it->second.index >= mSheet.formulas.size())
            return;
        CellValue& stored = mSheet.formulas[it->second.index].value;
        // Once set, the flag stays true for the rest of this object's life.
        mChanged = mChanged || !(stored == value);
        stored = value;
    }

    bool changed() const { return mChanged; }

private:
    // ptgExp points at the cell whose SHRFMLA holds the tokens.
    bool resolveShared(const Formula& f, std::vector<std::uint8_t>& rgce) const
    {
        // A ptgExp is exactly 5 bytes: 0x01, then the anchor's row at offset 1 and its column at
        // offset 3, each read as 16 bits by ReadU16.
        if (f.tokenSize != 5 || f.tokens.size() < 5 || f.tokens[0] != 0x01)
            return false;
        const int row = ReadU16(f.tokens, 1);
        const int column = ReadU16(f.tokens, 3);
        const Cell* anchor = mSheet.cell(row, column);
        if (!anchor || anchor->type != Cell::Type::Formula || anchor->index >= mSheet.formulas.size())
            return false;
        // The first SHRFMLA record with at least 10 bytes is used. Its token count sits at offset
        // 8 and its tokens start at offset 10; a count that overruns the body gives up without
        // trying later records.
        for (const Record& r : mSheet.formulas[anchor->index].attached) {
            if (r.id != rec::ShrFmla || r.body.size() < 10)
                continue;
            const std::size_t size = std::size_t(ReadU16(r.body, 8));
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
    explicit ModelCells(const Workbook& book) : mBook(book) {}

    CellValue valueAt(int sheet, int row, int column) const override
    {
        // A sheet index out of range reads as #REF!.
        if (sheet < 0 || std::size_t(sheet) >= mBook.sheets.size())
            return CellValue::Error(error_code::kRef);
        return mBook.sheets[std::size_t(sheet)]->value(mBook, row, column);
    }

    std::optional<std::pair<int, int>> sheetsOf(int externIndex) const override
    {
        return InternalSheetsOf(mBook, externIndex);
    }

    std::optional<std::vector<std::uint8_t>> nameTokens(int nameIndex) const override
    {
        // Name indices count from 1; 0 or one past the end gives no tokens.
        if (nameIndex < 1 || std::size_t(nameIndex) > mBook.names.size())
            return std::nullopt;
        return DefinedNameTokens(mBook.names[std::size_t(nameIndex - 1)]);
    }

    QString addInName(int externIndex, int nameIndex) const override
    {
        return AddInNameAt(mBook, externIndex, nameIndex);
    }

private:
    const Workbook& mBook;
};

// Draws that stay the same when a later pass evaluates the same formulas again in the same order.
class RepeatableDraws {
public:
    // Only a reference to the function is kept, so the function must outlive this object.
    explicit RepeatableDraws(const std::function<double()>& random) : mRandom(random) {}
    void restart() { mNext = 0; }
    double next()
    {
        // A new number is drawn only beyond the recorded ones. If pass one draws 3 times, then
        // after restart pass two reuses those 3 and a fourth call draws one new number.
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
            // The lambda captures draws by reference, so each pass's restart affects every later
            // call.
            repeatable.random = [&draws] { return draws->next(); };
        }
    }
    // Formulas reaching other sheets or names are computed in sheet order; passes repeat until
    // nothing changes, so a sheet that reads a later one sees its new values.
    const std::size_t maxPasses = book.sheets.size() + 1;
    // With 3 sheets there are at most 4 passes.
    for (std::size_t pass = 0; pass < maxPasses; ++pass) {
        if (draws)
            draws->restart();
        bool changed = false;
        for (auto& sheet : book.sheets) {
            if (sheet->kind != Sheet::Kind::Worksheet || sheet->formulas.empty())
                continue;
            RecalcSheet recalc(book, *sheet);
            // When no volatiles were given, nullptr is passed instead of the repeatable inputs.
            RecalculateSheet(recalc, &cells, volatiles ? &repeatable : nullptr);
            changed = changed || recalc.changed();
        }
        // A full pass that stored no different value ends the loop early.
        if (!changed)
            break;
    }
}

} // namespace quorvel::workbook
