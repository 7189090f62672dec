#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// A 128-bit class or interface identifier, held in the Windows GUID layout: a little-endian 32-bit
// integer, two little-endian 16-bit integers, then eight bytes. Plain data: copied and compared
// byte for byte, so it can sit inside records that the host reads in place.
class Guid {
public:
    constexpr Guid() : bytes_{} {}

    constexpr Guid(std::uint32_t d1, std::uint16_t d2, std::uint16_t d3, std::uint8_t b0,
                   std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                   std::uint8_t b5, std::uint8_t b6, std::uint8_t b7)
        : bytes_{static_cast<std::uint8_t>(d1),
                 static_cast<std::uint8_t>(d1 >> 8),
                 static_cast<std::uint8_t>(d1 >> 16),
                 static_cast<std::uint8_t>(d1 >> 24),
                 static_cast<std::uint8_t>(d2),
                 static_cast<std::uint8_t>(d2 >> 8),
                 static_cast<std::uint8_t>(d3),
                 static_cast<std::uint8_t>(d3 >> 8),
                 b0,
                 b1,
                 b2,
                 b3,
                 b4,
                 b5,
                 b6,
                 b7}
    {
    }

    const std::uint8_t* bytes() const { return bytes_; }
    std::uint8_t* bytes() { return bytes_; }

    friend bool operator==(const Guid& a, const Guid& b)
    {
        return std::memcmp(a.bytes_, b.bytes_, sizeof a.bytes_) == 0;
    }
    friend bool operator!=(const Guid& a, const Guid& b) { return !(a == b); }

    // The registry form, upper case: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
    std::string toString() const
    {
        const std::uint8_t* b = bytes_;
        char text[39];
        std::snprintf(text, sizeof text,
                      "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                      b[3], b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11],
                      b[12], b[13], b[14], b[15]);
        return text;
    }

private:
    std::uint8_t bytes_[16];
};

static_assert(sizeof(Guid) == 16, "Guid is 16 bytes of plain data");
