// Shows the preview with a sheet picture and writes what the window looks like at zoom 1.0 and
// 2.0, for looking at: preview_screenshot <picture> <output folder>
#include "preview/Form2.h"
#include "tests/support/TestDoubles.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <cstdio>

using quorvel::test::NoMainWindow;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: preview_screenshot <picture> <output folder>\n");
        return 2;
    }
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    if (picture.isNull()) {
        std::fprintf(stderr, "cannot read the picture %s\n", argv[1]);
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[2]));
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
