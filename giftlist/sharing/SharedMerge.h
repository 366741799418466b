#pragma once

#include "giftlist/sharing/Operation.h"

#include <QString>

#include <map>
#include <span>
#include <vector>

namespace quorvel::sharing {

// Someone else who set a status on top of the same value, unaware of the winning claim.
struct RivalClaim {
    QString status;
    QString by;
    bool operator==(const RivalClaim&) const = default;
};

// One person as every device agrees on them.
struct SharedPerson {
    QString id;
    // The winning operation of each field the person has.
    std::map<QString, Operation> fields;
    bool deleted = false;
    std::vector<RivalClaim> rivalClaims;

    QString value(const QString& field) const;
    // The winning operation of field, or nullptr.
    const Operation* winner(const QString& field) const;
};

using SharedPeople = std::map<QString, SharedPerson>;

// Every device's operations merged: per (person, field) the highest (clock, device, sequence)
// wins; a person is deleted while their newest operation is the delete. The result does not
// depend on the order of the logs nor of the operations in them, and duplicates change nothing.
SharedPeople MergeOperations(std::span<const std::vector<Operation>> logs);

} // namespace quorvel::sharing
