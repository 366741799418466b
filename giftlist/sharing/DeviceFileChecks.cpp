/*
 * Holds the checks that both device-file readers share: the file's device id and name, and each
 * operation's clocks, sequence, person, field and value. Each check returns the first problem in
 * words, or an empty string.
 */
#include "giftlist/sharing/DeviceFileChecks.h"

#include "giftlist/sharing/SharedFields.h"

namespace quorvel::sharing {

QString DeviceProblem(const QString& device, const QString& name)
{
    if (!IsSharedId(device))
        return QStringLiteral("it names no device id");
    // The name must pass the same check as a StatusBy value.
    if (const QString problem = FieldValueProblem(Field::StatusBy, name); !problem.isEmpty())
        return QStringLiteral("its name is %1").arg(problem);
    return {};
}

QString CheckedOperation(std::optional<HlcTimestamp> clock, std::optional<std::uint64_t> sequence, QString person,
                         QString field, QString value, std::optional<HlcTimestamp> replaces, const QString& device,
                         Operation& op)
{
    if (!clock || !replaces)
        return QStringLiteral("has a bad clock");
    if (!sequence || *sequence < 1 || *sequence > kLargestSequence)
        return QStringLiteral("has a bad sequence number");
    if (!IsSharedId(person))
        return QStringLiteral("names no person id");
    if (const QString problem = FieldValueProblem(field, value); !problem.isEmpty())
        return QStringLiteral("has a value that %1 (%2)").arg(problem, field.left(40));
    // op is written only once every check has passed. The field name is cut to 40 characters in
    // the problem text.
    op = {*clock, device, *sequence, std::move(person), std::move(field), std::move(value), *replaces};
    return {};
}

} // namespace quorvel::sharing
