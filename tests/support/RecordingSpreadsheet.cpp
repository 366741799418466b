#include "RecordingSpreadsheet.h"

#include <QFile>

namespace quorvel::test {

void RecordingSpreadsheet::record(const QString& call)
{
    calls.append(call);
    const QString operation = call.section(QLatin1Char(' '), 0, 0);
    const int count = ++mCounts[operation];
    if (failing.contains(operation) || (operation == failOnceOperation && count == failOnceAt))
        throw SpreadsheetError(operation + QStringLiteral(" failed"));
}

namespace {

class Page final : public SpreadsheetPageSetup {
public:
    explicit Page(RecordingSpreadsheet& owner) : mOwner(owner) {}
    void setPrintArea(const QString& a) override { set("PrintArea", a); }
    void setLeftMargin(double p) override { set("LeftMargin", QString::number(p)); }
    void setRightMargin(double p) override { set("RightMargin", QString::number(p)); }
    void setTopMargin(double p) override { set("TopMargin", QString::number(p)); }
    void setBottomMargin(double p) override { set("BottomMargin", QString::number(p)); }
    void setHeaderMargin(double p) override { set("HeaderMargin", QString::number(p)); }
    void setFooterMargin(double p) override { set("FooterMargin", QString::number(p)); }
    void setPrintComments(int v) override { set("PrintComments", QString::number(v)); }
    void setOrientation(int v) override { set("Orientation", QString::number(v)); }
    void setPaperSize(int v) override { set("PaperSize", QString::number(v)); }
    void setZoom(bool z) override { set("Zoom", z ? QStringLiteral("true") : QStringLiteral("false")); }
    void setFitToPagesWide(int n) override { set("FitToPagesWide", QString::number(n)); }
    void setFitToPagesTall(int n) override { set("FitToPagesTall", QString::number(n)); }

private:
    void set(const QString& property, const QString& value)
    {
        mOwner.record(property + QLatin1Char(' ') + value);
        mOwner.page[property] = value;
    }
    RecordingSpreadsheet& mOwner;
};

class Sheet final : public SpreadsheetSheet {
public:
    Sheet(RecordingSpreadsheet& owner, int index) : mOwner(owner), mIndex(index), mPage(owner) {}
    QString name() const override { return mName; }
    void setName(const QString& name) override
    {
        mOwner.record(QStringLiteral("setName %1 %2").arg(mIndex).arg(name));
        mName = name;
    }
    void select() override { mOwner.record(QStringLiteral("selectSheet %1").arg(mIndex)); }
    SpreadsheetPageSetup& pageSetup() override { return mPage; }
    int usedRangeRowCount() override
    {
        mOwner.record(QStringLiteral("usedRangeRowCount"));
        return mOwner.lastUsedRow;
    }
    int usedRangeRow(int n) override
    {
        mOwner.record(QStringLiteral("usedRangeRow %1").arg(n));
        return n;
    }
    void copyUsedRangePicture() override
    {
        mOwner.record(QStringLiteral("copyPicture"));
        mOwner.clipboard().setImage(mOwner.picture);
        if (mOwner.drawing)
            mOwner.clipboard().setDrawing(mOwner.drawing);
    }

private:
    RecordingSpreadsheet& mOwner;
    int mIndex;
    QString mName = QStringLiteral("Sheet1");
    Page mPage;
};

class Book final : public SpreadsheetWorkbook {
public:
    explicit Book(RecordingSpreadsheet& owner) : mOwner(owner), mSheet(owner, 1) {}
    int sheetCount() override { return 1; }
    SpreadsheetSheet& sheet(int n) override
    {
        if (n != 1)
            throw SpreadsheetError(QStringLiteral("No sheet %1").arg(n));
        return mSheet;
    }
    SpreadsheetSheet& activeSheet() override { return mSheet; }
    void saveAs(const QString& path) override
    {
        mOwner.record(QStringLiteral("saveAs ") + path);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw SpreadsheetError(QStringLiteral("Cannot write ") + path);
        file.write("workbook");
    }
    void close() override { mOwner.record(QStringLiteral("close")); }

private:
    RecordingSpreadsheet& mOwner;
    Sheet mSheet;
};

class App final : public SpreadsheetApp {
public:
    explicit App(RecordingSpreadsheet& owner) : mOwner(owner) { ++mOwner.instancesAlive; }
    ~App() override { --mOwner.instancesAlive; }
    QString name() override { return kSpreadsheetAppName; }
    void setScreenUpdating(bool on) override { flag("ScreenUpdating", on); }
    void setDisplayAlerts(bool on) override { flag("DisplayAlerts", on); }
    void setEnableEvents(bool on) override { flag("EnableEvents", on); }
    void setEnableCancelKey(int v) override { mOwner.record("EnableCancelKey " + QString::number(v)); }
    void setCursor(int v) override { mOwner.record("Cursor " + QString::number(v)); }
    void setVisible(bool v) override { flag("Visible", v); }
    SpreadsheetWorkbook& openWorkbook(const QString& path) override
    {
        mOwner.record(QStringLiteral("open ") + path);
        if (!QFile::exists(path))
            throw SpreadsheetError(QStringLiteral("Cannot open ") + path);
        mBooks.push_back(std::make_unique<Book>(mOwner));
        return *mBooks.back();
    }
    int workbookCount() override { return int(mBooks.size()); }
    SpreadsheetWorkbook& workbook(int n) override
    {
        if (n < 1 || n > int(mBooks.size()))
            throw SpreadsheetError(QStringLiteral("No workbook %1").arg(n));
        return *mBooks[size_t(n - 1)];
    }
    int sheetCount() override { return active().sheetCount(); }
    SpreadsheetSheet& sheet(int n) override { return active().sheet(n); }
    SpreadsheetSheet& activeSheet() override { return active().activeSheet(); }
    void selectRange(const QString& a) override { mOwner.record(QStringLiteral("selectRange ") + a); }
    void setActiveCellFormulaR1C1(const QString& t) override { mOwner.record(QStringLiteral("formula ") + t); }
    void mergeSelection() override { mOwner.record(QStringLiteral("merge")); }
    void setSelectionWrapText(bool w) override { flag("wrap", w); }
    void widenColumnsToShowNumbers(const QString& a) override { mOwner.record(QStringLiteral("widen ") + a); }
    double inchesToPoints(double inches) override
    {
        mOwner.record(QStringLiteral("inchesToPoints ") + QString::number(inches));
        return inches * 72.0;
    }
    void quit() override { mOwner.record(QStringLiteral("quit")); }

private:
    void flag(const char* what, bool on) { mOwner.record(QString::fromLatin1(what) + (on ? " true" : " false")); }
    SpreadsheetWorkbook& active()
    {
        if (mBooks.empty())
            throw SpreadsheetError(QStringLiteral("No workbook is open"));
        return *mBooks.back();
    }
    RecordingSpreadsheet& mOwner;
    std::vector<std::unique_ptr<Book>> mBooks;
};

} // namespace

std::unique_ptr<SpreadsheetApp> RecordingSpreadsheet::createInstance()
{
    record(QStringLiteral("createInstance"));
    if (!installed)
        throw SpreadsheetError(QStringLiteral("Cannot create the spreadsheet application"));
    ++instancesCreated;
    return std::make_unique<App>(*this);
}

std::unique_ptr<SpreadsheetApp> RecordingSpreadsheet::attachToRunning()
{
    record(QStringLiteral("attachToRunning"));
    if (!running)
        throw SpreadsheetError(QStringLiteral("No instance is running"));
    return std::make_unique<App>(*this);
}

} // namespace quorvel::test
