/*
 * Applies a sheet's page setup through Calc's page styles. Every change goes through ownStyle,
 * which first gives this sheet a page style of its own when the style it has is shared, so another
 * sheet is never changed by it. Margins in points become 1/100 mm, header and footer margins only
 * switch them on or off, and paper size and orientation keep the style's Size and IsLandscape
 * consistent. Zoom and fit-to-pages settings are stored in mZoomOff, mPagesWide and mPagesTall
 * across calls, and the page counts are written only while zoom is off.
 */
#include "CalcPageSetup.h"

#include "CalcDocument.h"

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/PropertyAttribute.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XPrintAreas.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>

#include <cmath>

namespace quorvel::libreoffice {

namespace {

css::table::CellRangeAddress addressOf(const Reference<css::table::XCellRange>& range)
{
    return Reference<css::sheet::XCellRangeAddressable>(range, UNO_QUERY_THROW)->getRangeAddress();
}

// Paper sizes by the spreadsheet's numbers, portrait, in 1/100 mm.
bool paperSize(int value, css::awt::Size& size)
{
    switch (value) {
    case 1: size = css::awt::Size(21590, 27940); return true; // Letter
    case 5: size = css::awt::Size(21590, 35560); return true; // Legal
    case 8: size = css::awt::Size(29700, 42000); return true; // A3
    case 9: size = css::awt::Size(21000, 29700); return true; // A4
    case 11: size = css::awt::Size(14800, 21000); return true; // A5
    default: return false;
    }
}

css::awt::Size oriented(css::awt::Size size, bool landscape)
{
    // A requested orientation different from the current one swaps the sides: A4 at 21000 x 29700
    // becomes 29700 x 21000 for landscape.
    const bool isLandscape = size.Width > size.Height;
    if (isLandscape != landscape)
        std::swap(size.Width, size.Height);
    return size;
}

} // namespace

Reference<css::beans::XPropertySet> CalcPageSetup::ownStyle()
{
    const Reference<css::beans::XPropertySet> sheetProperties(mSheet.uno(), UNO_QUERY_THROW);
    const ::rtl::OUString styleName = sheetProperties->getPropertyValue("PageStyle").get<::rtl::OUString>();
    const Reference<css::style::XStyleFamiliesSupplier> families(mSheet.workbook().document(), UNO_QUERY_THROW);
    const Reference<css::container::XNameContainer> pageStyles(
        families->getStyleFamilies()->getByName("PageStyles"), UNO_QUERY_THROW);
    const Reference<css::beans::XPropertySet> style(pageStyles->getByName(styleName), UNO_QUERY_THROW);

    // This sheet always uses its own style, so users is at least 1, and a style counted only once
    // belongs to this sheet alone.
    int users = 0;
    const int count = mSheet.workbook().sheetCount();
    for (int n = 1; n <= count; ++n) {
        const Reference<css::beans::XPropertySet> other(mSheet.workbook().calcSheet(n).uno(), UNO_QUERY_THROW);
        if (other->getPropertyValue("PageStyle").get<::rtl::OUString>() == styleName)
            ++users;
    }
    if (users <= 1)
        return style;

    // Shared: copy it into a style of this sheet's own, so the change stays on this sheet.
    const Reference<css::lang::XMultiServiceFactory> factory(mSheet.workbook().document(), UNO_QUERY_THROW);
    const Reference<css::beans::XPropertySet> copy(
        factory->createInstance("com.sun.star.style.PageStyle"), UNO_QUERY_THROW);
    ::rtl::OUString copyName = ToOUString(QStringLiteral("Quorvel ") + mSheet.name());
    // The copy's name is the first free one: for sheet "Data", if "Quorvel Data" is taken,
    // "Quorvel Data 2" is tried, then 3, and so on.
    for (int suffix = 2; pageStyles->hasByName(copyName); ++suffix)
        copyName = ToOUString(QStringLiteral("Quorvel %1 %2").arg(mSheet.name()).arg(suffix));
    // The copy is inserted into the family before its properties are copied.
    pageStyles->insertByName(copyName, Any(copy));
    const Sequence<css::beans::Property> properties = style->getPropertySetInfo()->getProperties();
    for (const css::beans::Property& property : properties) {
        // Read-only properties cannot be set on the copy and are skipped.
        if (property.Attributes & css::beans::PropertyAttribute::READONLY)
            continue;
        try {
            copy->setPropertyValue(property.Name, style->getPropertyValue(property.Name));
        } catch (const css::uno::Exception&) {
            // Properties that only make sense together with others; the defaults stand.
        }
    }
    // Once the sheet points at the copy it is that copy's only user, so later calls return the
    // copy and never copy again.
    sheetProperties->setPropertyValue("PageStyle", Any(copyName));
    return copy;
}

void CalcPageSetup::set(const char* property, const Any& value, const QString& what)
{
    // ownStyle runs on every change and counts the users of the style across all sheets each time.
    UnoCall(what, [&] { ownStyle()->setPropertyValue(::rtl::OUString::createFromAscii(property), value); });
}

void CalcPageSetup::setMargin(const char* property, double points, const QString& what)
{
    if (!std::isfinite(points) || points < 0)
        throw SpreadsheetError(what + QStringLiteral(": a margin must be a number of points from 0 up."));
    set(property, Any(sal_Int32(std::lround(points * 2540.0 / 72.0))), what);
}

// Calc places a header inside the top margin and has no distance of its own for it; a header
// margin of 0 (or a footer margin of 0) means none is printed.
void CalcPageSetup::setHeaderOrFooter(const char* property, double points, const QString& what)
{
    if (!std::isfinite(points) || points < 0)
        throw SpreadsheetError(what + QStringLiteral(": a margin must be a number of points from 0 up."));
    set(property, Any(points > 0), what);
}

void CalcPageSetup::setPrintArea(const QString& a1Range)
{
    const QString what = QStringLiteral("Setting the print area to \"%1\"").arg(a1Range);
    Sequence<css::table::CellRangeAddress> areas;
    // An empty address sets an empty list, which clears the sheet's print areas.
    if (!a1Range.isEmpty())
    {
        const css::table::CellRangeAddress area = UnoCall(what, [&] { return addressOf(mSheet.range(a1Range)); });
        areas = Sequence<css::table::CellRangeAddress>(&area, 1);
    }
    UnoCall(what, [&] { Reference<css::sheet::XPrintAreas>(mSheet.uno(), UNO_QUERY_THROW)->setPrintAreas(areas); });
}

void CalcPageSetup::setLeftMargin(double points) { setMargin("LeftMargin", points, QStringLiteral("Setting the left margin")); }
void CalcPageSetup::setRightMargin(double points) { setMargin("RightMargin", points, QStringLiteral("Setting the right margin")); }
void CalcPageSetup::setTopMargin(double points) { setMargin("TopMargin", points, QStringLiteral("Setting the top margin")); }
void CalcPageSetup::setBottomMargin(double points) { setMargin("BottomMargin", points, QStringLiteral("Setting the bottom margin")); }
void CalcPageSetup::setHeaderMargin(double points) { setHeaderOrFooter("HeaderIsOn", points, QStringLiteral("Setting the header margin")); }
void CalcPageSetup::setFooterMargin(double points) { setHeaderOrFooter("FooterIsOn", points, QStringLiteral("Setting the footer margin")); }

void CalcPageSetup::setPrintComments(int value)
{
    // -4142: none; 1: at the end of the sheet; 16: as displayed, which Calc can only print at the end.
    if (value != -4142 && value != 1 && value != 16)
        throw SpreadsheetError(QStringLiteral("Setting the printing of comments: %1 is not a valid choice.").arg(value));
    set("PrintAnnotations", Any(value != -4142), QStringLiteral("Setting the printing of comments"));
}

void CalcPageSetup::setOrientation(int value)
{
    const QString what = QStringLiteral("Setting the page orientation");
    if (value != 1 && value != 2)
        throw SpreadsheetError(what + QStringLiteral(": %1 is neither portrait (1) nor landscape (2).").arg(value));
    const bool landscape = value == 2;
    UnoCall(what, [&] {
        const Reference<css::beans::XPropertySet> style = ownStyle();
        // The size is read before IsLandscape changes and written back in the new orientation, so
        // the two never disagree.
        const css::awt::Size size = style->getPropertyValue("Size").get<css::awt::Size>();
        style->setPropertyValue("IsLandscape", Any(landscape));
        style->setPropertyValue("Size", Any(oriented(size, landscape)));
    });
}

void CalcPageSetup::setPaperSize(int value)
{
    const QString what = QStringLiteral("Setting the paper size");
    css::awt::Size size;
    if (!paperSize(value, size))
        throw SpreadsheetError(what + QStringLiteral(": paper size %1 is not supported.").arg(value));
    UnoCall(what, [&] {
        const Reference<css::beans::XPropertySet> style = ownStyle();
        // The new paper keeps the style's current orientation.
        const bool landscape = style->getPropertyValue("IsLandscape").get<bool>();
        style->setPropertyValue("Size", Any(oriented(size, landscape)));
    });
}

void CalcPageSetup::setZoom(bool zoom)
{
    // The page counts are kept when zoom turns on, so turning it off again brings them back.
    mZoomOff = !zoom;
    if (zoom) {
        // No percentage is given: print at full size.
        UnoCall(QStringLiteral("Setting the zoom"), [&] {
            const Reference<css::beans::XPropertySet> style = ownStyle();
            style->setPropertyValue("PageScale", Any(sal_Int16(100)));
        });
        return;
    }
    applyFitToPages();
}

void CalcPageSetup::setFitToPagesWide(int pages)
{
    // The range 0 to 1000 also fits the sal_Int16 the style takes.
    if (pages < 0 || pages > 1000)
        throw SpreadsheetError(QStringLiteral("Setting the pages wide: %1 is not a page count.").arg(pages));
    mPagesWide = pages;
    applyFitToPages();
}

void CalcPageSetup::setFitToPagesTall(int pages)
{
    if (pages < 0 || pages > 1000)
        throw SpreadsheetError(QStringLiteral("Setting the pages tall: %1 is not a page count.").arg(pages));
    mPagesTall = pages;
    applyFitToPages();
}

// The page counts decide the scale only once zoom is off, as in the spreadsheet's own model.
void CalcPageSetup::applyFitToPages()
{
    // With zoom on, or with both counts 0, nothing is written. If only one count is set, the other
    // is written as 0.
    if (!mZoomOff || (mPagesWide == 0 && mPagesTall == 0))
        return;
    UnoCall(QStringLiteral("Fitting the print area to pages"), [&] {
        const Reference<css::beans::XPropertySet> style = ownStyle();
        style->setPropertyValue("ScaleToPagesX", Any(sal_Int16(mPagesWide)));
        style->setPropertyValue("ScaleToPagesY", Any(sal_Int16(mPagesTall)));
    });
}

} // namespace quorvel::libreoffice
