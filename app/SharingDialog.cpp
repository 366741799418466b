/*
 * A dialog that edits the sharing settings. It holds folder and name boxes filled from the current
 * settings, a Choose button that opens a folder picker, and Share, Stop sharing and Cancel
 * buttons. chosen turns the boxes into SharingSettings, or none after Stop sharing. accept checks
 * that choice with SharingSettingsProblem and, when a problem comes back, shows it as a warning
 * and keeps the dialog open.
 */
#include "SharingDialog.h"

#include "windowkit/FocusFrame.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

using sharing::SharingSettings;

namespace {

// The given name serves as both the object name and the accessible name, so screen readers read
// the box by it.
QLineEdit* box(const QString& name, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setAccessibleName(name);
    edit->setMinimumWidth(260);
    return edit;
}

} // namespace

SharingDialog::SharingDialog(const std::optional<SharingSettings>& current, FileDialogs& dialogs,
                             MessageBoxes& messages, QWidget* parent)
    : QDialog(parent), mDialogs(dialogs), mMessages(messages)
{
    setObjectName(QStringLiteral("SharingDialog"));
    setWindowTitle(QStringLiteral("Share the list"));
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(QStringLiteral("Plan one list on the family's computers: choose a folder that Syncthing, "
                                           "Nextcloud or a network share keeps in step, on each computer. Your name "
                                           "shows beside the statuses you set (\"Bought by Anna\")."),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* form = new QFormLayout;
    mFolder = box(QStringLiteral("Shared folder"), current ? current->folder : QString(), this);
    auto* choose = new QPushButton(QStringLiteral("C&hoose\u2026"), this);
    choose->setObjectName(QStringLiteral("ChooseFolder"));
    connect(choose, &QPushButton::clicked, this, &SharingDialog::chooseFolder);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(mFolder);
    folderRow->addWidget(choose);
    auto* folderLabel = new QLabel(QStringLiteral("&Folder:"), this);
    folderLabel->setBuddy(mFolder);
    form->addRow(folderLabel, folderRow);
    mName = box(QStringLiteral("Your name"), current ? current->name : QString(), this);
    auto* nameLabel = new QLabel(QStringLiteral("Your &name:"), this);
    nameLabel->setBuddy(mName);
    form->addRow(nameLabel, mName);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* share = buttons->addButton(QStringLiteral("&Share"), QDialogButtonBox::AcceptRole);
    share->setObjectName(QStringLiteral("Share"));
    share->setDefault(true);
    QPushButton* off = buttons->addButton(QStringLiteral("S&top sharing"), QDialogButtonBox::DestructiveRole);
    off->setObjectName(QStringLiteral("StopSharing"));
    // Stop sharing can be pressed only when sharing is on now.
    off->setEnabled(current.has_value());
    connect(share, &QPushButton::clicked, this, &SharingDialog::accept);
    connect(off, &QPushButton::clicked, this, [this] {
        mOff = true;
        // Goes straight to QDialog::accept and skips the check in accept. Once mOff is set, chosen
        // returns none, which that check cannot take.
        QDialog::accept();
    });
    // Cancel closes the dialog with nothing chosen.
    connect(buttons, &QDialogButtonBox::rejected, this, &SharingDialog::reject);
    layout->addWidget(buttons);
    new FocusFrame(*this);
}

std::optional<SharingSettings> SharingDialog::chosen() const
{
    if (mOff)
        return std::nullopt;
    // The name is trimmed; the folder is kept as typed.
    return SharingSettings{mFolder->text(), mName->text().trimmed()};
}

void SharingDialog::accept()
{
    // Only Share reaches this accept, and mOff is still false then, so chosen holds settings.
    if (const QString problem = sharing::SharingSettingsProblem(*chosen()); !problem.isEmpty()) {
        mMessages.warn(problem);
        return;
    }
    QDialog::accept();
}

void SharingDialog::chooseFolder()
{
    const QString folder = mDialogs.askExistingFolder(QStringLiteral("Shared folder"), mFolder->text());
    // A cancelled picker gives an empty folder, and the box keeps its text.
    if (!folder.isEmpty())
        mFolder->setText(folder);
}

} // namespace quorvel
