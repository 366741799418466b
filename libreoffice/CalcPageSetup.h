#pragma once

#include "UnoSupport.h"

#include "generate/SpreadsheetApp.h"

#include <com/sun/star/beans/XPropertySet.hpp>

#include <QString>

namespace quorvel::libreoffice {

class CalcSheet;

// The page style of one sheet. Calc keeps page settings in page styles that sheets share, so a
// sheet gets a style of its own before the first change.
class CalcPageSetup final : public SpreadsheetPageSetup {
public:
    explicit CalcPageSetup(CalcSheet& sheet) : mSheet(sheet) {}

    void setPrintArea(const QString& a1Range) override;
    void setLeftMargin(double points) override;
    void setRightMargin(double points) override;
    void setTopMargin(double points) override;
    void setBottomMargin(double points) override;
    void setHeaderMargin(double points) override;
    void setFooterMargin(double points) override;
    void setPrintComments(int value) override;
    void setOrientation(int value) override;
    void setPaperSize(int value) override;
    void setZoom(bool zoom) override;
    void setFitToPagesWide(int pages) override;
    void setFitToPagesTall(int pages) override;

private:
    css::uno::Reference<css::beans::XPropertySet> ownStyle();
    void set(const char* property, const css::uno::Any& value, const QString& what);
    void setMargin(const char* property, double points, const QString& what);
    void setHeaderOrFooter(const char* property, double points, const QString& what);
    void applyFitToPages();

    CalcSheet& mSheet;
    bool mZoomOff = false;
    int mPagesWide = 0;
    int mPagesTall = 0;
};

} // namespace quorvel::libreoffice
