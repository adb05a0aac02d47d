#include "core/accounts/account_positions.hpp"

#include <functional>
#include <stdexcept>

namespace quillmere {
namespace {

std::uint64_t hash_of(std::string_view text) { return std::hash<std::string_view>{}(text); }
std::uint64_t tag_of(std::uint64_t hash) { return hash >> 32; }

}  // namespace

std::size_t account_positions::find(const std::vector<std::string>& list,
                                    std::string_view text) const {
    if (slots_.empty()) return npos;
    const std::uint64_t hash = hash_of(text);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots_[i];
        if (slot == 0) return npos;
        if ((slot >> 32) == tag_of(hash)) {
            const std::size_t pos = (slot & 0xFFFFFFFFu) - 1;
            if (list[pos] == text) return pos;
        }
    }
}

void account_positions::place(std::uint64_t hash, std::size_t pos) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = (tag_of(hash) << 32) | (pos + 1);
}

void account_positions::grow(const std::vector<std::string>& list) {
    const std::size_t capacity = slots_.empty() ? 16 : slots_.size() * 2;
    slots_.assign(capacity, 0);
    for (std::size_t pos = 0; pos < size_; ++pos) place(hash_of(list[pos]), pos);
}

void account_positions::insert(const std::vector<std::string>& list, std::size_t pos) {
    if (pos >= 0xFFFFFFFFu) throw std::length_error("account list too long");
    if ((size_ + 1) * 2 > slots_.size()) grow(list);
    place(hash_of(list[pos]), pos);
    ++size_;
}

void account_positions::rebuild(const std::vector<std::string>& list) {
    slots_.clear();
    size_ = 0;
    std::size_t capacity = 16;
    while (capacity < list.size() * 2) capacity *= 2;
    slots_.assign(capacity, 0);
    for (std::size_t pos = 0; pos < list.size(); ++pos) insert(list, pos);
}

}  // namespace quillmere
