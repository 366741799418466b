#pragma once

#include "SheetLayout.h"

#include <QFont>
#include <QFontMetrics>

#include <optional>
#include <vector>

namespace quorvel::workbook {

// The screen font and its metrics for each style of a layout, made once per picture.
class StyleFonts {
public:
    explicit StyleFonts(const SheetLayout& layout);

    const QFont& font(int style);
    const QFontMetrics& metrics(int style);
    int textWidth(int style, const QString& text) { return metrics(style).horizontalAdvance(text); }

private:
    struct Entry {
        QFont font;
        QFontMetrics metrics;
    };
    const Entry& entry(int style);

    const SheetLayout& mLayout;
    std::vector<std::optional<Entry>> mEntries;
};

} // namespace quorvel::workbook
