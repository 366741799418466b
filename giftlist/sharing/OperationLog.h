#pragma once

#include "giftlist/sharing/HybridClock.h"
#include "giftlist/sharing/Operation.h"
#include "giftlist/sharing/SharedMerge.h"

#include <QString>

#include <map>
#include <vector>

namespace quorvel::sharing {

// One person's fields as the store holds them (field name to value), by person id.
using PersonFields = std::map<QString, QString>;
using PeopleSnapshot = std::map<QString, PersonFields>;

// The people the merge shows (deleted ones left out), as a snapshot.
PeopleSnapshot VisiblePeople(const SharedPeople& merged);

// This device's own changes: the operations its file holds.
class OperationLog {
public:
    OperationLog(QString device, HybridClock& clock);

    // What this device's file held; later operations continue its sequence.
    void load(std::vector<Operation> operations);

    // Records as operations what turned the merged list into `after`: changed fields, new people
    // and deletions, all under one clock reading. Returns how many operations were added.
    int record(const SharedPeople& merged, const PeopleSnapshot& after);

    // Keeps only the newest of this device's operations per (person, field).
    void compact();

    const QString& device() const { return mDevice; }
    const std::vector<Operation>& operations() const { return mOperations; }

private:
    void add(const SharedPeople& merged, HlcTimestamp clock, const QString& person, const QString& field,
             const QString& value);

    QString mDevice;
    HybridClock& mClock;
    std::vector<Operation> mOperations;
    std::uint64_t mSequence = 0;
};

} // namespace quorvel::sharing
