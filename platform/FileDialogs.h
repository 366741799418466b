#pragma once

#include <QString>

namespace quorvel {

// The save dialog. Returns the chosen path exactly as chosen, or the empty text when cancelled.
// Filters are separated by ";;", the first chosen at the start; selectedFilter, when given,
// receives the one chosen when the dialog closed.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual QString askSaveFileName(const QString& title, const QString& filter, const QString& fileName,
                                    QString* selectedFilter = nullptr) = 0;
    // The folder dialog: an existing folder, or the empty text when cancelled.
    virtual QString askExistingFolder(const QString& title, const QString& start) = 0;
};

// QFileDialog; it neither asks about overwriting nor adds an extension (the caller asks its own question).
class QtFileDialogs final : public FileDialogs {
public:
    QString askSaveFileName(const QString& title, const QString& filter, const QString& fileName,
                            QString* selectedFilter = nullptr) override;
    QString askExistingFolder(const QString& title, const QString& start) override;
};

} // namespace quorvel
