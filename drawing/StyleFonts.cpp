/*
 * Builds the screen font and metrics for a style index on first use and caches them in an optional
 * slot. The slots are sized to the layout's styles at construction, so style must be below that
 * count.
 */
#include "StyleFonts.h"

#include "ScreenFonts.h"

namespace quorvel::workbook {

StyleFonts::StyleFonts(const SheetLayout& layout) : mLayout(layout), mEntries(layout.styles.size()) {}

const StyleFonts::Entry& StyleFonts::entry(int style)
{
    std::optional<Entry>& e = mEntries[style];
    if (!e) {
        QFont f = ScreenFont(mLayout.styles[style].font);
        e.emplace(Entry{f, QFontMetrics(f)});
    }
    return *e;
}

const QFont& StyleFonts::font(int style)
{
    return entry(style).font;
}

const QFontMetrics& StyleFonts::metrics(int style)
{
    return entry(style).metrics;
}

} // namespace quorvel::workbook
