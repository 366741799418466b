#pragma once

#include <QString>

class QWidget;

namespace quorvel {

class SkinFramework;

// The skin file under the program folder.
QString SkinPath(const QString& programFolder);

// When the skin file is there (an ordinary file): the main window and its option buttons,
// check boxes, frames, labels and picture boxes take the face colour, then the skin is loaded
// and put on the window. Without the file nothing changes and the skin component is not called.
void ApplySkin(QWidget& mainWindow, SkinFramework& skin, const QString& programFolder);

} // namespace quorvel
