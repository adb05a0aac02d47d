#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/accounts/packed_accounts.hpp"

namespace quillmere {

// A hash set over the texts of one list, stored as positions in that list rather than as
// copies or views: the list may grow (reallocate) or be moved without invalidating the set.
// It holds every position of the list, 0 to size - 1, and the caller passes the list to every
// call. A slot is 32 bits: the position, and above it as many bits of the text's hash as the
// table's size leaves, which turn away nearly every slot of another text without reading it.
// Ten million accounts cost 6.7 bytes of table each.
class account_positions {
  public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Position of `text` in `list`, or npos.
    std::size_t find(const packed_accounts& list, std::string_view text) const {
        return find(list, text, hash(text));
    }
    // The same, for a text whose hash is `hash` (see hash and prefetch).
    std::size_t find(const packed_accounts& list, std::string_view text, std::uint32_t hash) const;
    bool contains(const packed_accounts& list, std::string_view text) const {
        return find(list, text) != npos;
    }
    // The hash the set uses for `text` (seeded per process).
    static std::uint32_t hash(std::string_view text);
    // Asks the processor to fetch the slot where a text of this hash is looked for.
    void prefetch(std::uint32_t hash) const;
    // The position of `text` (whose hash is `hash`) in `list`, appending and recording it first
    // when the set does not hold it (the position is then the list's old size). `list` holds
    // exactly the positions of the set: it grows through this call only.
    std::size_t find_or_append(packed_accounts& list, std::string_view text, std::uint32_t hash);
    // Room for `count` texts of `list` without growing.
    void reserve(const packed_accounts& list, std::size_t count);
    // Forgets everything and records every position of `list`; the texts must be distinct.
    void rebuild(const packed_accounts& list);
    std::size_t size() const { return size_; }
    // The memory of the table, and whether find_or_append makes it twice as large before it
    // takes one more text.
    std::size_t table_bytes() const { return slots_.size() * sizeof(std::uint32_t); }
    bool grows_on_next_append() const { return (size_ + 1) * 4 > slots_.size() * 3; }

  private:
    // Makes the table `capacity` slots (a power of two) and records list[0, size_) in it.
    void resize(const packed_accounts& list, std::size_t capacity);
    std::uint32_t tag_of(std::uint32_t hash) const {
        return position_bits_ >= 32 ? 0 : hash >> position_bits_;
    }

    // 0 = empty; otherwise tag << position_bits_ | (position + 1).
    std::vector<std::uint32_t> slots_;
    unsigned position_bits_ = 0;  // log2 of the number of slots
    std::size_t size_ = 0;
};

}  // namespace quillmere
