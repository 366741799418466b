#pragma once

#include <QString>

namespace quorvel::sharing {

// This device's id in the shared folder, with the fingerprint of the machine that took it.
struct DeviceIdentity {
    QString id;
    QString fingerprint;
};

// The machine and settings file this runs on: settings copied to another computer (or another
// user) come with the id but not with this.
QString MachineFingerprint(const QString& settingsPath);

// The stored identity when it was taken here; a new one when there is none, it is damaged, or it
// came with settings copied from elsewhere, so two computers never write one file.
DeviceIdentity EnsureDeviceIdentity(const DeviceIdentity& stored, const QString& fingerprint);

} // namespace quorvel::sharing
