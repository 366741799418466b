#include "FileDialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace quorvel {

QString QtFileDialogs::askSaveFileName(const QString& title, const QString& filter, const QString& fileName,
                                      QString* selectedFilter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, fileName, filter, selectedFilter,
                                        QFileDialog::DontConfirmOverwrite);
}

} // namespace quorvel
