/*
 * Decides whether a zip archive held in memory is whole, and says what is wrong if it is not.
 * ZipArchiveProblem finds the end record, checks that the central directory it names sits right
 * before it, and walks that directory entry by entry. For each entry, entryProblem finds the local
 * header, copies or inflates the data, and compares its length and CRC-32 with the central record.
 * Entries named .xml or .rels also pass through XmlCheck, which parses each chunk as it arrives
 * and must see the root element close. The first problem found is returned, and an empty string
 * means none was found.
 */
#include "WholeZip.h"

#include "platform/LittleEndian.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

#include <zlib.h>

#include <cstdint>
#include <span>

namespace quorvel::workbook {

namespace {

// ZIP signatures and the fixed sizes of each record kind; a record's variable name, extra field
// and comment follow its fixed part.
constexpr std::uint32_t kEndRecord = 0x06054b50;
constexpr std::uint32_t kCentralEntry = 0x02014b50;
constexpr std::uint32_t kLocalEntry = 0x04034b50;
constexpr qsizetype kEndRecordSize = 22;
constexpr qsizetype kCentralEntrySize = 46;
constexpr qsizetype kLocalEntrySize = 30;
// The end record's comment length is 16 bits, so the record starts at most 22 + 65535 bytes before
// the file's end.
constexpr qsizetype kMaxComment = 0xFFFF;
// Size of the buffer each inflate call fills; output is checked chunk by chunk and never held
// whole.
constexpr int kChunk = 64 * 1024;

std::span<const std::uint8_t> bytesOf(const QByteArray& b)
{
    return {reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size())};
}

std::uint32_t u16(const QByteArray& b, qsizetype at)
{
    return ReadU16(bytesOf(b), std::size_t(at));
}

std::uint32_t u32(const QByteArray& b, qsizetype at)
{
    return ReadU32(bytesOf(b), std::size_t(at));
}

qsizetype findEndRecord(const QByteArray& bytes)
{
    // The search goes backwards from the last place a 22-byte record fits; a file shorter than 22
    // bytes starts below lowest and returns -1 at once.
    const qsizetype lowest = std::max<qsizetype>(0, bytes.size() - kEndRecordSize - kMaxComment);
    // A signature counts only if the comment length at offset 20 makes the record end exactly at
    // the last byte: a 1000-byte file with no comment must have it at 978. Bytes cut off the end,
    // or a signature inside the comment, fail this test.
    for (qsizetype at = bytes.size() - kEndRecordSize; at >= lowest; --at)
        if (u32(bytes, at) == kEndRecord && at + kEndRecordSize + qsizetype(u16(bytes, at + 20)) == bytes.size())
            return at;
    return -1;
}

// Reads an entry's content as XML when it is a part written as XML: the root element must close.
class XmlCheck {
public:
    // Only parts named .xml or .rels are parsed; for any other name add does nothing and whole
    // returns true.
    explicit XmlCheck(const QString& name)
        : mActive(name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels")))
    {
    }
    void add(const char* data, qsizetype size)
    {
        if (!mActive)
            return;
        mReader.addData(QByteArray(data, size));
        drain();
    }
    bool whole()
    {
        if (!mActive)
            return true;
        drain();
        // Running out of data leaves PrematureEndOfDocumentError, which alone is no failure; what
        // decides is whether the root element closed before the data ended.
        const bool parsed = mReader.error() == QXmlStreamReader::NoError
                            || mReader.error() == QXmlStreamReader::PrematureEndOfDocumentError;
        return parsed && mRootClosed;
    }

private:
    void drain()
    {
        while (!mReader.atEnd()) {
            const QXmlStreamReader::TokenType token = mReader.readNext();
            // An Invalid token ends this pass: either the data so far stops mid-token and more may
            // come, or the XML is malformed and whole sees the error.
            if (token == QXmlStreamReader::Invalid)
                return;
            if (token == QXmlStreamReader::StartElement)
                ++mDepth;
            // Depth returns to 0 only at the root element's end tag.
            if (token == QXmlStreamReader::EndElement && --mDepth == 0)
                mRootClosed = true;
        }
    }

    bool mActive;
    QXmlStreamReader mReader;
    int mDepth = 0;
    bool mRootClosed = false;
};

// Empty when the entry's data is what its central record says.
QString entryProblem(const QByteArray& bytes, qsizetype central, qsizetype dataEnd)
{
    // These are ZIP central directory offsets: method at 10, CRC-32 at 16, packed and unpacked
    // sizes at 20 and 24, name length at 28, local header offset at 42.
    const std::uint32_t method = u16(bytes, central + 10);
    const std::uint32_t crc = u32(bytes, central + 16);
    const qsizetype packed = u32(bytes, central + 20);
    const qsizetype size = u32(bytes, central + 24);
    const qsizetype local = u32(bytes, central + 42);
    const QString name = QString::fromUtf8(bytes.mid(central + kCentralEntrySize, u16(bytes, central + 28)));
    const QString cut = QStringLiteral("its part \"%1\" is cut short or damaged").arg(name);
    // dataEnd is the directory's start, so a local header and its data must lie wholly before the
    // directory.
    if (local + kLocalEntrySize > dataEnd || u32(bytes, local) != kLocalEntry)
        return cut;
    // The local header carries its own name and extra-field lengths, which can differ from the
    // central ones, so the data start is found from them.
    const qsizetype data = local + kLocalEntrySize + u16(bytes, local + 26) + u16(bytes, local + 28);
    if (data + packed > dataEnd)
        return cut;
    XmlCheck xml(name);
    uLong sum = crc32(0, nullptr, 0);
    qsizetype produced = 0;
    auto take = [&](const char* out, qsizetype length) {
        sum = crc32(sum, reinterpret_cast<const Bytef*>(out), uInt(length));
        produced += length;
        xml.add(out, length);
    };
    if (method == 0) {
        // A stored entry's packed and unpacked sizes must agree.
        if (packed != size)
            return cut;
        take(bytes.constData() + data, packed);
    } else if (method == Z_DEFLATED) {
        z_stream stream{};
        // Negative window bits select raw deflate, the form zip entries use, with no zlib header.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return QStringLiteral("it cannot be checked (no memory)");
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData() + data));
        stream.avail_in = uInt(packed);
        QByteArray out(kChunk, Qt::Uninitialized);
        int status = Z_OK;
        while (status == Z_OK) {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(out.size());
            status = inflate(&stream, Z_NO_FLUSH);
            take(out.constData(), out.size() - qsizetype(stream.avail_out));
            // With no input left, Z_BUF_ERROR means the packed data ended before the deflate
            // stream did; the loop stops with a status other than Z_STREAM_END, so the entry
            // counts as cut.
            if (status == Z_BUF_ERROR && stream.avail_in == 0)
                break;
        }
        inflateEnd(&stream);
        if (status != Z_STREAM_END)
            return cut;
    } else {
        return QStringLiteral("its part \"%1\" is stored in an unknown way (%2)").arg(name).arg(method);
    }
    // A finished stream must still yield exactly the recorded size and checksum, and a complete
    // XML part.
    if (produced != size || sum != crc || !xml.whole())
        return cut;
    return {};
}

} // namespace

QString ZipArchiveProblem(const QByteArray& bytes)
{
    const qsizetype end = findEndRecord(bytes);
    if (end < 0)
        return QStringLiteral("it is cut short (its zip directory is missing)");
    const qsizetype count = u16(bytes, end + 10);
    const qsizetype directorySize = u32(bytes, end + 12);
    const qsizetype directory = u32(bytes, end + 16);
    // Multi-disk archives are refused, as are a per-disk count unequal to the total, a directory
    // that does not end where the end record starts, and an empty directory.
    if (u16(bytes, end + 4) != 0 || u16(bytes, end + 8) != count || directory + directorySize != end || count == 0)
        return QStringLiteral("its zip directory is damaged");
    qsizetype at = directory;
    for (qsizetype i = 0; i < count; ++i) {
        if (at + kCentralEntrySize > end || u32(bytes, at) != kCentralEntry)
            return QStringLiteral("its zip directory is damaged");
        // Each directory entry is its fixed 46 bytes plus its name, extra field and comment
        // lengths.
        const qsizetype next = at + kCentralEntrySize + u16(bytes, at + 28) + u16(bytes, at + 30) + u16(bytes, at + 32);
        if (next > end)
            return QStringLiteral("its zip directory is damaged");
        // Entries are checked in directory order, and the first problem is returned.
        if (const QString problem = entryProblem(bytes, at, directory); !problem.isEmpty())
            return problem;
        at = next;
    }
    // The entries must fill the directory exactly, with no bytes left over.
    return at == end ? QString() : QStringLiteral("its zip directory is damaged");
}

} // namespace quorvel::workbook
