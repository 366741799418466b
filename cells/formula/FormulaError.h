#pragma once

#include "platform/ErrorReport.h"

namespace quorvel::workbook {

// A formula that cannot be read or stored; the text names what is wrong.
class FormulaError : public UserFacingError {
public:
    // Syntax: the text cannot be read as a formula at all. UnknownName: it reads as a formula
    // but names something that does not exist (a function, a name, a reference outside the sheet).
    enum class Kind { Syntax, UnknownName };

    explicit FormulaError(const QString& description, Kind kind = Kind::Syntax)
        : UserFacingError(description), mKind(kind)
    {
    }
    Kind kind() const { return mKind; }

private:
    Kind mKind;
};

} // namespace quorvel::workbook
