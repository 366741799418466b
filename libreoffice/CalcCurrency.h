#pragma once

#include "UnoSupport.h"

#include "cells/input/TypedInput.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/XFormulaParser.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>

#include <QLocale>
#include <QString>

#include <functional>

namespace quorvel::libreoffice {

// What the currency rules need of a document's number formats.
struct CalcNumberFormats {
    std::function<QString(sal_Int32)> code;          // a key's format code in en-US syntax
    std::function<sal_Int32(const QString&)> key;    // the key of an en-US format code, added when missing
};

// A cell formatted in dollars takes the currency a number typed into it was written in (plain
// amounts the locale's), as the embedded engine gives it. formatKey: the cell's number format.
void FollowTypedCurrency(const css::uno::Reference<css::beans::XPropertySet>& cell, sal_Int32 formatKey,
                         const workbook::TypedInput& input, const QLocale& locale, const CalcNumberFormats& formats);

// Formulas formatted in dollars that add up cells of the sheet show the locale's currency once
// every number they add shows it, as the embedded engine gives them after recalculating.
// r1c1 prints a formula in the English R1C1 notation.
void GiveSumsTheirCurrency(const css::uno::Reference<css::sheet::XSpreadsheet>& sheet,
                           const css::uno::Reference<css::sheet::XFormulaParser>& r1c1, const QLocale& locale,
                           const CalcNumberFormats& formats);

} // namespace quorvel::libreoffice
