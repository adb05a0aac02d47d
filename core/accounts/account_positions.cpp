#include "core/accounts/account_positions.hpp"

#include <cstring>

#include <random>
#include <stdexcept>
#include "core/huge_pages.hpp"

namespace quillmere {
namespace {

// Seeded once per process, so that no file can be made to collide on purpose.
const std::uint64_t hash_seed = [] {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device();
}();

std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 29;
    return h;
}

// 32 bits are enough: the table never holds more than 2^32 positions.
std::uint32_t hash_text(std::string_view text) {
    std::uint64_t h = hash_seed ^ (text.size() * 0x9E3779B97F4A7C15ULL);
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        h = mix(h ^ word) * 0x94d049bb133111ebULL;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, text.data() + i, text.size() - i);
    h = mix(mix(h ^ tail) * 0x94d049bb133111ebULL);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

constexpr std::uint64_t slot_of(std::uint32_t hash, std::size_t pos) {
    return (std::uint64_t{hash} << 32) | (pos + 1);
}
constexpr std::uint32_t hash_in(std::uint64_t slot) {
    return static_cast<std::uint32_t>(slot >> 32);
}
constexpr std::size_t position_in(std::uint64_t slot) { return (slot & 0xFFFFFFFFu) - 1; }

}  // namespace

std::size_t account_positions::find(const std::vector<std::string>& list,
                                    std::string_view text) const {
    if (slots_.empty()) return npos;
    const std::uint32_t hash = account_positions::hash(text);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots_[i];
        if (slot == 0) return npos;
        if (hash_in(slot) == hash && list[position_in(slot)] == text) return position_in(slot);
    }
}

void account_positions::place(std::uint64_t slot) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash_in(slot) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = slot;
}

void account_positions::grow() { resize(slots_.empty() ? 16 : slots_.size() * 2); }

void account_positions::reserve(std::size_t count) {
    std::size_t capacity = 16;
    while (capacity < count * 2) capacity *= 2;
    if (capacity > slots_.size()) resize(capacity);
}

void account_positions::resize(std::size_t capacity) {
    std::vector<std::uint64_t> old = std::move(slots_);
    slots_ = {};
    slots_.reserve(capacity);
    advise_huge_pages(slots_.data(), capacity * sizeof(std::uint64_t));
    slots_.assign(capacity, 0);
    for (std::uint64_t slot : old) {
        if (slot != 0) place(slot);
    }
}

void account_positions::insert(const std::vector<std::string>& list, std::size_t pos) {
    if (pos >= 0xFFFFFFFFu) throw std::length_error("account list too long");
    if ((size_ + 1) * 2 > slots_.size()) grow();
    place(slot_of(account_positions::hash(list[pos]), pos));
    ++size_;
}

std::uint32_t account_positions::hash(std::string_view text) { return hash_text(text); }

void account_positions::prefetch(std::uint32_t hash) const {
#if defined(__GNUC__) || defined(__clang__)
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
#endif
}

bool account_positions::append_if_absent(std::vector<std::string>& list, std::string_view text,
                                         std::uint32_t hash) {
    if (list.size() >= 0xFFFFFFFFu) throw std::length_error("account list too long");
    if ((size_ + 1) * 2 > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    for (; slots_[i] != 0; i = (i + 1) & mask) {
        if (hash_in(slots_[i]) == hash && list[position_in(slots_[i])] == text) return false;
    }
    slots_[i] = slot_of(hash, list.size());
    list.emplace_back(text);
    ++size_;
    return true;
}

void account_positions::rebuild(const std::vector<std::string>& list) {
    slots_.clear();
    size_ = 0;
    reserve(list.size());
    for (std::size_t pos = 0; pos < list.size(); ++pos) insert(list, pos);
}

}  // namespace quillmere
