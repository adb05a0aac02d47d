#include "core/reconcile/reference/plain_match.hpp"

#include "core/accounts/utf8.hpp"
#include "core/reconcile/reference/levenshtein.hpp"

namespace quillmere {

std::size_t find_best_match_position_plain(std::string_view acc,
                                           const packed_accounts& database_accounts) {
    const std::size_t length = utf8::length(acc);
    if (length == 0) return no_match;
    const length_window window = window_around(length);
    std::size_t best_distance = 999999;
    std::size_t best = no_match;
    for (std::size_t pos = 0; pos < database_accounts.size(); ++pos) {
        if (!window.contains(utf8::length(database_accounts[pos]))) continue;
        const std::size_t distance = levenshtein_distance(acc, database_accounts[pos]);
        if (distance < best_distance) {
            best_distance = distance;
            best = pos;
        }
    }
    return best_distance <= match_limit(length) ? best : no_match;
}

std::string find_best_match_plain(std::string_view acc, const packed_accounts& database_accounts) {
    const std::size_t pos = find_best_match_position_plain(acc, database_accounts);
    return pos == no_match ? std::string() : std::string(database_accounts[pos]);
}

equal_alternatives find_equal_alternatives_plain(std::string_view acc,
                                                 const packed_accounts& database_accounts) {
    equal_alternatives alternatives;
    const std::size_t match = find_best_match_position_plain(acc, database_accounts);
    if (match == no_match) return alternatives;
    const length_window window = window_around(utf8::length(acc));
    const std::size_t distance = levenshtein_distance(acc, database_accounts[match]);
    for (std::size_t pos = match + 1; pos < database_accounts.size(); ++pos) {
        if (!window.contains(utf8::length(database_accounts[pos])) ||
            levenshtein_distance(acc, database_accounts[pos]) != distance) {
            continue;
        }
        if (alternatives.count < listed_alternatives) {
            alternatives.positions[alternatives.count] = static_cast<std::uint32_t>(pos);
        }
        ++alternatives.count;
    }
    return alternatives;
}

}  // namespace quillmere
