#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/packed_accounts.hpp"

namespace quillmere {

// The accounts of one list as the matcher reads them: their texts, packed side by side, and
// their lengths in code points. Code points are decoded when needed, into a buffer the reader
// reuses: fresh memory is slow to come by and most accounts are ASCII, so a decoded copy of a
// million-account list would cost more than decoding again. The list is read where it is and
// must outlive this view.
struct account_texts {
    const packed_accounts& list;
    std::vector<std::uint32_t> lengths;

    std::size_t size() const { return lengths.size(); }
    std::string_view text(std::size_t i) const { return list[i]; }
};

// The lengths in code points of well-formed UTF-8 accounts, measured on `threads` threads.
std::vector<std::uint32_t> measure_lengths(const packed_accounts& accounts, std::size_t threads);

// The code points of a UTF-8 text, into `out` (its old content replaced); an ill-formed byte
// becomes U+FFFD, as in the plain distance.
std::u32string_view decode_into(std::string_view text, std::u32string& out);

}  // namespace quillmere
