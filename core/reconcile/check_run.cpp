#include "core/reconcile/check_run.hpp"

#include <algorithm>
#include <thread>

#include "core/accounts/normalize_account.hpp"
#include "core/accounts/utf8.hpp"
#include "core/reconcile/levenshtein.hpp"
#include "core/reconcile/nearest_match.hpp"
#include "core/reconcile/texts.hpp"

namespace quillmere {
namespace {

result_row correct_row(std::string account) {
    result_row row;
    row.db_account = account;
    row.final_account = account;
    row.client_account = std::move(account);
    row.status = texts::status_correct;
    row.suggestion_note = texts::note_correct;
    return row;
}

result_row suspect_row(std::string account, const std::string& proposal) {
    result_row row;
    row.error_type = guess_error_type(account, proposal);
    row.db_account = proposal;
    row.final_account = proposal;
    row.client_account = std::move(account);
    row.status = texts::status_suspect;
    row.suggestion_note = texts::note_suspect;
    return row;
}

result_row missing_row(std::string account) {
    result_row row;
    row.client_account = std::move(account);
    row.status = texts::status_missing;
    row.error_type = texts::error_no_match;
    row.suggestion_note = texts::note_missing;
    return row;
}

// Runs body(begin, end) over [0, count) split into one slice per core.
template <class Body>
void for_slices(std::size_t count, Body body) {
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1,
                                                        std::max<std::size_t>(count / 4096, 1));
    if (threads == 1) {
        body(std::size_t{0}, count);
        return;
    }
    std::vector<std::jthread> workers;
    const std::size_t slice = (count + threads - 1) / threads;
    for (std::size_t begin = 0; begin < count; begin += slice) {
        workers.emplace_back([=] { body(begin, std::min(count, begin + slice)); });
    }
}

}  // namespace

std::string_view guess_error_type(std::string_view client_account, std::string_view proposal) {
    if (proposal.empty()) return texts::error_no_match;
    const std::size_t client_length = utf8::length(client_account);
    const std::size_t proposal_length = utf8::length(proposal);
    if (client_length == proposal_length) {
        switch (levenshtein_distance(client_account, proposal)) {
            case 1:
                return texts::error_one_wrong;
            case 2:
                return texts::error_two_wrong;
            default:
                return texts::error_close_format;
        }
    }
    if (proposal_length == client_length + 1) return texts::error_one_missing;
    if (proposal_length + 1 == client_length) return texts::error_one_extra;
    return texts::error_length;
}

result_row classify_account(std::string_view account, const app_state& state) {
    std::string cleaned = normalize_account(account);
    if (in_correct_set(state, cleaned)) return correct_row(std::move(cleaned));
    const std::string proposal = find_best_match(cleaned, state.correct_accounts);
    if (!proposal.empty()) return suspect_row(std::move(cleaned), proposal);
    return missing_row(std::move(cleaned));
}

void run_check(app_state& state) {
    const std::size_t count = state.client_accounts.size();
    std::vector<std::string> cleaned(count);
    std::vector<char> known(count);
    for_slices(count, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            cleaned[i] = normalize_account(state.client_accounts[i]);
            known[i] = in_correct_set(state, cleaned[i]);
        }
    });

    std::vector<std::string_view> queries;
    for (std::size_t i = 0; i < count; ++i) {
        if (!known[i]) queries.push_back(cleaned[i]);
    }
    const std::vector<std::size_t> matches = find_best_matches(queries, state.correct_accounts);

    std::vector<result_row> rows(count);
    std::vector<std::size_t> match_of(count, no_match);
    for (std::size_t i = 0, q = 0; i < count; ++i) {
        if (!known[i]) match_of[i] = matches[q++];
    }
    for_slices(count, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            if (known[i]) {
                rows[i] = correct_row(std::move(cleaned[i]));
            } else if (match_of[i] != no_match) {
                rows[i] = suspect_row(std::move(cleaned[i]), state.correct_accounts[match_of[i]]);
            } else {
                rows[i] = missing_row(std::move(cleaned[i]));
            }
            rows[i].id = i;
        }
    });
    state.all_rows = std::move(rows);
}

}  // namespace quillmere
