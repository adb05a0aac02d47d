#include "core/reconcile/account_texts.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/accounts/utf8.hpp"
#include "core/reconcile/parallel.hpp"

namespace quillmere {
namespace {

template <class Text>
std::vector<std::uint32_t> lengths_of(std::span<const Text> accounts, std::size_t threads) {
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

}  // namespace

std::vector<std::uint32_t> measure_lengths(std::span<const std::string_view> accounts,
                                           std::size_t threads) {
    return lengths_of(accounts, threads);
}

account_texts measure_accounts(std::span<const std::string> accounts, std::size_t threads) {
    account_texts texts;
    texts.owned = accounts;
    texts.lengths = lengths_of(accounts, threads);
    return texts;
}

account_texts pack_accounts(std::span<const std::string_view> accounts,
                            std::span<const std::uint32_t> chosen,
                            std::vector<std::uint32_t> lengths) {
    account_texts texts;
    std::size_t total = 0;
    for (std::uint32_t i : chosen) total += accounts[i].size();
    if (total >= UINT32_MAX) throw std::length_error("client list too long");
    texts.packed.reserve(total);
    texts.starts.reserve(chosen.size() + 1);
    for (std::uint32_t i : chosen) {
        texts.starts.push_back(static_cast<std::uint32_t>(texts.packed.size()));
        texts.packed += accounts[i];
    }
    texts.starts.push_back(static_cast<std::uint32_t>(texts.packed.size()));
    texts.lengths = std::move(lengths);
    return texts;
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
