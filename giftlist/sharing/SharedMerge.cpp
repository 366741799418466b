#include "giftlist/sharing/SharedMerge.h"

#include "giftlist/sharing/SharedFields.h"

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
    if (!winning || !isClaim(*winning))
        return rivals;
    for (const Operation* claim : claims)
        if (claim->device != winning->device && claim->replaces == winning->replaces)
            rivals.push_back({claim->value, claimant(statusBys, *claim)});
    std::sort(rivals.begin(), rivals.end(), [](const RivalClaim& a, const RivalClaim& b) {
        return std::tie(a.by, a.status) < std::tie(b.by, b.status);
    });
    rivals.erase(std::unique(rivals.begin(), rivals.end()), rivals.end());
    return rivals;
}
} // namespace

SharedPeople MergeOperations(std::span<const std::vector<Operation>> logs)
{
    SharedPeople people;
    std::map<QString, const Operation*> newest;
    std::map<QString, std::vector<const Operation*>> claims;
    std::map<QString, std::vector<const Operation*>> statusBys;
    for (const auto& log : logs) {
        for (const Operation& op : log) {
            SharedPerson& person = people[op.person];
            person.id = op.person;
            const auto [slot, added] = person.fields.try_emplace(op.field, op);
            if (!added && Wins(op, slot->second))
                slot->second = op;
            const Operation*& latest = newest[op.person];
            if (!latest || Wins(op, *latest))
                latest = &op;
            if (isClaim(op))
                claims[op.person].push_back(&op);
            else if (op.field == Field::StatusBy)
                statusBys[op.person].push_back(&op);
        }
    }
    for (auto& [id, person] : people) {
        person.deleted = newest[id]->field == Field::Deleted;
        person.rivalClaims = rivalClaims(person, claims[id], statusBys[id]);
    }
    return people;
}

} // namespace quorvel::sharing
