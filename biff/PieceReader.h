/*
 * Presents a record body and its CONTINUE bodies as one byte sequence, read through a piece number
 * and an offset into that piece. Numeric reads and skip cross piece boundaries silently through
 * skipEmpty, while chars treats a boundary as the start of a flag byte setting the width of the
 * characters after it. The spans point into the Record's vectors, so the record must outlive the
 * reader and stay unchanged while it is read.
 */
#pragma once

#include "Bytes.h"
#include "Records.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel::workbook {

// Reads data that runs on over CONTINUE records. Character data cut by a record boundary
// restarts with a fresh flag byte in the next piece.
class PieceReader {
public:
    explicit PieceReader(const Record& record)
    {
        mPieces.emplace_back(record.body);
        for (const auto& c : record.continues)
            mPieces.emplace_back(c);
    }

    bool atEnd()
    {
        skipEmpty();
        return mPiece >= mPieces.size();
    }
    std::uint8_t u8()
    {
        skipEmpty();
        if (mPiece >= mPieces.size())
            throw MalformedData("string data ends early");
        return mPieces[mPiece][mPos++];
    }
    // The bytes of a value may lie in two pieces; a braced list reads them in order.
    std::uint16_t u16()
    {
        // Braced-list elements are evaluated left to right, so the first byte read is the low one;
        // u32 relies on the same for its halves.
        const std::uint8_t bytes[] = {u8(), u8()};
        return ReadU16(bytes, 0);
    }
    std::uint32_t u32()
    {
        const std::uint16_t halves[] = {u16(), u16()};
        return std::uint32_t(halves[0]) | (std::uint32_t(halves[1]) << 16);
    }
    void skip(std::size_t count)
    {
        while (count > 0) {
            skipEmpty();
            if (mPiece >= mPieces.size())
                throw MalformedData("string data ends early");
            const std::size_t step = std::min(count, mPieces[mPiece].size() - mPos);
            mPos += step;
            count -= step;
        }
    }
    QString chars(std::size_t count, bool wide)
    {
        QString text;
        // The reservation is capped so a large count from damaged data reserves no memory up
        // front; the string still grows past it.
        text.reserve(qsizetype(std::min<std::size_t>(count, 32768)));
        while (count > 0) {
            if (mPiece >= mPieces.size())
                throw MalformedData("string data ends early");
            // Inside a string the next piece starts with a flag byte whose bit 0 selects 2-byte
            // characters for the rest; an empty next piece is an error.
            if (mPos >= mPieces[mPiece].size()) {
                ++mPiece;
                mPos = 0;
                if (mPiece >= mPieces.size() || mPieces[mPiece].empty())
                    throw MalformedData("string data ends early");
                wide = mPieces[mPiece][mPos++] & 0x01;
                continue;
            }
            const auto& piece = mPieces[mPiece];
            const std::size_t unit = wide ? 2 : 1;
            const std::size_t available = (piece.size() - mPos) / unit;
            // A 2-byte character with only one byte left in the piece.
            if (available == 0)
                throw MalformedData("a character is cut by a record boundary");
            const std::size_t take = std::min(count, available);
            for (std::size_t i = 0; i < take; ++i) {
                const char16_t c = wide ? ReadU16(piece, mPos) : piece[mPos];
                text.append(QChar(c));
                mPos += unit;
            }
            count -= take;
        }
        return text;
    }
    // A full BIFF8 unicode string with its rich-text runs and phonetic data skipped.
    QString longString()
    {
        const std::uint16_t count = u16();
        const std::uint8_t flags = u8();
        // Flag bit 0x08 adds a run count, bit 0x04 a 32-bit phonetic size; with runs 2 and extra
        // 10, 8 + 10 bytes are skipped after the text.
        const std::uint16_t runs = (flags & 0x08) ? u16() : 0;
        const std::uint32_t extra = (flags & 0x04) ? u32() : 0;
        QString text = chars(count, flags & 0x01);
        skip(std::size_t(runs) * 4);
        skip(extra);
        return text;
    }

private:
    void skipEmpty()
    {
        while (mPiece < mPieces.size() && mPos >= mPieces[mPiece].size()) {
            ++mPiece;
            mPos = 0;
        }
    }
    std::vector<std::span<const std::uint8_t>> mPieces;
    std::size_t mPiece = 0;
    std::size_t mPos = 0;
};

} // namespace quorvel::workbook
