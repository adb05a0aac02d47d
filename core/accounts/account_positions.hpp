#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// A hash set over the texts of one list, stored as positions in that list rather than as
// copies or views: the list may grow (reallocate) or be moved without invalidating the set,
// and a million accounts cost 8 bytes of table each. The caller passes the list to every call.
class account_positions {
  public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Position of `text` in `list`, or npos.
    std::size_t find(const std::vector<std::string>& list, std::string_view text) const;
    bool contains(const std::vector<std::string>& list, std::string_view text) const {
        return find(list, text) != npos;
    }
    // The hash the set uses for `text` (seeded per process).
    static std::uint32_t hash(std::string_view text);
    // Asks the processor to fetch the slot where a text of this hash is looked for.
    void prefetch(std::uint32_t hash) const;
    // Appends `text` (whose hash is `hash`) to `list` and records it, unless the set holds it
    // already.
    bool append_if_absent(std::vector<std::string>& list, std::string_view text,
                          std::uint32_t hash);
    // Records list[pos], which the caller has just appended and which is not in the set yet.
    void insert(const std::vector<std::string>& list, std::size_t pos);
    // Room for `count` texts without growing.
    void reserve(std::size_t count);
    // Forgets everything and records every position of `list`; the texts must be distinct.
    void rebuild(const std::vector<std::string>& list);
    std::size_t size() const { return size_; }

  private:
    void grow();
    void resize(std::size_t capacity);
    void place(std::uint64_t slot);

    // 0 = empty; otherwise the text's 32-bit hash, then its position + 1.
    std::vector<std::uint64_t> slots_;
    std::size_t size_ = 0;
};

}  // namespace quillmere
