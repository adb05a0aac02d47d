#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

// Fixed-size little-endian fields of the compound file and BIFF records. Callers check that
// the bytes are there.
namespace quillmere::xls::little_endian {

inline std::uint16_t u16(std::string_view bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t u32(std::string_view bytes, std::size_t at) {
    return u16(bytes, at) | static_cast<std::uint32_t>(u16(bytes, at + 2)) << 16;
}

inline std::uint64_t u64(std::string_view bytes, std::size_t at) {
    return u32(bytes, at) | static_cast<std::uint64_t>(u32(bytes, at + 4)) << 32;
}

inline double f64(std::string_view bytes, std::size_t at) {
    const std::uint64_t bits = u64(bytes, at);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace quillmere::xls::little_endian
