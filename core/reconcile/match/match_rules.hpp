#pragma once

#include <cstddef>

// The two limits of the nearest-match search, which every path of it applies alike.
namespace quillmere {

inline constexpr std::size_t no_match = static_cast<std::size_t>(-1);

// Largest distance at which a database account is proposed for a client account of `length`
// code points. Two edits in an account of six code points or fewer change a third of it or
// more: nearly any other short account of the list would then be "near", and the proposal a
// guess. Longer accounts (phone, card, bank numbers) keep their identity through two typos,
// the most an operator's slip commonly makes.
constexpr std::size_t match_limit(std::size_t length) { return length <= 6 ? 1 : 2; }

// The lengths of the database accounts measured against a client account: within one code
// point of its own.
struct length_window {
    std::size_t shortest;
    std::size_t longest;

    constexpr bool contains(std::size_t length) const {
        return length >= shortest && length <= longest;
    }
};

constexpr length_window window_around(std::size_t length) {
    return {length == 0 ? 0 : length - 1, length + 1};
}

}  // namespace quillmere
