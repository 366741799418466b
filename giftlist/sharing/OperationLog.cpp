/*
 * Turns what changed between the merged list and an edited snapshot into this device's own
 * operations. load takes over the operations its file held. record appends one operation per
 * changed field and a Deleted per vanished person, all under one reading of the HybridClock it
 * holds by reference. compact then keeps one winner per (person, field).
 */
#include "giftlist/sharing/OperationLog.h"

#include "giftlist/sharing/SharedFields.h"

#include <algorithm>

namespace quorvel::sharing {

PeopleSnapshot VisiblePeople(const SharedPeople& merged)
{
    PeopleSnapshot people;
    // Deleted people are left out whole, and the Deleted field itself is dropped from everyone
    // else.
    for (const auto& [id, person] : merged) {
        if (person.deleted)
            continue;
        PersonFields& fields = people[id];
        for (const auto& [field, op] : person.fields)
            if (field != Field::Deleted)
                fields[field] = op.value;
    }
    return people;
}

OperationLog::OperationLog(QString device, HybridClock& clock) : mDevice(std::move(device)), mClock(clock) {}

void OperationLog::load(std::vector<Operation> operations)
{
    mOperations = std::move(operations);
    for (const Operation& op : mOperations) {
        // Loaded sequences 3, 7 and 5 leave mSequence at 7, so the next added operation gets 8.
        mSequence = std::max(mSequence, op.sequence);
        mClock.observe(op.clock);
    }
}

int OperationLog::record(const SharedPeople& merged, const PeopleSnapshot& after)
{
    for (const auto& [id, person] : merged)
        for (const auto& [field, op] : person.fields)
            mClock.observe(op.clock);
    const std::size_t before = mOperations.size();
    const PeopleSnapshot visible = VisiblePeople(merged);
    HlcTimestamp clock;
    // The clock is read at most once, and only when something is added, so every operation of one
    // record shares that clock and differs only by sequence.
    auto stamp = [&]() {
        if (clock.isZero())
            clock = mClock.now();
        return clock;
    };
    for (const auto& [id, fields] : after) {
        const auto shown = visible.find(id);
        for (const auto& [field, value] : fields) {
            // A deleted person comes back whole: every field is written again.
            const bool same = shown != visible.end() && shown->second.contains(field) && shown->second.at(field) == value;
            if (!same)
                add(merged, stamp(), id, field, value);
        }
    }
    for (const auto& [id, fields] : visible)
        if (!after.contains(id))
            add(merged, stamp(), id, Field::Deleted, QStringLiteral("1"));
    return static_cast<int>(mOperations.size() - before);
}

void OperationLog::add(const SharedPeople& merged, HlcTimestamp clock, const QString& person, const QString& field,
                       const QString& value)
{
    HlcTimestamp replaces;
    if (const auto found = merged.find(person); found != merged.end())
        if (const Operation* current = found->second.winner(field))
            replaces = current->clock;
    // Pre-increment: the first operation after an empty load gets sequence 1.
    mOperations.push_back({clock, mDevice, ++mSequence, person, field, value, replaces});
}

void OperationLog::compact()
{
    std::map<std::pair<QString, QString>, const Operation*> newest;
    for (const Operation& op : mOperations) {
        const Operation*& kept = newest[{op.person, op.field}];
        if (!kept || Wins(op, *kept))
            kept = &op;
    }
    std::vector<Operation> compacted;
    compacted.reserve(newest.size());
    for (const auto& [key, op] : newest)
        compacted.push_back(*op);
    // The map orders by (person, field); sorting by sequence puts the survivors back in the order
    // they were added.
    std::sort(compacted.begin(), compacted.end(),
              [](const Operation& a, const Operation& b) { return a.sequence < b.sequence; });
    mOperations = std::move(compacted);
}

} // namespace quorvel::sharing
