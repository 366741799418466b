#include "giftlist/sharing/DeviceFile.h"

#include "giftlist/sharing/SharedFields.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quorvel::sharing {

namespace {
const QString kFormat = QStringLiteral("quorvel-shared-list");
constexpr int kVersion = 1;
const QByteArray kChecksumTag = "sha256 ";
// JSON holds integers exactly up to 2^53.
constexpr double kLargestSequence = 9007199254740992.0;

QByteArray checksumLine(const QByteArray& body)
{
    return kChecksumTag + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() + '\n';
}

QJsonArray encode(const Operation& op)
{
    return {op.clock.toText(), static_cast<double>(op.sequence), op.person, op.field, op.value,
            op.replaces.toText()};
}

// One operation of `device`'s file, or why it cannot be one.
QString decode(const QJsonValue& item, const QString& device, Operation& op)
{
    const QJsonArray fields = item.toArray();
    if (!item.isArray() || fields.size() != 6)
        return QStringLiteral("is not an operation");
    for (const int text : {0, 2, 3, 4, 5})
        if (!fields[text].isString())
            return QStringLiteral("is not an operation");
    const auto clock = HlcTimestamp::fromText(fields[0].toString());
    const auto replaces = HlcTimestamp::fromText(fields[5].toString());
    const double sequence = fields[1].toDouble(-1);
    if (!clock || !replaces)
        return QStringLiteral("has a bad clock");
    if (!fields[1].isDouble() || sequence < 1 || sequence > kLargestSequence || sequence != static_cast<double>(static_cast<std::uint64_t>(sequence)))
        return QStringLiteral("has a bad sequence number");
    op = {*clock, device, static_cast<std::uint64_t>(sequence), fields[2].toString(), fields[3].toString(),
          fields[4].toString(), *replaces};
    if (!IsSharedId(op.person))
        return QStringLiteral("names no person id");
    if (const QString problem = FieldValueProblem(op.field, op.value); !problem.isEmpty())
        return QStringLiteral("has a value that %1 (%2)").arg(problem, op.field.left(40));
    return {};
}
} // namespace

QByteArray EncodeDeviceFile(const DeviceLog& log)
{
    QJsonArray operations;
    for (const Operation& op : log.operations)
        operations.append(encode(op));
    const QJsonObject root{{QStringLiteral("format"), kFormat},
                           {QStringLiteral("version"), kVersion},
                           {QStringLiteral("device"), log.device},
                           {QStringLiteral("name"), log.name},
                           {QStringLiteral("operations"), operations}};
    QByteArray body = QJsonDocument(root).toJson(QJsonDocument::Compact);
    return body + '\n' + checksumLine(body);
}

DeviceFileRead DecodeDeviceFile(const QByteArray& bytes)
{
    DeviceFileRead read;
    auto refuse = [&read](const QString& problem) {
        read.problem = problem;
        read.log = {};
        return read;
    };
    if (bytes.size() > kLargestDeviceFile)
        return refuse(QStringLiteral("it is larger than 10 MB"));
    const qsizetype bodyEnd = bytes.lastIndexOf('\n', bytes.size() - 2);
    if (bodyEnd < 0 || !bytes.endsWith('\n'))
        return refuse(QStringLiteral("it is cut short"));
    const QByteArray body = bytes.left(bodyEnd);
    if (bytes.mid(bodyEnd + 1) != checksumLine(body))
        return refuse(QStringLiteral("it is cut short or was changed (its checksum does not match)"));

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    const QJsonObject root = document.object();
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return refuse(QStringLiteral("it is not JSON"));
    if (root.value(QStringLiteral("format")).toString() != kFormat)
        return refuse(QStringLiteral("it is not a shared gift list"));
    if (root.value(QStringLiteral("version")).toInt() != kVersion)
        return refuse(QStringLiteral("it was written by a newer Quorvel"));
    read.log.device = root.value(QStringLiteral("device")).toString();
    read.log.name = root.value(QStringLiteral("name")).toString();
    if (!IsSharedId(read.log.device))
        return refuse(QStringLiteral("it names no device id"));
    if (const QString problem = FieldValueProblem(Field::StatusBy, read.log.name); !problem.isEmpty())
        return refuse(QStringLiteral("its name is %1").arg(problem));
    const QJsonArray operations = root.value(QStringLiteral("operations")).toArray();
    read.log.operations.reserve(operations.size());
    for (qsizetype i = 0; i < operations.size(); ++i) {
        Operation op;
        if (const QString problem = decode(operations[i], read.log.device, op); !problem.isEmpty())
            return refuse(QStringLiteral("its change %1 %2").arg(i + 1).arg(problem));
        read.log.operations.push_back(std::move(op));
    }
    return read;
}

} // namespace quorvel::sharing
