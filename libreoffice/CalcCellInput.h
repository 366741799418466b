#pragma once

#include "CalcCurrency.h"
#include "UnoSupport.h"

#include "platform/Clock.h"

#include <com/sun/star/sheet/XFormulaParser.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>

#include <QHash>
#include <QString>

namespace quorvel::libreoffice {

class CalcWorkbook;

// Text typed into the cells of one document, read as the embedded engine reads it, and the
// document's number formats that typing and the currency rules use.
class CalcCellInput {
public:
    // The clock gives the year of dates typed without one.
    CalcCellInput(CalcWorkbook& workbook, Clock& clock);

    // The text goes into the cell as if typed.
    void writeTyped(const css::uno::Reference<css::table::XCell>& cell, const QString& text);
    const css::uno::Reference<css::sheet::XFormulaParser>& r1c1Parser();
    bool isGeneralFormat(sal_Int32 key);
    sal_Int32 generalFormatBeside(sal_Int32 key);
    CalcNumberFormats currencyFormats();
    // Lets go of the document's parser and formats once it is closed.
    void clear();

private:
    const css::uno::Reference<css::util::XNumberFormats>& numberFormats();
    sal_Int32 numberFormatKey(const QString& code);
    // A format's code in en-US syntax (the office writes codes in its own language).
    QString englishFormatCode(sal_Int32 key);
    void writeFormula(const css::uno::Reference<css::table::XCell>& cell, const QString& formula);

    CalcWorkbook& mWorkbook;
    Clock& mClock;
    css::uno::Reference<css::sheet::XFormulaParser> mR1C1Parser;
    css::uno::Reference<css::util::XNumberFormats> mNumberFormats;
    QHash<QString, sal_Int32> mFormatKeys;
    QHash<sal_Int32, bool> mGeneralFormats;
    QHash<sal_Int32, QString> mEnglishCodes;
};

} // namespace quorvel::libreoffice
