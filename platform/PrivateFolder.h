#pragma once

#include <QString>
#include <QTemporaryDir>

namespace quorvel {

// A folder of the program's own in the user's temporary folder, "quorvel-<purpose>-<pid>-XXXXXX",
// readable by the user alone and removed with what it holds when the object goes. A run that is
// killed cannot remove its folder: such folders of processes that are gone are removed when the
// next one is made, as leftover ".part" files are.
class PrivateFolder {
public:
    explicit PrivateFolder(const QString& purpose);

    bool isValid() const { return mFolder.isValid(); }
    QString errorString() const { return mFolder.errorString(); }
    // Why the folder could not be made, naming the temporary folder.
    QString problem() const;
    QString path() const { return mFolder.path(); }
    QString filePath(const QString& name) const { return mFolder.filePath(name); }

private:
    QTemporaryDir mFolder;
};

// Removes from `folder` the private folders of processes that are gone.
void RemoveLeftoverPrivateFolders(const QString& folder);

} // namespace quorvel
