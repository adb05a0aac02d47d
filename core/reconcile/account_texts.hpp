#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The accounts of one list as the matcher reads them: their texts and their lengths in code
// points. Code points are decoded when needed, into a buffer the reader reuses: fresh memory is
// slow to come by and most accounts are ASCII, so a decoded copy of a million-account list would
// cost more than decoding again. The database is read where it is; the queries, which are
// looked up at random, are packed side by side so that they share cache lines.
struct account_texts {
    std::span<const std::string> owned;
    std::string packed;                 // used when `owned` is empty
    std::vector<std::uint32_t> starts;  // text i is packed[starts[i], starts[i + 1])
    std::vector<std::uint32_t> lengths;

    std::size_t size() const { return lengths.size(); }
    std::string_view text(std::size_t i) const {
        if (!owned.empty()) return owned[i];
        return std::string_view(packed).substr(starts[i], starts[i + 1] - starts[i]);
    }
};

// The lengths in code points of well-formed UTF-8 accounts, measured on `threads` threads.
std::vector<std::uint32_t> measure_lengths(std::span<const std::string_view> accounts,
                                           std::size_t threads);

// Measures well-formed UTF-8 accounts on `threads` threads and keeps the texts where they are.
account_texts measure_accounts(std::span<const std::string> accounts, std::size_t threads);
// Packs accounts[i] for each i of `chosen`, whose lengths are measured already.
account_texts pack_accounts(std::span<const std::string_view> accounts,
                            std::span<const std::uint32_t> chosen,
                            std::vector<std::uint32_t> lengths);

// The code points of a UTF-8 text, into `out` (its old content replaced); an ill-formed byte
// becomes U+FFFD, as in the plain distance.
std::u32string_view decode_into(std::string_view text, std::u32string& out);

}  // namespace quillmere
