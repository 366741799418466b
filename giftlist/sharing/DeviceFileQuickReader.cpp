/*
 * Reads a file body by walking its bytes with a Cursor, in the exact order EncodeDeviceFile writes
 * them. The Cursor takes fixed literals, plain ASCII strings, UTF-8 strings with short escapes and
 * plain whole numbers. Any deviation returns none at once instead of a reason, leaving the
 * decision to the full reader. Clocks, person ids and field names are read as views into the body,
 * and each repeated person id becomes one string shared by every operation that names it.
 */
#include "giftlist/sharing/DeviceFileQuickReader.h"

#include "giftlist/sharing/DeviceFileChecks.h"
#include "giftlist/sharing/SharedFields.h"

#include <QHash>

#include <cstring>
#include <string_view>

namespace quorvel::sharing {

namespace {

// The length of the well-formed UTF-8 sequence at p (no overlong form, surrogate, noncharacter
// or code point past U+10FFFF), or 0. Stricter than JSON itself: what it turns down goes to the
// full reader.
int utf8Length(const unsigned char* p, const unsigned char* end)
{
    const unsigned char lead = p[0];
    // The lead byte sets the length: C2–DF gives two, E0–EF three, F0–F4 four. 80–C1 gives 0,
    // since these are continuation bytes or leads that can only be overlong. The whole sequence
    // must fit before end before any continuation byte is read.
    const int length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (length == 0 || end - p < length || lead > 0xf4)
        return 0;
    // The mask keeps the lead's payload bits: 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4. For E2 82
    // AC, code goes 0x2, then 0x82, then 0x20AC, which is at least 0x800, so the length is 3.
    char32_t code = lead & (0x7f >> length);
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (p[i] & 0x3f);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool noncharacter = (code >= 0xfdd0 && code <= 0xfdef) || (code & 0xfffe) == 0xfffe;
    if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) || noncharacter)
        return 0;
    return length;
}

class Cursor {
public:
    explicit Cursor(QByteArrayView bytes)
        : mAt(reinterpret_cast<const unsigned char*>(bytes.data())), mEnd(mAt + bytes.size())
    {
    }

    bool atEnd() const { return mAt == mEnd; }

    bool take(std::string_view literal)
    {
        // Bytes are compared raw, so a literal matches only the exact compact layout, with no
        // whitespace.
        if (size_t(mEnd - mAt) < literal.size() || std::memcmp(mAt, literal.data(), literal.size()) != 0)
            return false;
        mAt += literal.size();
        return true;
    }

    // A string of printable ASCII without escapes (clocks, ids, field names).
    bool plainString(QLatin1StringView& text)
    {
        if (!take("\""))
            return false;
        const unsigned char* start = mAt;
        while (mAt < mEnd && *mAt != '"') {
            if (*mAt < 0x20 || *mAt >= 0x80 || *mAt == '\\')
                return false;
            ++mAt;
        }
        if (mAt == mEnd)
            return false;
        // The view points into the body and copies nothing. It stays valid only as long as the
        // body's bytes do.
        text = QLatin1StringView(reinterpret_cast<const char*>(start), mAt - start);
        ++mAt;
        return true;
    }

    // Any string whose escapes are the short ones (\" \\ \/ \b \f \n \r \t).
    bool string(QString& text)
    {
        if (!take("\""))
            return false;
        const unsigned char* start = mAt;
        bool escaped = false;
        while (mAt < mEnd && *mAt != '"') {
            if (*mAt < 0x20)
                return false;
            if (*mAt == '\\') {
                escaped = true;
                // The backslash and the byte after it are skipped together, so an escaped quote
                // does not end the string. unescape then checks which escape it was.
                mAt += 2;
            } else if (*mAt >= 0x80) {
                const int length = utf8Length(mAt, mEnd);
                if (length == 0)
                    return false;
                mAt += length;
            } else {
                ++mAt;
            }
        }
        if (mAt >= mEnd)
            return false;
        const QByteArrayView raw(start, mAt - start);
        ++mAt;
        if (!escaped) {
            text = QString::fromUtf8(raw);
            return true;
        }
        return unescape(raw, text);
    }

    // A whole number from 1 written plainly; others (0, 1.0, 1e3) go to the full reader.
    bool sequence(std::uint64_t& value)
    {
        value = 0;
        const unsigned char* start = mAt;
        // At most 16 digits are read, which is enough for 2^53 = 9007199254740992, so value cannot
        // overflow. A 17th digit stops the loop and then fails the final test.
        while (mAt < mEnd && *mAt >= '0' && *mAt <= '9' && mAt - start < 16)
            value = value * 10 + (*mAt++ - '0');
        // The number is refused when there are no digits, when it starts with 0 (so 0 and 007),
        // when it exceeds 2^53, when input ends, or when '.', 'e', 'E' or a digit follows. "42,"
        // gives 42; "1e3" stops at 'e' and is refused.
        return mAt > start && *start != '0' && value <= kLargestSequence && mAt < mEnd && *mAt != '.'
               && *mAt != 'e' && *mAt != 'E' && !(*mAt >= '0' && *mAt <= '9');
    }

private:
    static bool unescape(QByteArrayView raw, QString& text)
    {
        QByteArray bytes;
        bytes.reserve(raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                bytes += raw[i];
                continue;
            }
            // string() only returns true when the byte after every backslash lies before the
            // closing quote, so raw[++i] stays within raw.
            switch (raw[++i]) {
            case '"': bytes += '"'; break;
            case '\\': bytes += '\\'; break;
            case '/': bytes += '/'; break;
            case 'b': bytes += '\b'; break;
            case 'f': bytes += '\f'; break;
            case 'n': bytes += '\n'; break;
            case 'r': bytes += '\r'; break;
            case 't': bytes += '\t'; break;
            default: return false; // \u and anything else
            }
        }
        text = QString::fromUtf8(bytes);
        return true;
    }

    const unsigned char* mAt;
    const unsigned char* mEnd;
};

// The field names as the shared constants, so a file's thousands of operations share them.
const QString* knownField(QLatin1StringView name)
{
    for (const QString& field : SharedFieldNames())
        if (field == name)
            return &field;
    return nullptr;
}

} // namespace

std::optional<DeviceLog> ReadWrittenLayout(QByteArrayView body)
{
    Cursor in(body);
    DeviceLog log;
    QString format;
    if (!in.take("{\"device\":") || !in.string(log.device) || !in.take(",\"format\":") || !in.string(format)
        || format != kDeviceFileFormat || !in.take(",\"name\":") || !in.string(log.name)
        || !DeviceProblem(log.device, log.name).isEmpty() || !in.take(",\"operations\":["))
        return std::nullopt;
    // The hash is keyed by views into the body. Each person id is copied once, and later
    // operations naming it share that QString.
    QHash<QLatin1StringView, QString> people;
    bool first = true;
    while (!in.take("]")) {
        // A comma must come before every operation except the first; std::exchange clears first
        // after its first use.
        if (!std::exchange(first, false) && !in.take(","))
            return std::nullopt;
        QLatin1StringView clock;
        QLatin1StringView person;
        QLatin1StringView field;
        QLatin1StringView replaces;
        std::uint64_t sequence = 0;
        QString value;
        if (!in.take("[") || !in.plainString(clock) || !in.take(",") || !in.sequence(sequence) || !in.take(",")
            || !in.plainString(person) || !in.take(",") || !in.plainString(field) || !in.take(",")
            || !in.string(value) || !in.take(",") || !in.plainString(replaces) || !in.take("]"))
            return std::nullopt;
        const QString* knownName = knownField(field);
        if (!knownName)
            return std::nullopt;
        auto id = people.find(person);
        if (id == people.end())
            id = people.insert(person, QString(person));
        Operation op;
        // These are the same checks the full reader runs. A problem here gives none, and the full
        // reader then finds and reports it.
        if (!CheckedOperation(HlcTimestamp::fromText(clock), sequence, *id, *knownName, std::move(value),
                              HlcTimestamp::fromText(replaces), log.device, op)
                 .isEmpty())
            return std::nullopt;
        log.operations.push_back(std::move(op));
    }
    // The version must be exactly 1, and nothing may follow the closing brace. The body has no
    // trailing newline, because DecodeDeviceFile cut it off before the checksum line.
    if (!in.take(",\"version\":1}") || !in.atEnd())
        return std::nullopt;
    return log;
}

} // namespace quorvel::sharing
