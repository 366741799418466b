#pragma once

#include "giftlist/sharing/OperationLog.h"
#include "giftlist/sharing/SharedFields.h"

#include <memory>
#include <vector>

namespace quorvel::sharing::testing {

// One computer of a family: its own wall clock (settable, to skew it), its log, and the merged
// list as it last saw it.
struct Device {
    explicit Device(QString name, std::int64_t startMs = 1'765'000'000'000)
        : wallMs(startMs), clock([this] { return wallMs; }), log(NewSharedId(), clock), name(std::move(name))
    {
    }
    Device(const Device&) = delete;

    std::int64_t wallMs;
    HybridClock clock;
    OperationLog log;
    QString name;
    SharedPeople seen;

    // What this device shows after reading the other devices' files.
    void sync(const std::vector<const Device*>& others)
    {
        read.clear();
        for (const Device* other : others)
            read.push_back(other->log.operations());
        remerge();
    }
    PeopleSnapshot shown() const { return VisiblePeople(seen); }
    // An edit in this device's window: the list it shows, changed and stored.
    void edit(const std::function<void(PeopleSnapshot&)>& change)
    {
        PeopleSnapshot people = shown();
        change(people);
        log.record(seen, people);
        remerge();
        wallMs += 1000;
    }

private:
    void remerge()
    {
        std::vector<std::vector<Operation>> logs = read;
        logs.push_back(log.operations());
        seen = MergeOperations(logs);
    }
    std::vector<std::vector<Operation>> read;
};

inline PersonFields Person(const QString& name, const QString& present = {}, const QString& category = QStringLiteral("Family"))
{
    return {{Field::Category, category}, {Field::Order, QStringLiteral("1")}, {Field::Name, name},
            {Field::Present, present}};
}

} // namespace quorvel::sharing::testing
