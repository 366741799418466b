#pragma once

#include "giftlist/sharing/SharedListSync.h"

#include <QDialog>

#include <optional>

class QLineEdit;

namespace quorvel {

class FileDialogs;
class MessageBoxes;

// Sharing the list with the family's other computers, as `quorvel share` sets it: the folder a
// sync engine keeps in step, and the name this computer's claims carry. "Share" refuses a folder
// or name that cannot be used, with a warning, and keeps the dialog open; "Stop sharing" turns
// sharing off.
class SharingDialog final : public QDialog {
    Q_OBJECT
public:
    SharingDialog(const std::optional<sharing::SharingSettings>& current, FileDialogs& dialogs, MessageBoxes& messages,
                  QWidget* parent);

    // What was chosen, once accepted; none: stop sharing.
    std::optional<sharing::SharingSettings> chosen() const;

    void accept() override;

private:
    void chooseFolder();

    FileDialogs& mDialogs;
    MessageBoxes& mMessages;
    QLineEdit* mFolder = nullptr;
    QLineEdit* mName = nullptr;
    bool mOff = false;
};

} // namespace quorvel
