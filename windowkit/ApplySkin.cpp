#include "ApplySkin.h"

#include "FaceColor.h"
#include "SkinFramework.h"
#include "platform/Files.h"

#include <QFileInfo>
#include <QWidget>

namespace quorvel {

QString SkinPath(const QString& programFolder)
{
    return JoinPath(programFolder, QStringLiteral("x/o.cjs"));
}

void ApplySkin(QWidget& mainWindow, SkinFramework& skin, const QString& programFolder)
{
    const QString path = SkinPath(programFolder);
    const QFileInfo info(path);
    if (!info.isFile() || info.isHidden())
        return;
    PaintControlsFaceColor(mainWindow, true);
    skin.LoadSkin(path, QString());
    skin.setApplyOptions(skin.applyOptions() | SkinFramework::kSkinWindows);
    skin.setSkinNewWindows(true);
    skin.setSkinMessageBoxes(true);
    skin.ApplyWindow(mainWindow);
}

} // namespace quorvel
