#pragma once

#include <QString>

#include <cstdint>

namespace quorvel::workbook {

// A cell's value as a formula sees it and as the picture shows it.
struct CellValue {
    enum class Kind { Empty, Number, Text, Boolean, Error };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text;
    bool boolean = false;
    std::uint8_t error = 0; // BIFF error code: 0x00 #NULL!, 0x07 #DIV/0!, 0x0F #VALUE!, 0x17 #REF!, 0x1D #NAME?, 0x24 #NUM!, 0x2A #N/A

    static CellValue Number(double v) { CellValue c; c.kind = Kind::Number; c.number = v; return c; }
    static CellValue Text(QString t) { CellValue c; c.kind = Kind::Text; c.text = std::move(t); return c; }
    static CellValue Boolean(bool b) { CellValue c; c.kind = Kind::Boolean; c.boolean = b; return c; }
    static CellValue Error(std::uint8_t e) { CellValue c; c.kind = Kind::Error; c.error = e; return c; }
    bool operator==(const CellValue&) const = default;
};

// Read access to the cells of one sheet, rows and columns from 0.
class CellSource {
public:
    virtual ~CellSource() = default;
    virtual CellValue valueAt(int row, int column) const = 0;
};

} // namespace quorvel::workbook
