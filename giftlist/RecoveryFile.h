#pragma once

#include "giftlist/GiftListJson.h"

#include <QString>

namespace quorvel {

// Lists that could not be stored when the system ended the program, kept as JSON for the next
// start: beside the settings file, or where that folder takes no file, under $XDG_STATE_HOME.
struct RecoveryWrite {
    QString path;  // where the lists went; empty when nowhere
    QString error; // why not, when path is empty
};
RecoveryWrite WriteRecoveryFile(const GiftLists& lists);

// The newest recovery file waiting to be offered; empty when there is none.
QString FindRecoveryFile();

// Once offered, a recovery file is renamed so it is not offered again, and kept for the user.
void SetRecoveryFileAside(const QString& path);

} // namespace quorvel
