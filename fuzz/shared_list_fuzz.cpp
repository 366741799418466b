// Another device's file in the shared folder is untrusted: reading and merging any bytes must
// end, without a crash, with the file read or refused whole.
#include "giftlist/sharing/DeviceFile.h"
#include "giftlist/sharing/DeviceFileQuickReader.h"
#include "giftlist/sharing/OperationLog.h"

#include <QCryptographicHash>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvel::sharing;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The checksum would stop almost every mutation at the door; fuzz the content behind it too.
    for (const QByteArray& file : {bytes, bytes + '\n' + "sha256 " +
                                              QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + '\n'}) {
        const DeviceFileRead read = DecodeDeviceFile(file);
        if (read.ok() == !read.problem.isEmpty())
            std::abort();
        if (read.ok()) {
            const std::vector<std::vector<Operation>> logs = {read.log.operations, read.log.operations};
            (void)VisiblePeople(MergeOperations(logs));
        }
    }
    // The quick reader takes only what the full reader takes, and reads it alike.
    if (const std::optional<DeviceLog> quick = ReadWrittenLayout(bytes)) {
        const DeviceFileRead full = DecodeDeviceFileBody(bytes);
        if (!full.ok() || quick->device != full.log.device || quick->name != full.log.name
            || quick->operations != full.log.operations)
            std::abort();
    }
    return 0;
}
