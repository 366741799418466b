// Writes the program icon (SVG and bitmaps) and the start-up picture into the resources folder.
// Usage: quorvel_artwork RESOURCES_DIR
#include "Artwork.h"
#include "resources/tools/ToolMain.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

bool save(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "quorvel_artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(path));
    return true;
}

bool saveText(const QString& text, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "quorvel_artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    file.write(text.toUtf8());
    std::printf("wrote %s\n", qPrintable(path));
    return true;
}

// Draws every picture into the resources folder; 1 when one cannot be written.
int drawAll(const QStringList& arguments)
{
    const QDir dir(arguments[0]);
    if (!dir.mkpath(QStringLiteral("Splash")))
        return 1;
    const bool ok = saveText(artwork::svgDocument(artwork::iconShapes(), 256), dir.filePath("quorvel.svg"))
                    && save(artwork::iconImage(256), dir.filePath("quorvel.png"))
                    && save(artwork::iconImage(48), dir.filePath("quorvel-48.png"))
                    && save(artwork::splashImage(), dir.filePath("Splash/splash.png"))
                    && save(artwork::tickImage(12), dir.filePath("check-tick.png"))
                    && save(artwork::tickImage(24), dir.filePath("check-tick@2x.png"));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return quorvel::tools::RunTool<QGuiApplication>(argc, argv, {"quorvel_artwork", "RESOURCES_DIR"}, drawAll);
}
