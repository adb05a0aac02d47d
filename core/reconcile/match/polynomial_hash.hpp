#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

// Polynomial hashes of code point texts, mod 2^64: c_0 … c_(n-1) hashes to the sum of
// (c_i + 1) * base^(n-1-i), so that the hash of any piece of a text follows from two prefix
// hashes in constant time (the rolling hash of Karp and Rabin, "Efficient randomized
// pattern-matching algorithms", IBM J. Res. Dev. 1987). Both indexes of the matcher hash this way.
namespace quillmere {

inline constexpr std::uint64_t hash_base = 0x9E3779B97F4A7C15ULL;  // odd: invertible mod 2^64

// The hash of a whole text (code points, or bytes that are ASCII), four code points at a time:
// the products of the four do not wait on one another, where one code point at a time waits
// for each multiplication in turn.
template <class Text>
std::uint64_t hash_of(Text text) {
    constexpr std::uint64_t base2 = hash_base * hash_base;
    constexpr std::uint64_t base3 = base2 * hash_base;
    constexpr std::uint64_t base4 = base3 * hash_base;
    const auto term = [&](std::size_t i) {
        return static_cast<std::uint64_t>(
                   static_cast<std::make_unsigned_t<typename Text::value_type>>(text[i])) +
               1;
    };
    std::uint64_t hash = 0;
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        hash = hash * base4 + term(i) * base3 + term(i + 1) * base2 + term(i + 2) * hash_base +
               term(i + 3);
    }
    for (; i < text.size(); ++i) hash = hash * hash_base + term(i);
    return hash;
}

// The hashes of every prefix of one text at a time, and the powers of the base up to its length.
class prefix_hashes {
  public:
    // Hashes the prefixes of `text`, reusing the memory (and the powers) of earlier texts.
    void assign(std::u32string_view text) {
        const std::size_t n = text.size();
        if (prefix_.size() < n + 1) prefix_.resize(n + 1);
        if (powers_.empty()) powers_.push_back(1);
        while (powers_.size() < n + 1) powers_.push_back(powers_.back() * hash_base);
        prefix_[0] = 0;
        for (std::size_t t = 0; t < n; ++t) {
            prefix_[t + 1] = prefix_[t] * hash_base + (static_cast<std::uint64_t>(text[t]) + 1);
        }
    }
    // The hash of text[0, length).
    std::uint64_t prefix(std::size_t length) const { return prefix_[length]; }
    // base^t, for t up to the text's length (and beyond, up to the longest text yet).
    std::uint64_t power(std::size_t t) const { return powers_[t]; }
    // The hash of text[start, start + length).
    std::uint64_t of(std::size_t start, std::size_t length) const {
        return prefix_[start + length] - prefix_[start] * powers_[length];
    }

  private:
    std::vector<std::uint64_t> prefix_, powers_;
};

}  // namespace quillmere
