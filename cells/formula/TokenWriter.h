#pragma once

#include "platform/LittleEndian.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvel::workbook {

// Appends little-endian token data.
class TokenWriter {
public:
    void u8(std::uint8_t v) { mBytes.push_back(v); }
    void u16(std::uint16_t v) { AppendU16(mBytes, v); }
    void f64(double v) { AppendF64(mBytes, v); }
    // A string of at most 255 characters: count, flag (0 Latin-1, 1 UTF-16), characters.
    void shortString(const QString& text)
    {
        u8(std::uint8_t(text.size()));
        characters(text);
    }
    // Flag (0 Latin-1, 1 UTF-16) and characters.
    void characters(const QString& text)
    {
        bool latin1 = true;
        for (QChar c : text)
            latin1 = latin1 && c.unicode() < 0x100;
        u8(latin1 ? 0 : 1);
        for (QChar c : text) {
            if (latin1)
                u8(std::uint8_t(c.unicode()));
            else
                u16(c.unicode());
        }
    }
    // A string of at most 32,767 characters: u16 count, flag, characters.
    void string(const QString& text)
    {
        u16(std::uint16_t(text.size()));
        characters(text);
    }
    // The data that follows the tokens (the values of array constants), in token order.
    TokenWriter& extra()
    {
        if (!mExtra)
            mExtra = std::make_unique<TokenWriter>();
        return *mExtra;
    }
    void append(const TokenWriter& other)
    {
        mBytes.insert(mBytes.end(), other.mBytes.begin(), other.mBytes.end());
        if (other.mExtra)
            extra().append(*other.mExtra);
    }
    const std::vector<std::uint8_t>& bytes() const { return mBytes; }

private:
    std::vector<std::uint8_t> mBytes;
    std::unique_ptr<TokenWriter> mExtra;
};

} // namespace quorvel::workbook
