/*
 * Writes a device's log as one line of compact JSON followed by a checksum line, and reads such
 * files back. Decoding checks the size first, then splits off the last line and compares it with
 * the body's CRC-32, or its SHA-256 for older files. Only after that is the body parsed: first by
 * ReadWrittenLayout, and by the full JSON reader in DecodeDeviceFileBody when that gives none.
 * Both readers check the device, the name and every operation through DeviceProblem and
 * CheckedOperation, so a file is either taken whole or refused with one reason.
 */
#include "giftlist/sharing/DeviceFile.h"

#include "giftlist/sharing/DeviceFileChecks.h"
#include "giftlist/sharing/DeviceFileQuickReader.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <zlib.h>

namespace quorvel::sharing {

namespace {

// A cut or changed file is told by its checksum: CRC-32, which finds every cut and every change
// of a few bits and costs next to nothing beside reading. It guards against accidents only, as
// any checksum does: whoever changes a file can write its checksum anew.
const QByteArray kChecksumTag = "crc32 ";
// Files written before read as well.
const QByteArray kOlderChecksumTag = "sha256 ";

QByteArray crc32Line(QByteArrayView body)
{
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    // The CRC is written as lowercase hex padded to eight digits, so 0x1a2b becomes "crc32
    // 00001a2b\n". The line keeps its newline, because checksumFits compares the whole line,
    // newline included.
    return kChecksumTag + QByteArray::number(quint64(crc), 16).rightJustified(8, '0') + '\n';
}

bool checksumFits(QByteArrayView body, QByteArrayView line)
{
    // A line with the older tag must hold the lowercase hex SHA-256 of the body. Any other line is
    // compared byte for byte with today's CRC-32 line, so an unknown tag fails.
    if (line.startsWith(kOlderChecksumTag))
        return line == kOlderChecksumTag + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() + '\n';
    return line == crc32Line(body);
}

QJsonArray encode(const Operation& op)
{
    // The six members come in a fixed order, which decode and ReadWrittenLayout read by position.
    // The sequence is written as a JSON number and stays exact, because it never exceeds 2^53.
    return {op.clock.toText(), static_cast<double>(op.sequence), op.person, op.field, op.value,
            op.replaces.toText()};
}

std::optional<std::uint64_t> sequenceOf(const QJsonValue& value)
{
    const double sequence = value.toDouble(-1);
    if (!value.isDouble() || sequence < 1 || sequence > double(kLargestSequence)
        || sequence != static_cast<double>(static_cast<std::uint64_t>(sequence)))
        return std::nullopt;
    return static_cast<std::uint64_t>(sequence);
}

// One operation of `device`'s file, or why it cannot be one.
QString decode(const QJsonValue& item, const QString& device, Operation& op)
{
    const QJsonArray fields = item.toArray();
    if (!item.isArray() || fields.size() != 6)
        return QStringLiteral("is not an operation");
    // Every member except the sequence at index 1 must be a string, so a number or null there is
    // refused before CheckedOperation sees it.
    for (const int text : {0, 2, 3, 4, 5})
        if (!fields[text].isString())
            return QStringLiteral("is not an operation");
    return CheckedOperation(HlcTimestamp::fromText(fields[0].toString()), sequenceOf(fields[1]), fields[2].toString(),
                            fields[3].toString(), fields[4].toString(), HlcTimestamp::fromText(fields[5].toString()),
                            device, op);
}

} // namespace

QByteArray EncodeDeviceFile(const DeviceLog& log)
{
    QJsonArray operations;
    for (const Operation& op : log.operations)
        operations.append(encode(op));
    // QJsonObject writes its members sorted by key. The compact body therefore reads device,
    // format, name, operations, version, which is the order ReadWrittenLayout expects.
    const QJsonObject root{{QStringLiteral("format"), kDeviceFileFormat},
                           {QStringLiteral("version"), kDeviceFileVersion},
                           {QStringLiteral("device"), log.device},
                           {QStringLiteral("name"), log.name},
                           {QStringLiteral("operations"), operations}};
    QByteArray body = QJsonDocument(root).toJson(QJsonDocument::Compact);
    return body + '\n' + crc32Line(body);
}

DeviceFileRead DecodeDeviceFile(const QByteArray& bytes)
{
    if (bytes.size() > kLargestDeviceFile)
        return {{}, QStringLiteral("it is larger than 10 MB")};
    // The search starts at the second-to-last byte, so it skips the final newline and finds the
    // one that ends the body. In "{…}\ncrc32 00001a2b\n" it finds the newline after the brace.
    const qsizetype bodyEnd = bytes.lastIndexOf('\n', bytes.size() - 2);
    if (bodyEnd < 0 || !bytes.endsWith('\n'))
        return {{}, QStringLiteral("it is cut short")};
    const QByteArrayView body = QByteArrayView(bytes).first(bodyEnd);
    if (!checksumFits(body, QByteArrayView(bytes).sliced(bodyEnd + 1)))
        return {{}, QStringLiteral("it is cut short or was changed (its checksum does not match)")};
    if (std::optional<DeviceLog> log = ReadWrittenLayout(body))
        return {std::move(*log), {}};
    return DecodeDeviceFileBody(body.toByteArray());
}

DeviceFileRead DecodeDeviceFileBody(const QByteArray& body)
{
    DeviceFileRead read;
    // Every refusal clears the log, so a refused read never carries a device, name or operations
    // read before the problem.
    auto refuse = [&read](const QString& problem) {
        read.problem = problem;
        read.log = {};
        return read;
    };
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    const QJsonObject root = document.object();
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return refuse(QStringLiteral("it is not JSON"));
    if (root.value(QStringLiteral("format")).toString() != kDeviceFileFormat)
        return refuse(QStringLiteral("it is not a shared gift list"));
    if (root.value(QStringLiteral("version")).toInt() != kDeviceFileVersion)
        return refuse(QStringLiteral("it was written by a newer Quorvel"));
    read.log.device = root.value(QStringLiteral("device")).toString();
    read.log.name = root.value(QStringLiteral("name")).toString();
    if (const QString problem = DeviceProblem(read.log.device, read.log.name); !problem.isEmpty())
        return refuse(problem);
    // A missing operations member reads as an empty array, and the file is then taken with no
    // changes.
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
