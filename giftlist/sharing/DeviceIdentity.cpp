/*
 * Ties a device id to the machine and settings file that took it through a fingerprint, so
 * settings copied elsewhere get a new id.
 */
#include "giftlist/sharing/DeviceIdentity.h"

#include "giftlist/sharing/SharedFields.h"

#include <QCryptographicHash>
#include <QSysInfo>

namespace quorvel::sharing {

QString MachineFingerprint(const QString& settingsPath)
{
    const QByteArray machine = QSysInfo::machineUniqueId() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' +
                               settingsPath.toUtf8();
    // Hashes the machine id, host name and settings path with SHA-256 and keeps 32 hex digits. A
    // change to any of the three gives another fingerprint.
    return QString::fromLatin1(QCryptographicHash::hash(machine, QCryptographicHash::Sha256).toHex().left(32));
}

DeviceIdentity EnsureDeviceIdentity(const DeviceIdentity& stored, const QString& fingerprint)
{
    if (IsSharedId(stored.id) && stored.fingerprint == fingerprint)
        return stored;
    return {NewSharedId(), fingerprint};
}

} // namespace quorvel::sharing
