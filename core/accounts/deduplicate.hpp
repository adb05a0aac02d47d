#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/account_list.hpp"
#include "core/accounts/account_positions.hpp"
#include "core/accounts/packed_accounts.hpp"

namespace quillmere {

// Bounds on what cleaning one list may hold. NFKC makes up to 18 code points of one, so a file
// within every bound on its size can still clean to many times that. Readers tie the bound on
// the list's text to their file: its size twice over (three times for a workbook, whose file is
// not held in memory) plus base_list_text_bytes, which cleaning that does not expand text never
// reaches. Whatever the file, the text stays within what the packed list can address (4 GiB),
// less the largest account (four bytes for each of its code points): max_list_text_bytes.
inline constexpr std::size_t max_account_code_points = std::size_t{1} << 20;
inline constexpr std::size_t max_list_text_bytes = std::size_t{4088} << 20;
inline constexpr std::size_t base_list_text_bytes = std::size_t{48} << 20;

// Reading a list may take three times its file and 100 MB. A distinct account costs some twenty
// bytes beside its text (where it ends, its slot in the set, its line and count): accounts of
// a dozen characters or more always fit, but a file of a gigabyte of five-character accounts
// would take four. Readers bound the list's memory to list_memory_per_file_byte times the
// bytes of their file (less the file itself, for a reader that holds it) plus base_list_memory,
// which leaves room for the reader's own buffers within the 100 MB.
inline constexpr std::size_t list_memory_per_file_byte = 3;
inline constexpr std::size_t base_list_memory = std::size_t{64} << 20;

// Room for at most this many accounts is taken before they come: a million accounts cost 48 MB
// of list and table, and a list of that size is never copied while it grows.
inline constexpr std::size_t max_accounts_reserved_ahead = std::size_t{1} << 20;

// Cleans raw values one at a time and keeps each distinct non-empty account once, in the
// order of first occurrence. Readers feed it as they go, so no list of raw values is built.
// Cleaned values wait in a small batch whose hash-table slots are prefetched: with a million
// accounts nearly every probe would otherwise wait for main memory.
class account_deduplicator {
  public:
    // At most `most` accounts are to come (the filled lines of a file, say). Room for up to
    // max_accounts_reserved_ahead is taken at once; a longer list grows as its accounts come,
    // its origins never past `most` while that holds.
    // Room is never taken per line: a file of millions of
    // repeated or blank lines holds few accounts.
    void expect(std::size_t most);
    // Room for about `accounts` accounts of `text_bytes` bytes in all, as a reader guesses from
    // the part of its file read so far: the list grows into it without being copied. Room that
    // goes unused costs address space, not memory, but for the set's, which is taken for at
    // most `set_accounts` of them, so that a guess too high by far costs little.
    void anticipate(std::size_t accounts, std::size_t text_bytes, std::size_t set_accounts);
    // The distinct accounts so far, and the bytes of their texts.
    std::size_t size() const { return accounts_.size(); }
    std::size_t text_bytes() const { return text_bytes_; }
    // Lowers the bound on the bytes of all distinct cleaned accounts below max_list_text_bytes
    // (for a file that expands, such as a workbook).
    void limit_text(std::size_t bytes) { max_text_bytes_ = std::min(max_text_bytes_, bytes); }
    // Bounds the memory the list takes (its texts, where they end, its set and its origins);
    // none unless set.
    void limit_memory(std::size_t bytes) { max_memory_ = std::min(max_memory_, bytes); }
    // Throws list_limit_error when the value's NFKC form has more than max_account_code_points
    // code points, or when its account takes the list past the bound on its text or memory. `line`
    // is where the record stands in its file (account_origins); without it, the record's 1-based
    // number among those added, which is the line of a text file.
    void add(std::optional<std::string_view> raw, std::size_t line);
    void add(std::optional<std::string_view> raw) { add(raw, records_ + 1); }
    // The same for a record that a reader cleaned itself (clean_record), on one of many
    // threads: its account (empty: none) and the account's hash. The account is read until
    // the next settle(), which the reader calls before its text goes.
    void add_cleaned(std::string_view account, std::uint32_t hash, std::size_t line);
    void settle() { flush(); }
    // Records that hold no account, as many as `records`.
    void skip(std::size_t records) { records_ += records; }
    // The number of records added so far.
    std::size_t records() const { return records_; }
    // The accounts and their set, without the unused room of an over-generous reserve.
    distinct_accounts take_accounts();

  private:
    struct pending_account {
        std::string text;
        std::string_view cleaned;  // the account: `text`, or a reader's own text
        std::uint32_t hash = 0;
        std::uint32_t line = 0;
    };
    void reserve(std::size_t accounts);
    void grow_origins();
    void flush();
    // Throws list_limit_error when the list would take `memory`, past its bound, at `line`.
    void require_memory(std::size_t memory, std::uint32_t line) const;

    distinct_accounts accounts_;
    std::array<pending_account, 64> batch_;
    std::size_t batch_size_ = 0;
    std::size_t records_ = 0;                          // raw values seen, for messages
    std::size_t most_ = static_cast<std::size_t>(-1);  // accounts expected at most
    std::size_t text_bytes_ = 0;
    std::size_t max_text_bytes_ = max_list_text_bytes;
    std::size_t max_memory_ = static_cast<std::size_t>(-1);
};

// A raw record cleaned for account_deduplicator::add_cleaned: its account, in `raw` itself where
// cleaning only trims it, else in `own`; empty for none. Throws list_limit_error as add does
// (`record` is its 1-based number among the list's records).
std::string_view clean_record(std::string_view raw, std::string& own, std::size_t record);

}  // namespace quillmere
