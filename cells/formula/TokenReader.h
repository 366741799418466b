/*
 * Reads bytes, 16-bit values, doubles and strings from a span in little-endian order, advancing a
 * position. Failure is sticky: once a read would pass the end, every later read fails and returns
 * zero or an empty value. Callers can therefore read a whole token and check failed() once.
 */
#pragma once

#include "platform/LittleEndian.h"

#include <QString>

#include <cstdint>
#include <span>

namespace quorvel::workbook {

// Reads little-endian token data; reading past the end sets failed() and yields zeros.
class TokenReader {
public:
    explicit TokenReader(std::span<const std::uint8_t> bytes) : mBytes(bytes) {}

    bool atEnd() const { return mPos >= mBytes.size(); }
    bool failed() const { return mFailed; }
    std::size_t position() const { return mPos; }

    std::uint8_t u8()
    {
        if (!need(1))
            return 0;
        return mBytes[mPos++];
    }
    std::uint16_t u16()
    {
        if (!need(2))
            return 0;
        const std::uint16_t v = ReadU16(mBytes, mPos);
        mPos += 2;
        return v;
    }
    double f64()
    {
        if (!need(8))
            return 0;
        const double v = ReadF64(mBytes, mPos);
        mPos += 8;
        return v;
    }
    QString shortString() { return string(u8()); }
    QString longString() { return string(u16()); }
    QString string(int count)
    {
        // A flag byte comes before the characters: bit 0 set means each character is 16 bits,
        // clear means 8.
        const bool wide = (u8() & 0x01) != 0;
        QString text;
        text.reserve(count);
        // Reading stops at the first failure, so a cut-off string returns only the characters
        // read.
        for (int i = 0; i < count && !mFailed; ++i)
            text += QChar(wide ? u16() : u8());
        return text;
    }
    void skip(std::size_t count)
    {
        // When fewer than count bytes remain, the position stays put and the reader is marked
        // failed.
        if (need(count))
            mPos += count;
    }

private:
    bool need(std::size_t count)
    {
        if (mFailed || mBytes.size() - mPos < count || mPos > mBytes.size()) {
            mFailed = true;
            return false;
        }
        return true;
    }

    std::span<const std::uint8_t> mBytes;
    std::size_t mPos = 0;
    bool mFailed = false;
};

} // namespace quorvel::workbook
