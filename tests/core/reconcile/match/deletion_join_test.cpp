#include "core/reconcile/match/deletion_join.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "core/accounts/utf8.hpp"

namespace quillmere {
namespace {

TEST(join_near_pairs, a_key_that_every_account_shares_comes_in_bounded_batches) {
    // "1234567" and one more code point: deleting it leaves the same text for every account.
    std::vector<std::string> build, probe;
    for (char32_t c = 0x4E00; build.size() < 3 * join_pair_batch; ++c) {
        build.push_back(utf8::encode(U"1234567" + std::u32string(1, c)));
    }
    for (char32_t c : std::u32string_view(U"ABC")) {
        probe.push_back(utf8::encode(U"1234567" + std::u32string(1, c)));
    }
    const packed_accounts build_list(build), probe_list(probe);
    const account_texts build_texts{build_list, measure_lengths(build_list, 1)};
    const account_texts probe_texts{probe_list, measure_lengths(probe_list, 1)};
    std::vector<std::uint32_t> build_items(build.size()), probe_items(probe.size());
    for (std::uint32_t i = 0; i < build.size(); ++i) build_items[i] = i;
    for (std::uint32_t i = 0; i < probe.size(); ++i) probe_items[i] = i;

    std::vector<std::size_t> build_lengths(9), probe_lengths(9);
    build_lengths[8] = build.size();
    probe_lengths[8] = probe.size();
    const join_key_plan keys = plan_join_keys(1, build_lengths, probe_lengths);

    std::mutex lock;
    std::size_t largest = 0, total = 0;
    join_limits limits;
    limits.threads = 2;
    join_buffers buffers;
    join_near_pairs({build_texts, build_items, build_lengths, keys.queries},
                    {probe_texts, probe_items, probe_lengths, keys.accounts}, limits, buffers,
                    [&](std::span<const item_pair> pairs) {
                        const std::lock_guard<std::mutex> hold(lock);
                        largest = std::max(largest, pairs.size());
                        total += pairs.size();
                    });
    EXPECT_GE(total, build.size() * probe.size());
    EXPECT_LE(largest, join_pair_batch);
}

}  // namespace
}  // namespace quillmere
