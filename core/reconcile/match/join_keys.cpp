/*
 * Decides which kinds of key each side of a join gives per text length, bounds how many keys that
 * makes, and cuts a join into rounds that fit a budget. plan_join_keys turns both sides' length
 * counts into kind bits, and the bound methods turn those bits into key counts. places serves the
 * later step of making keys: for_each reads its table by pair_number, so both must number the
 * pairs alike.
 */
#include "core/reconcile/match/join_keys.hpp"

#include <algorithm>

namespace quillmere {
namespace {

std::size_t pairs_of(std::size_t n) { return n * (n - std::min<std::size_t>(n, 1)) / 2; }

std::size_t count_at(const std::vector<std::size_t>& counts, std::size_t length) {
    return length < counts.size() ? counts[length] : 0;
}

}  // namespace

std::size_t join_keys::starred_bound(std::size_t length) const {
    const std::uint8_t kinds = kinds_of(length);
    std::size_t keys = 0;
    if (kinds & starred_pairs) keys += pairs_of(length);
    if (kinds & starred_insertions) keys += length * length;
    // Each of the length deletions leaves length - 1 positions to star, so length 5 counts 20;
    // for_each skips repeated code points and may make fewer.
    if (kinds & starred_deletions) keys += length * (length - std::min<std::size_t>(length, 1));
    return keys;
}

std::size_t join_keys::text_bound(std::size_t length) const {
    const std::uint8_t kinds = kinds_of(length);
    std::size_t keys = 0;
    if (kinds & whole) keys += 1;
    if (kinds & one_deletion) keys += length;
    if (kinds & two_deletions) keys += pairs_of(length);
    return keys;
}

std::vector<join_round> plan_join_rounds(std::size_t starred, std::size_t texts,
                                         std::size_t budget) {
    budget = std::max<std::size_t>(budget, 1);
    std::vector<join_round> rounds;
    for (const bool kind : {true, false}) {
        const std::size_t keys = kind ? starred : texts;
        // Rounded up, so 10 keys under a budget of 4 take 3 rounds, and a kind without keys takes
        // none.
        const std::size_t shares = (keys + budget - 1) / budget;
        for (std::size_t share = 0; share < shares; ++share)
            rounds.push_back({kind, share, shares});
    }
    return rounds;
}

const std::uint64_t* join_key_maker::places(std::size_t length) {
    for (const place_table& table : places_) {
        // A hit does not renew a table's age: slots are refilled in the order they were built.
        if (table.length == length && !table.terms.empty()) return table.terms.data();
    }
    place_table& table = places_[oldest_place_];
    oldest_place_ = (oldest_place_ + 1) % places_.size();
    table.length = length;
    table.terms.clear();
    // This order must match pair_number: for length 4, pair (1, 2) comes fourth and has number 3.
    for (std::size_t first = 0; first + 1 < length; ++first) {
        for (std::size_t second = first + 1; second < length; ++second) {
            table.terms.push_back(finish((std::uint64_t{length} << 40) ^
                                         (std::uint64_t{first} << 20) ^ second ^
                                         0x5851F42D4C957F2DULL));
        }
    }
    return table.terms.data();
}

join_key_plan plan_join_keys(unsigned distance, const std::vector<std::size_t>& query_lengths,
                             const std::vector<std::size_t>& account_lengths,
                             const std::vector<char>& met_within_one) {
    const std::size_t longest = std::max(query_lengths.size(), account_lengths.size()) + 1;
    std::vector<std::uint8_t> queries(longest), accounts(longest);
    if (distance <= 1) {
        for (std::size_t l = 0; l < longest; ++l) {
            if (count_at(query_lengths, l) > 0)
                queries[l] = join_keys::whole | join_keys::one_deletion;
            if (count_at(account_lengths, l) > 0) {
                accounts[l] = join_keys::whole | join_keys::one_deletion;
            }
        }
        return {join_keys(std::move(queries)), join_keys(std::move(accounts))};
    }
    for (std::size_t l = 0; l < longest; ++l) {
        // Runs before any call of meet, which charges only for kinds whose bits are not yet set.
        if (count_at(query_lengths, l) > 0 && count_at(account_lengths, l) > 0) {
            const bool met = l < met_within_one.size() && met_within_one[l];
            const std::uint8_t kinds =
                join_keys::starred_pairs | (met ? 0 : join_keys::one_deletion);
            queries[l] |= kinds;
            accounts[l] |= kinds;
        }
    }
    // Lengths one apart: the shorter side's starred insertions against the longer side's starred
    // pairs, the longer side's starred deletions against the shorter side's starred pairs, or the
    // longer side's two deletions against the shorter side's one, whichever makes fewest keys
    // beyond what the equal lengths make already.
    const auto meet = [&](std::vector<std::uint8_t>& shorter, const std::vector<std::size_t>& few,
                          std::vector<std::uint8_t>& longer, const std::vector<std::size_t>& many,
                          std::size_t s) {
        const std::size_t short_texts = count_at(few, s), long_texts = count_at(many, s + 1);
        if (short_texts == 0 || long_texts == 0) return;
        std::size_t insertions = short_texts * s * s;
        if (!(longer[s + 1] & join_keys::starred_pairs)) insertions += long_texts * pairs_of(s + 1);
        // for_each makes starred deletions only from three code points up, so SIZE_MAX rules this
        // way out for a shorter length below 2.
        std::size_t starred_deletions = s >= 2 ? long_texts * (s + 1) * s : SIZE_MAX;
        if (s >= 2 && !(shorter[s] & join_keys::starred_pairs)) {
            starred_deletions += short_texts * pairs_of(s);
        }
        std::size_t deletions = long_texts * pairs_of(s + 1);
        // This is charged when the equal lengths left one_deletion out. Take s = 10, 1000 shorter
        // and 100 longer texts, and starred pairs on both sides: insertions cost 100000, starred
        // deletions 11000 and two deletions 5500, or 15500 with this charge, which makes starred
        // deletions the cheapest.
        if (!(shorter[s] & join_keys::one_deletion)) deletions += short_texts * s;
        // Ties go to insertions first, then to starred deletions.
        if (insertions <= std::min(starred_deletions, deletions)) {
            shorter[s] |= join_keys::starred_insertions;
            longer[s + 1] |= join_keys::starred_pairs;
        } else if (starred_deletions <= deletions) {
            longer[s + 1] |= join_keys::starred_deletions;
            shorter[s] |= join_keys::starred_pairs;
        } else {
            longer[s + 1] |= join_keys::two_deletions;
            shorter[s] |= join_keys::one_deletion;
        }
    };
    // Bits set at one length make later choices cheaper, so the order of the calls can change the
    // plan. Each step tries both sides as the shorter one.
    for (std::size_t s = 0; s + 1 < longest; ++s) {
        meet(queries, query_lengths, accounts, account_lengths, s);
        meet(accounts, account_lengths, queries, query_lengths, s);
    }
    return {join_keys(std::move(queries)), join_keys(std::move(accounts))};
}

}  // namespace quillmere
