#pragma once

#include "platform/LittleEndian.h"

#include <QString>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace quorvel::workbook {

// Thrown by the reader for bytes that do not hold what they claim; the engine turns it into
// a message naming the file.
class MalformedData : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Little-endian reading with every access bounds-checked.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : mBytes(bytes) {}

    std::size_t position() const { return mPos; }
    std::size_t size() const { return mBytes.size(); }
    std::size_t remaining() const { return mBytes.size() - mPos; }
    bool atEnd() const { return mPos >= mBytes.size(); }

    void need(std::size_t count) const
    {
        if (count > remaining())
            throw MalformedData("record too short");
    }
    void skip(std::size_t count)
    {
        need(count);
        mPos += count;
    }
    std::uint8_t u8()
    {
        need(1);
        return mBytes[mPos++];
    }
    std::uint16_t u16()
    {
        need(2);
        const std::uint16_t v = ReadU16(mBytes, mPos);
        mPos += 2;
        return v;
    }
    std::uint32_t u32()
    {
        need(4);
        const std::uint32_t v = ReadU32(mBytes, mPos);
        mPos += 4;
        return v;
    }
    double f64()
    {
        need(8);
        const double v = ReadF64(mBytes, mPos);
        mPos += 8;
        return v;
    }
    std::span<const std::uint8_t> bytes(std::size_t count)
    {
        need(count);
        auto s = mBytes.subspan(mPos, count);
        mPos += count;
        return s;
    }
    // count characters, compressed (Latin-1) or UTF-16LE as the flag says.
    QString chars(std::size_t count, bool wide)
    {
        if (wide) {
            need(count * 2);
            QString s(qsizetype(count), Qt::Uninitialized);
            for (std::size_t i = 0; i < count; ++i)
                s[qsizetype(i)] = QChar(ReadU16(mBytes, mPos + 2 * i));
            mPos += count * 2;
            return s;
        }
        need(count);
        QString s = QString::fromLatin1(reinterpret_cast<const char*>(mBytes.data() + mPos), qsizetype(count));
        mPos += count;
        return s;
    }
    // A BIFF8 unicode string with a 16-bit (long) or 8-bit (short) character count, without
    // rich-text runs or phonetic data.
    QString string16() { return unicode(u16()); }
    QString string8() { return unicode(u8()); }
    QString unicode(std::size_t count)
    {
        const std::uint8_t flags = u8();
        return chars(count, flags & 0x01);
    }

private:
    std::span<const std::uint8_t> mBytes;
    std::size_t mPos = 0;
};

// Little-endian writing into a growing buffer.
class ByteWriter {
public:
    std::vector<std::uint8_t>& data() { return mData; }
    std::size_t size() const { return mData.size(); }

    void u8(std::uint8_t v) { mData.push_back(v); }
    void u16(std::uint16_t v) { AppendU16(mData, v); }
    void u32(std::uint32_t v) { AppendU32(mData, v); }
    void f64(double v) { AppendF64(mData, v); }
    void bytes(std::span<const std::uint8_t> b) { mData.insert(mData.end(), b.begin(), b.end()); }
    // Characters after the flag byte: compressed when every character fits in Latin-1.
    static bool needsWide(const QString& s)
    {
        for (QChar c : s)
            if (c.unicode() > 0xFF)
                return true;
        return false;
    }
    void chars(const QString& s, bool wide)
    {
        if (wide) {
            for (QChar c : s)
                u16(c.unicode());
        } else {
            for (QChar c : s)
                u8(std::uint8_t(c.unicode()));
        }
    }
    void unicode(const QString& s)
    {
        const bool wide = needsWide(s);
        u8(wide ? 1 : 0);
        chars(s, wide);
    }
    void string16(const QString& s)
    {
        u16(std::uint16_t(s.size()));
        unicode(s);
    }
    void string8(const QString& s)
    {
        u8(std::uint8_t(s.size()));
        unicode(s);
    }

private:
    std::vector<std::uint8_t> mData;
};

} // namespace quorvel::workbook
