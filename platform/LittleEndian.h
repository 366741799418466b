#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace quorvel {

// Little-endian values in byte buffers, as the binary file formats store them. The readers and
// writers at a position expect the caller to have checked that the bytes are there.

inline std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint16_t(bytes[at] | (bytes[at + 1] << 8));
}

inline std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t(ReadU16(bytes, at)) | (std::uint32_t(ReadU16(bytes, at + 2)) << 16);
}

inline double ReadF64(std::span<const std::uint8_t> bytes, std::size_t at)
{
    const std::uint64_t bits = std::uint64_t(ReadU32(bytes, at)) | (std::uint64_t(ReadU32(bytes, at + 4)) << 32);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void PutU16(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = std::uint8_t(value);
    bytes[at + 1] = std::uint8_t(value >> 8);
}

inline void PutU32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value)
{
    PutU16(bytes, at, std::uint16_t(value));
    PutU16(bytes, at + 2, std::uint16_t(value >> 16));
}

inline void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

inline void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    AppendU16(out, std::uint16_t(value));
    AppendU16(out, std::uint16_t(value >> 16));
}

inline void AppendF64(std::vector<std::uint8_t>& out, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    AppendU32(out, std::uint32_t(bits));
    AppendU32(out, std::uint32_t(bits >> 32));
}

} // namespace quorvel
