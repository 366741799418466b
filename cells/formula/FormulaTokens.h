/*
 * Names the one-byte token identifiers of BIFF8 parsed expressions, the class offsets of
 * classified tokens, the ptgAttr kind flags and the flag bits of a reference's column field. Base
 * folds any classed identifier back to its reference-class form, so a caller can compare a token
 * against the reference-class constants whatever class it was stored in.
 */
#pragma once

#include <cstdint>

// Token identifiers of BIFF8 parsed expressions. Classified tokens (0x20-0x3F) come in three
// classes: reference (as listed), value (+0x20) and array (+0x40).
namespace quorvel::workbook::ptg {

// Identifiers below 0x20 are unclassified operators and constants, which Base returns unchanged.
inline constexpr std::uint8_t kExp = 0x01;
inline constexpr std::uint8_t kTbl = 0x02;
inline constexpr std::uint8_t kAdd = 0x03;
inline constexpr std::uint8_t kSub = 0x04;
inline constexpr std::uint8_t kMul = 0x05;
inline constexpr std::uint8_t kDiv = 0x06;
inline constexpr std::uint8_t kPower = 0x07;
inline constexpr std::uint8_t kConcat = 0x08;
inline constexpr std::uint8_t kLT = 0x09;
inline constexpr std::uint8_t kLE = 0x0A;
inline constexpr std::uint8_t kEQ = 0x0B;
inline constexpr std::uint8_t kGE = 0x0C;
inline constexpr std::uint8_t kGT = 0x0D;
inline constexpr std::uint8_t kNE = 0x0E;
inline constexpr std::uint8_t kIsect = 0x0F;
inline constexpr std::uint8_t kUnion = 0x10;
inline constexpr std::uint8_t kRange = 0x11;
inline constexpr std::uint8_t kUplus = 0x12;
inline constexpr std::uint8_t kUminus = 0x13;
inline constexpr std::uint8_t kPercent = 0x14;
inline constexpr std::uint8_t kParen = 0x15;
inline constexpr std::uint8_t kMissArg = 0x16;
inline constexpr std::uint8_t kStr = 0x17;
inline constexpr std::uint8_t kAttr = 0x19;
inline constexpr std::uint8_t kErr = 0x1C;
inline constexpr std::uint8_t kBool = 0x1D;
inline constexpr std::uint8_t kInt = 0x1E;
inline constexpr std::uint8_t kNum = 0x1F;

// Classified tokens, reference class.
inline constexpr std::uint8_t kArray = 0x20;
inline constexpr std::uint8_t kFunc = 0x21;
inline constexpr std::uint8_t kFuncVar = 0x22;
inline constexpr std::uint8_t kName = 0x23;
inline constexpr std::uint8_t kRef = 0x24;
inline constexpr std::uint8_t kArea = 0x25;
inline constexpr std::uint8_t kMemArea = 0x26;
inline constexpr std::uint8_t kMemErr = 0x27;
inline constexpr std::uint8_t kMemNoMem = 0x28;
inline constexpr std::uint8_t kMemFunc = 0x29;
inline constexpr std::uint8_t kRefErr = 0x2A;
inline constexpr std::uint8_t kAreaErr = 0x2B;
inline constexpr std::uint8_t kRefN = 0x2C;
inline constexpr std::uint8_t kAreaN = 0x2D;
inline constexpr std::uint8_t kMemAreaN = 0x2E;
inline constexpr std::uint8_t kMemNoMemN = 0x2F;
inline constexpr std::uint8_t kNameX = 0x39;
inline constexpr std::uint8_t kRef3d = 0x3A;
inline constexpr std::uint8_t kArea3d = 0x3B;
inline constexpr std::uint8_t kRefErr3d = 0x3C;
inline constexpr std::uint8_t kAreaErr3d = 0x3D;

// Class offsets that a classified identifier falls into: reference class at 0x20-0x3F, value class
// at 0x40-0x5F, array class at 0x60-0x7F.
inline constexpr std::uint8_t kClassReference = 0x20;
inline constexpr std::uint8_t kClassValue = 0x40;
inline constexpr std::uint8_t kClassArray = 0x60;

// The reference-class identifier of a classified token (any class), or the token itself.
inline constexpr std::uint8_t Base(std::uint8_t token)
{
    // Keeps the low five bits and sets bit 5, e.g. 0x44 (a value-class reference) gives 0x04 |
    // 0x20 = 0x24, which is kRef, and so does 0x64; identifiers below 0x20 and from 0x80 up come
    // back unchanged.
    return token >= 0x20 && token < 0x80 ? std::uint8_t((token & 0x1F) | 0x20) : token;
}

// ptgAttr kinds.
namespace attr {
inline constexpr std::uint8_t kVolatile = 0x01;
inline constexpr std::uint8_t kIf = 0x02;
inline constexpr std::uint8_t kChoose = 0x04;
inline constexpr std::uint8_t kGoto = 0x08;
inline constexpr std::uint8_t kSum = 0x10;
inline constexpr std::uint8_t kBaxcel = 0x20;
inline constexpr std::uint8_t kSpace = 0x40;
} // namespace attr

// Column field flags of cell references.
inline constexpr std::uint16_t kColumnRelative = 0x4000;
inline constexpr std::uint16_t kRowRelative = 0x8000;
// The low 14 bits hold the column and the top two bits the relative flags: a field of 0xC005 is
// column 5 with both row and column relative.
inline constexpr std::uint16_t kColumnMask = 0x3FFF;

} // namespace quorvel::workbook::ptg
