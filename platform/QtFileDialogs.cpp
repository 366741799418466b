#include "FileDialogs.h"

#include "DialogOwner.h"

#include <QFileDialog>

namespace quorvel {

QString QtFileDialogs::askSaveFileName(const QString& title, const QString& filter, const QString& fileName,
                                      QString* selectedFilter)
{
    QFileDialog dialog(nullptr, title, fileName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    StandOverActiveWindow(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().value(0);
}

QString QtFileDialogs::askExistingFolder(const QString& title, const QString& start)
{
    QFileDialog dialog(nullptr, title, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    StandOverActiveWindow(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace quorvel
