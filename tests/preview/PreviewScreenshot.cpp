// Shows the preview with a sheet picture and writes what the window looks like at zoom 1.0 and
// 2.0, for looking at: preview_screenshot <picture> <output folder>
#include "preview/Form2.h"
#include "resources/tools/ToolMain.h"
#include "tests/support/TestDoubles.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <cstdio>

using quorvel::test::NoMainWindow;

namespace {

// Shows the preview with the picture and writes it at two zooms into the folder; 1 when the
// picture cannot be read or a screenshot cannot be written.
int writeScreenshots(const QStringList& arguments)
{
    const QImage picture(arguments[0]);
    if (picture.isNull()) {
        std::fprintf(stderr, "cannot read the picture %s\n", qPrintable(arguments[0]));
        return 1;
    }
    const QDir output(arguments[1]);
    quorvel::test::FakePlatform fakes;
    NoMainWindow mainWindow;
    quorvel::Form2 form(fakes.platform(), mainWindow, quorvel::PreviewExit{[] {}, [] {}});
    form.setPicture(picture, nullptr);
    form.setExcelFile(output.filePath(QStringLiteral("none.xls")));
    form.showWindow();
    QTest::qWait(200);
    bool saved = form.grab().save(output.filePath(QStringLiteral("preview-zoom-1.0.png")));
    auto* zoomIn = form.findChild<QPushButton*>(QStringLiteral("PushButton1"));
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(zoomIn, Qt::LeftButton);
    QTest::qWait(200);
    saved = form.grab().save(output.filePath(QStringLiteral("preview-zoom-2.0.png"))) && saved;
    std::printf("zoom %.2f, picture box %dx%d\n", form.viewport().zoom(), form.viewport().boxWidth(),
                form.viewport().boxHeight());
    return saved ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return quorvel::tools::RunTool<QApplication>(argc, argv, {"preview_screenshot", "<picture>", "<output folder>"},
                                                 writeScreenshots);
}
