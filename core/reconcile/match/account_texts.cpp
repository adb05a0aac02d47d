#include "core/reconcile/match/account_texts.hpp"

#include <algorithm>

#include "core/accounts/utf8.hpp"
#include "core/support/parallel.hpp"

namespace quillmere {

std::vector<std::uint32_t> measure_lengths(const packed_accounts& accounts, std::size_t threads) {
    std::vector<std::uint32_t> lengths(accounts.size());
    for_slices(accounts.size(), threads, std::size_t{1} << 15,
               [&](std::size_t begin, std::size_t end) {
                   for (std::size_t i = begin; i < end; ++i) {
                       lengths[i] = static_cast<std::uint32_t>(
                           std::min<std::size_t>(utf8::length(accounts[i]), UINT32_MAX));
                   }
               });
    return lengths;
}

void copy_into_slots(account_texts& texts, std::size_t threads) {
    const std::size_t count = texts.size();
    if (count == 0) return;
    // The longest account and whether all are ASCII, a slice of the list per thread.
    std::vector<std::size_t> longest(threads, 0);
    std::vector<char> ascii(threads, 1);
    const std::size_t slices =
        for_numbered_slices(count, threads, std::size_t{1} << 15,
                            [&](std::size_t slice, std::size_t begin, std::size_t end) {
                                std::size_t most = 0;
                                bool all_ascii = true;
                                for (std::size_t i = begin; i < end; ++i) {
                                    most = std::max<std::size_t>(most, texts.lengths[i]);
                                    all_ascii = all_ascii && is_ascii(texts.list[i]);
                                }
                                longest[slice] = most;
                                ascii[slice] = all_ascii;
                            });
    const std::size_t most = *std::max_element(longest.begin(), longest.begin() + slices);
    const std::size_t stride = most + 1;
    if (most > 255 || 2 * stride * count > 3 * (texts.list.text().size() + count) ||
        std::find(ascii.begin(), ascii.begin() + slices, 0) != ascii.begin() + slices) {
        return;
    }
    texts.slots.resize(stride * count + account_texts::slot_padding);
    std::fill(texts.slots.end() - account_texts::slot_padding, texts.slots.end(), '\0');
    for_slices(count, threads, std::size_t{1} << 15, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const std::string_view text = texts.list[i];
            char* slot = texts.slots.data() + i * stride;
            slot[0] = static_cast<char>(text.size());
            std::fill(std::copy(text.begin(), text.end(), slot + 1), slot + stride, '\0');
        }
    });
    texts.stride = stride;
}

std::u32string_view decode_into(std::string_view text, std::u32string& out) {
    out.resize(text.size());
    unsigned char high_bits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        high_bits |= byte;
        out[i] = byte;
    }
    if (high_bits & 0x80) out = utf8::decode(text);
    return out;
}

}  // namespace quillmere
