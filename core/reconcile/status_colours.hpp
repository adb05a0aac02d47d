#pragma once

#include <cstdint>

// The background of a result row of each status, as 0xRRGGBB: light green, light yellow and
// light red. The result window and the result files show the same ones.
namespace quillmere::status_colours {

inline constexpr std::uint32_t correct = 0xD9F7D9;
inline constexpr std::uint32_t suspect = 0xFFF4CC;
inline constexpr std::uint32_t missing = 0xFFD6D6;

}  // namespace quillmere::status_colours
