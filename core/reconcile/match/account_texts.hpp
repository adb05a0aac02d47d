#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/packed_accounts.hpp"
#include "core/reconcile/match/cache_warming.hpp"
#include "core/reconcile/match/uninitialized_vector.hpp"

namespace quillmere {

// The accounts of one list as the matcher reads them: their texts, packed side by side, and
// their lengths in code points. Code points are decoded when needed, into a buffer the reader
// reuses: fresh memory is slow to come by and most accounts are ASCII, so a decoded copy of a
// million-account list would cost more than decoding again. The list is read where it is and
// must outlive this view.
struct account_texts {
    const packed_accounts& list;
    std::vector<std::uint32_t> lengths;
    // Where copy_into_slots made them: every text again, in a slot of `stride` bytes (its
    // length in a byte, then the text), and slot_padding bytes after the last, so that 16 bytes
    // can be read from the start of any text. The matcher reads its candidates' texts at
    // random, and one read where the slot's place is known costs less than reading where the
    // text ends in the list, and then the text.
    static constexpr std::size_t slot_padding = 16;
    uninitialized_vector<char> slots{};
    std::size_t stride = 0;  // 0: no slots

    std::size_t size() const { return lengths.size(); }
    std::string_view text(std::size_t i) const { return stride == 0 ? list[i] : slot_text(i); }
    // Text i from its slot; there must be slots.
    std::string_view slot_text(std::size_t i) const {
        const char* slot = slots.data() + i * stride;
        return {slot + 1, static_cast<unsigned char>(slot[0])};
    }
    // Text i read ahead of its use, in two steps some reads apart: its slot, or where it lies
    // in the list; then, without slots, the text there.
    void fetch_place(std::size_t i) const {
        if (stride != 0) {
            prefetch(slots.data() + i * stride);
            prefetch(slots.data() + (i + 1) * stride - 1);
        } else {
            prefetch(&list.ends()[i > 0 ? i - 1 : 0]);
        }
    }
    void fetch_text(std::size_t i) const {
        if (stride != 0) return;
        const std::uint32_t end = list.ends()[i];
        prefetch(list.text().data() + (i > 0 ? list.ends()[i - 1] : 0));
        prefetch(list.text().data() + std::max<std::uint32_t>(end, 1) - 1);
    }
};

// Gives `texts` slots when its accounts are all ASCII and slots of the longest one's size
// would cost little more memory than the texts: accounts of about the same length, as the
// large lists are. Runs on `threads` threads.
void copy_into_slots(account_texts& texts, std::size_t threads);

// The lengths in code points of well-formed UTF-8 accounts, measured on `threads` threads.
std::vector<std::uint32_t> measure_lengths(const packed_accounts& accounts, std::size_t threads);

// Whether a UTF-8 text is all ASCII: its bytes are then its code points.
inline bool is_ascii(std::string_view text) {
    unsigned char high_bits = 0;
    for (char c : text) high_bits |= static_cast<unsigned char>(c);
    return (high_bits & 0x80) == 0;
}

// The code points of a UTF-8 text, into `out` (its old content replaced); an ill-formed byte
// becomes U+FFFD, as in the plain distance.
std::u32string_view decode_into(std::string_view text, std::u32string& out);

}  // namespace quillmere
