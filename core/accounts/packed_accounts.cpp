#include "core/accounts/packed_accounts.hpp"

#include <algorithm>
#include <cstdint>

#include "core/support/engine_error.hpp"
#include "core/support/huge_pages.hpp"

namespace quillmere {
namespace {

// Buffers from this size on are advised into huge pages as they are allocated.
constexpr std::size_t large_buffer = std::size_t{8} << 20;

template <class Buffer>
void grow_to(Buffer& buffer, std::size_t capacity) {
    if (capacity <= buffer.capacity()) return;
    Buffer larger;
    larger.reserve(capacity);
    const std::size_t bytes = larger.capacity() * sizeof(typename Buffer::value_type);
    if (bytes >= large_buffer) advise_huge_pages(larger.data(), bytes);
    larger.insert(larger.end(), buffer.begin(), buffer.end());
    buffer = std::move(larger);
}

}  // namespace

packed_accounts::packed_accounts(std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts) push_back(text);
}

void packed_accounts::throw_too_long() { throw engine_error(engine_fault::texts_too_long); }

void packed_accounts::push_back(std::string_view text) {
    const std::size_t end = text_.size() + text.size();
    if (end > UINT32_MAX) throw_too_long();
    // Doubling ourselves, so that the larger buffers get huge pages too.
    if (end > text_.capacity()) grow_to(text_, std::max<std::size_t>(end, 2 * text_.capacity()));
    if (ends_.size() == ends_.capacity())
        grow_to(ends_, std::max<std::size_t>(64, 2 * ends_.size()));
    text_.append(text);
    ends_.push_back(static_cast<std::uint32_t>(end));
}

void packed_accounts::reserve(std::size_t count, std::size_t bytes) {
    grow_to(text_, bytes);
    grow_to(ends_, count);
}

void packed_accounts::shrink_to_fit() {
    // Growing by doubling leaves at most as much room again as is used: copying a large list
    // to give that back would cost more memory, for a moment, than it saves.
    const auto wasteful = [](const auto& buffer) {
        return buffer.capacity() > 2 * buffer.size() + 4096;
    };
    if (wasteful(text_)) text_.shrink_to_fit();
    if (wasteful(ends_)) ends_.shrink_to_fit();
}

void packed_accounts::assign_room(std::vector<std::uint32_t> ends) {
    text_.clear();
    grow_to(text_, ends.empty() ? 0 : ends.back());
    text_.resize(ends.empty() ? 0 : ends.back());
    ends_ = std::move(ends);
}

void packed_accounts::clear() {
    text_.clear();
    ends_.clear();
}

}  // namespace quillmere
