#include "core/accounts/account_positions.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <random>

#include "core/support/engine_error.hpp"
#include "core/support/huge_pages.hpp"
#include "core/support/parallel.hpp"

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

// 32 bits are enough: the table never holds more than 2^31 positions.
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

// The table is at most three quarters full, and positions leave a bit of hash beside them.
constexpr unsigned most_position_bits = 31;

unsigned position_bits_for(std::size_t count) {
    unsigned bits = 4;
    while ((std::size_t{3} << bits) / 4 < count) {
        if (++bits > most_position_bits) throw engine_error(engine_fault::list_too_long);
    }
    return bits;
}

void prefetch_slot(const std::uint32_t* slot) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(slot);
#endif
}

}  // namespace

std::uint32_t account_positions::hash(std::string_view text) { return hash_text(text); }

std::size_t account_positions::find(const packed_accounts& list, std::string_view text,
                                    std::uint32_t hash) const {
    if (slots_.empty()) return npos;
    const std::uint32_t tag = tag_of(hash);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint32_t slot = slots_[i];
        if (slot == 0) return npos;
        if ((slot >> position_bits_) != tag) continue;
        const std::size_t position = (slot & mask) - 1;
        if (list[position] == text) return position;
    }
}

void account_positions::reserve(const packed_accounts& list, std::size_t count) {
    const unsigned bits = position_bits_for(count);
    if (slots_.empty() || bits > position_bits_) resize(list, std::size_t{1} << bits);
}

void account_positions::resize(const packed_accounts& list, std::size_t capacity) {
    std::vector<std::uint32_t> slots;
    slots.reserve(capacity);
    advise_huge_pages(slots.data(), capacity * sizeof(std::uint32_t));
    slots.assign(capacity, 0);
    const auto bits = static_cast<unsigned>(std::countr_zero(capacity));
    const std::size_t mask = capacity - 1;
    // The slots keep too few bits of each hash to place it again: the texts are hashed anew,
    // in list order, which reads them at memory speed, on every core. Each slot is written
    // once, by whichever thread takes it first: the layout of a run of slots may differ from
    // one resize to the next, what the set holds never does. A few dozen hashes at a time have
    // their slots asked for first, so that the writes at random overlap.
    const auto place_all = [&](std::size_t begin, std::size_t end) {
        constexpr std::size_t ahead = 16;
        std::array<std::uint32_t, ahead> hashes;
        for (std::size_t first = begin; first < end; first += ahead) {
            const std::size_t last = std::min(end, first + ahead);
            for (std::size_t p = first; p < last; ++p) {
                hashes[p - first] = account_positions::hash(list[p]);
                prefetch_slot(slots.data() + (hashes[p - first] & mask));
            }
            for (std::size_t p = first; p < last; ++p) {
                const std::uint32_t hash = hashes[p - first];
                const std::uint32_t tag = bits >= 32 ? 0 : hash >> bits;
                const std::uint32_t slot = (tag << bits) | static_cast<std::uint32_t>(p + 1);
                for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
                    std::uint32_t empty = 0;
                    if (std::atomic_ref<std::uint32_t>(slots[i]).compare_exchange_strong(
                            empty, slot, std::memory_order_relaxed)) {
                        break;
                    }
                }
            }
        }
    };
    // A small set is placed by the calling thread alone.
    constexpr std::size_t large_set = std::size_t{1} << 18;
    if (size_ < large_set) {
        place_all(0, size_);
    } else {
        for_slices(size_, worker_count(0), large_set / 4, place_all);
    }
    // Only now, when nothing can fail any more.
    slots_ = std::move(slots);
    position_bits_ = bits;
}

std::size_t account_positions::find_or_append(packed_accounts& list, std::string_view text,
                                              std::uint32_t hash) {
    if (grows_on_next_append()) {
        resize(list, std::size_t{1} << position_bits_for(std::max<std::size_t>(2 * size_, 16)));
    }
    const std::uint32_t tag = tag_of(hash);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    for (; slots_[i] != 0; i = (i + 1) & mask) {
        const std::uint32_t slot = slots_[i];
        if ((slot >> position_bits_) == tag && list[(slot & mask) - 1] == text) {
            return (slot & mask) - 1;
        }
    }
    list.push_back(text);
    slots_[i] = (tag << position_bits_) | static_cast<std::uint32_t>(size_ + 1);
    return size_++;
}

void account_positions::prefetch(std::uint32_t hash) const {
    if (!slots_.empty()) prefetch_slot(&slots_[hash & (slots_.size() - 1)]);
}

void account_positions::rebuild(const packed_accounts& list) {
    size_ = list.size();
    resize(list, std::size_t{1} << position_bits_for(size_));
}

}  // namespace quillmere
