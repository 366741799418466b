/*
 * Folds every device's operations into one SharedPerson per id. An operation replaces its field's
 * kept operation only when Wins says it beats it, and it also competes to be the person's newest
 * operation, which decides deletion. Non-Idea statuses and StatusBy operations are gathered on the
 * side to find rival claims once all logs are read.
 */
#include "giftlist/sharing/SharedMerge.h"

#include "giftlist/sharing/SharedFields.h"

#include <QHash>

#include <algorithm>
#include <tuple>

namespace quorvel::sharing {

QString SharedPerson::value(const QString& field) const
{
    const Operation* op = winner(field);
    return op ? op->value : QString();
}

const Operation* SharedPerson::winner(const QString& field) const
{
    const auto found = fields.find(field);
    return found == fields.end() ? nullptr : &found->second;
}

namespace {
bool isClaim(const Operation& op)
{
    return op.field == Field::Status && op.value != QLatin1String("Idea");
}

// Who set a status: the StatusBy its device wrote with it, in the same change.
QString claimant(const std::vector<const Operation*>& statusBys, const Operation& status)
{
    // A Status and the StatusBy written with it share device and clock, as record stamps one
    // change with a single clock reading.
    for (const Operation* by : statusBys)
        if (by->device == status.device && by->clock == status.clock)
            return by->value;
    return {};
}

// Claims on top of the same value as the winning one, from other devices.
std::vector<RivalClaim> rivalClaims(const SharedPerson& person, const std::vector<const Operation*>& claims,
                                    const std::vector<const Operation*>& statusBys)
{
    const Operation* winning = person.winner(Field::Status);
    std::vector<RivalClaim> rivals;
    // Rivals are looked for only while the winning status is a claim; an Idea winner has none.
    if (!winning || !isClaim(*winning))
        return rivals;
    // Claims from the winner's own device are left out, the winner itself among them.
    for (const Operation* claim : claims)
        if (claim->device != winning->device && claim->replaces == winning->replaces)
            rivals.push_back({claim->value, claimant(statusBys, *claim)});
    std::sort(rivals.begin(), rivals.end(), [](const RivalClaim& a, const RivalClaim& b) {
        return std::tie(a.by, a.status) < std::tie(b.by, b.status);
    });
    // Sorting by (by, status) lets unique drop repeats, such as the same claim read from a file
    // and from its conflict copy.
    rivals.erase(std::unique(rivals.begin(), rivals.end()), rivals.end());
    return rivals;
}
} // namespace

SharedPeople MergeOperations(std::span<const std::vector<Operation>> logs)
{
    struct Gathered {
        SharedPerson person;
        const Operation* newest = nullptr;
        std::vector<const Operation*> claims;
        std::vector<const Operation*> statusBys;
    };
    QHash<QString, Gathered> gathered;
    for (const auto& log : logs) {
        for (const Operation& op : log) {
            Gathered& entry = gathered[op.person];
            // The first operation of a field is copied in, and a later one replaces it only if it
            // strictly wins, so an exact duplicate changes nothing.
            const auto [slot, added] = entry.person.fields.try_emplace(op.field, op);
            if (!added && Wins(op, slot->second))
                slot->second = op;
            if (!entry.newest || Wins(op, *entry.newest))
                entry.newest = &op;
            if (isClaim(op))
                entry.claims.push_back(&op);
            else if (op.field == Field::StatusBy)
                entry.statusBys.push_back(&op);
        }
    }
    SharedPeople people;
    for (auto it = gathered.begin(); it != gathered.end(); ++it) {
        SharedPerson& person = people[it.key()];
        person = std::move(it->person);
        person.id = it.key();
        // Example: Deleted at clock 5 and Name at clock 7 leave the person shown; any later
        // operation on any field brings them back.
        person.deleted = it->newest->field == Field::Deleted;
        person.rivalClaims = rivalClaims(person, it->claims, it->statusBys);
    }
    return people;
}

} // namespace quorvel::sharing
