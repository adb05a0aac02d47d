#pragma once

#include <cstdint>
#include <cstring>

namespace quillmere::xls {

// An RK number (RK, MULRK records): bit 1 set, a 30-bit signed integer in the upper bits;
// clear, the upper 30 bits of a double whose lower 34 bits are zero. Bit 0 set: divide by 100.
inline double rk_number(std::uint32_t rk) {
    double value;
    if ((rk & 0x02) != 0) {
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) != 0 ? value / 100 : value;
}

}  // namespace quillmere::xls
