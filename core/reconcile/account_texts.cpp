#include "core/reconcile/account_texts.hpp"

#include <algorithm>

#include "core/accounts/utf8.hpp"
#include "core/reconcile/parallel.hpp"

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
