/*
 * Writes text into Calc cells the way the embedded engine reads typed input. ParseTypedInput
 * classifies the text, and writeTyped stores it as empty, a formula, an error, a number, a boolean
 * or text. writeTyped applies a number format only while the cell still has a General format.
 * Formats are added to the document in en-US syntax, with keys cached by code, and General-ness
 * and en-US codes are cached by key. The formula parser and the formats container are fetched
 * lazily per document; clear() drops them and the en-US code cache.
 */
#include "CalcCellInput.h"

#include "CalcDocument.h"

#include "platform/NumberText.h"
#include "cells/formula/FormulaCompiler.h"
#include "cells/formula/FormulaEvaluator.h"
#include "cells/input/CurrencyFollowing.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/AddressConvention.hpp>
#include <com/sun/star/sheet/FormulaLanguage.hpp>
#include <com/sun/star/sheet/FormulaMapGroup.hpp>
#include <com/sun/star/sheet/XCellAddressable.hpp>
#include <com/sun/star/sheet/XFormulaOpCodeMapper.hpp>
#include <com/sun/star/sheet/XFormulaTokens.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XNumberFormatTypes.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

namespace quorvel::libreoffice {

CalcCellInput::CalcCellInput(CalcWorkbook& workbook, Clock& clock) : mWorkbook(workbook), mClock(clock) {}

void CalcCellInput::clear()
{
    mR1C1Parser.clear();
    mNumberFormats.clear();
    mEnglishCodes.clear();
}

const Reference<css::util::XNumberFormats>& CalcCellInput::numberFormats()
{
    // Fetched from the document once and reused until clear().
    if (!mNumberFormats.is())
        mNumberFormats = Reference<css::util::XNumberFormatsSupplier>(mWorkbook.document(), UNO_QUERY_THROW)->getNumberFormats();
    return mNumberFormats;
}

bool CalcCellInput::isGeneralFormat(sal_Int32 key)
{
    const auto known = mGeneralFormats.constFind(key);
    if (known != mGeneralFormats.constEnd())
        return *known;
    // A key is General when it equals the standard format of its own locale. For example, a format
    // whose locale's standard index is the key itself counts as General, and any other format of
    // that locale does not.
    const bool general = generalFormatBeside(key) == key;
    mGeneralFormats.insert(key, general);
    return general;
}

// The General format of the language the format with this key is in.
sal_Int32 CalcCellInput::generalFormatBeside(sal_Int32 key)
{
    const Reference<css::util::XNumberFormats>& formats = numberFormats();
    const css::lang::Locale locale = formats->getByKey(key)->getPropertyValue("Locale").get<css::lang::Locale>();
    return Reference<css::util::XNumberFormatTypes>(formats, UNO_QUERY_THROW)->getStandardIndex(locale);
}

sal_Int32 CalcCellInput::numberFormatKey(const QString& code)
{
    const auto known = mFormatKeys.constFind(code);
    if (known != mFormatKeys.constEnd())
        return *known;
    // UnoCall names the action in any error it reports.
    const sal_Int32 key = UnoCall(QStringLiteral("Adding the number format \"%1\"").arg(code), [&] {
        const Reference<css::util::XNumberFormats>& formats = numberFormats();
        // Written in en-US syntax; converted to the office's own language so the file carries
        // no language tag in the format.
        const css::lang::Locale english("en", "US", "");
        const ::rtl::OUString text = ToOUString(code);
        try {
            return formats->addNewConverted(text, english, css::lang::Locale());
        } catch (const css::uno::Exception&) {
            const sal_Int32 found = formats->queryKey(text, english, false);
            return found >= 0 ? found : formats->addNew(text, english);
        }
    });
    // Cached per code, so each code reaches the office once per CalcCellInput.
    mFormatKeys.insert(code, key);
    return key;
}

QString CalcCellInput::englishFormatCode(sal_Int32 key)
{
    const auto known = mEnglishCodes.constFind(key);
    if (known != mEnglishCodes.constEnd())
        return *known;
    const Reference<css::util::XNumberFormats>& formats = numberFormats();
    const Reference<css::beans::XPropertySet> format = formats->getByKey(key);
    const ::rtl::OUString code = format->getPropertyValue("FormatString").get<::rtl::OUString>();
    const css::lang::Locale locale = format->getPropertyValue("Locale").get<css::lang::Locale>();
    QString english = ToQString(code);
    // Codes already in en-US are returned as stored.
    if (locale.Language != "en" || locale.Country != "US") {
        try {
            // The conversion adds an en-US format to the document and reads its code back by the
            // returned key.
            const sal_Int32 converted = formats->addNewConverted(code, locale, css::lang::Locale("en", "US", ""));
            english = ToQString(formats->getByKey(converted)->getPropertyValue("FormatString").get<::rtl::OUString>());
        } catch (const css::uno::Exception&) {
            // As the office writes it: the currency symbols it shows read the same in every language.
        }
    }
    mEnglishCodes.insert(key, english);
    return english;
}

CalcNumberFormats CalcCellInput::currencyFormats()
{
    // Both callbacks capture this, so the returned value must not be used after this object is
    // gone.
    return {[this](sal_Int32 key) { return englishFormatCode(key); },
            [this](const QString& code) { return numberFormatKey(code); }};
}

namespace {

// As the embedded engine decides it: a text that cannot be read as a formula at all stays text.
bool readsAsFormula(const Reference<css::table::XCell>& cell, const QString& formula)
{
    // The cell's position is passed so that relative R1C1 references compile against it.
    const css::table::CellAddress at = Reference<css::sheet::XCellAddressable>(cell, UNO_QUERY_THROW)->getCellAddress();
    try {
        std::vector<std::uint8_t> arrayValues;
        workbook::CompileTypedFormulaR1C1(formula, int(at.Row), int(at.Column), nullptr, &arrayValues);
    } catch (const workbook::FormulaError& error) {
        // Only a syntax error makes the text stay text. Any other formula error still counts as a
        // formula.
        return error.kind() != workbook::FormulaError::Kind::Syntax;
    }
    return true;
}

} // namespace

// Formulas come in R1C1 notation with the function names and the "," between arguments of the
// English spreadsheet.
const Reference<css::sheet::XFormulaParser>& CalcCellInput::r1c1Parser()
{
    // Built once per document and reused until clear().
    if (!mR1C1Parser.is()) {
        const Reference<css::lang::XMultiServiceFactory> factory(mWorkbook.document(), UNO_QUERY_THROW);
        Reference<css::sheet::XFormulaParser> parser(factory->createInstance("com.sun.star.sheet.FormulaParser"), UNO_QUERY_THROW);
        const Reference<css::sheet::XFormulaOpCodeMapper> mapper(
            factory->createInstance("com.sun.star.sheet.FormulaOpCodeMapper"), UNO_QUERY_THROW);
        const Reference<css::beans::XPropertySet> options(parser, UNO_QUERY_THROW);
        options->setPropertyValue("FormulaConvention", Any(css::sheet::AddressConvention::XL_R1C1));
        // English first: the parser builds its symbol map for the language set before the map.
        options->setPropertyValue("CompileEnglish", Any(true));
        // Function names come from the English Excel map, without the special opcodes.
        options->setPropertyValue("OpCodeMap", Any(mapper->getAvailableMappings(css::sheet::FormulaLanguage::XL_ENGLISH,
                                                                                 css::sheet::FormulaMapGroup::ALL_EXCEPT_SPECIAL)));
        mR1C1Parser = parser;
    }
    return mR1C1Parser;
}

void CalcCellInput::writeFormula(const Reference<css::table::XCell>& cell, const QString& formula)
{
    const css::table::CellAddress at = Reference<css::sheet::XCellAddressable>(cell, UNO_QUERY_THROW)->getCellAddress();
    // Parsed at the cell's own address, so relative references resolve from that cell.
    const Sequence<css::sheet::FormulaToken> tokens = r1c1Parser()->parseFormula(ToOUString(formula), at);
    Reference<css::sheet::XFormulaTokens>(cell, UNO_QUERY_THROW)->setTokens(tokens);
}

void CalcCellInput::writeTyped(const Reference<css::table::XCell>& cell, const QString& text)
{
    // The embedded engine's reading of typed text, so both engines make the same of it.
    const QLocale locale = UserLocale();
    workbook::TypedInput input;
    try {
        // The clock's date supplies the year for dates typed without one. Parse errors are
        // rethrown as SpreadsheetError with the same description.
        input = workbook::ParseTypedInput(text, locale, mClock.localNow().date());
    } catch (const UserFacingError& error) {
        throw SpreadsheetError(error.description());
    }
    using Kind = workbook::TypedInput::Kind;
    QString formatCode = input.formatCode;
    // Booleans are stored as 1 or 0 and are given the BOOLEAN format code.
    if (input.kind == Kind::Boolean)
        formatCode = QStringLiteral("BOOLEAN");
    sal_Int32 formatKey = -1;
    // The key is looked up before the write, through numberFormatKey's own UnoCall.
    if (!formatCode.isEmpty())
        formatKey = numberFormatKey(formatCode);
    UnoCall(QStringLiteral("Writing \"%1\" into the cell").arg(text), [&] {
        switch (input.kind) {
        case Kind::Empty:
            // An empty formula empties the cell.
            cell->setFormula(::rtl::OUString());
            break;
        case Kind::Formula:
            // When the text does not compile as a formula, the original typed text is stored, so
            // the cell shows exactly what was typed.
            if (readsAsFormula(cell, input.text))
                writeFormula(cell, QLatin1Char('=') + input.text);
            else
                Reference<css::text::XText>(cell, UNO_QUERY_THROW)->setString(ToOUString(text));
            break;
        case Kind::Error:
            // The R1C1 parser with the Excel map reads "#N/A" as a name; the API grammar knows it.
            cell->setFormula(ToOUString(QLatin1Char('=') + workbook::ErrorText(input.error)));
            break;
        case Kind::Number:
        case Kind::Boolean:
            // A boolean is stored as 1.0 or 0.0.
            cell->setValue(input.kind == Kind::Boolean ? double(input.boolean) : input.number);
            break;
        case Kind::Text:
            Reference<css::text::XText>(cell, UNO_QUERY_THROW)->setString(ToOUString(input.text));
            break;
        }
        // Only numbers can follow a typed currency, and only in locales where
        // DollarsFollowCurrency holds.
        const bool mayFollowCurrency = input.kind == Kind::Number && workbook::DollarsFollowCurrency(locale);
        if (formatKey >= 0 || mayFollowCurrency) {
            // Typing formats a cell only while it has the General format; a cell formatted in
            // dollars follows the currency typed.
            const Reference<css::beans::XPropertySet> properties(cell, UNO_QUERY_THROW);
            const sal_Int32 current = properties->getPropertyValue("NumberFormat").get<sal_Int32>();
            // If the current format is General, the typed format replaces it. If the current
            // format is not General and the input is a number, FollowTypedCurrency decides. In any
            // other case the typed format is not applied.
            if (isGeneralFormat(current)) {
                if (formatKey >= 0)
                    properties->setPropertyValue("NumberFormat", Any(formatKey));
            } else if (mayFollowCurrency) {
                FollowTypedCurrency(properties, current, input, locale, currencyFormats());
            }
        }
    });
}

} // namespace quorvel::libreoffice
