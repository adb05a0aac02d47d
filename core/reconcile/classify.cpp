#include "core/reconcile/classify.hpp"

#include <algorithm>
#include <array>

#include "core/accounts/normalize_account.hpp"
#include "core/accounts/utf8.hpp"
#include "core/reconcile/match/account_texts.hpp"
#include "core/reconcile/match/bounded_distance.hpp"
#include "core/reconcile/match/nearest_match.hpp"
#include "core/reconcile/texts.hpp"
#include "core/support/huge_pages.hpp"
#include "core/support/parallel.hpp"
#include "core/support/worker_scratch.hpp"

namespace quillmere {
namespace {

// The three kinds of row, completed around a row whose client_account is set.
void make_correct(result_row& row) {
    row.db_account = row.client_account;
    row.final_account = row.client_account;
    row.status = row_status::correct;
}

void make_suspect(result_row& row, std::string_view proposal) {
    row.error_type = guess_error_type(row.client_account, proposal);
    row.db_account = proposal;
    row.final_account = proposal;
    row.status = row_status::suspect;
}

void make_missing(result_row& row) {
    row.status = row_status::missing;
    row.error_type = texts::error_no_match;
}

// Cleaning and building rows are cheap per account: split only lists long enough to pay for a
// thread.
constexpr std::size_t min_slice = 4096;

}  // namespace

std::string_view guess_error_type(std::string_view client_account, std::string_view proposal) {
    if (proposal.empty()) return texts::error_no_match;
    const std::size_t client_length = utf8::length(client_account);
    const std::size_t proposal_length = utf8::length(proposal);
    if (client_length == proposal_length) {
        // Only distances 1 and 2 have labels of their own, and a distance bounded at 2 tells them
        // from the rest in a few passes over the texts; the full table would cost the product of
        // the lengths, hours for an account of a million characters.
        auto& client_points = worker_scratch<std::u32string, struct client_points_of_row>();
        auto& proposal_points = worker_scratch<std::u32string, struct proposal_points_of_row>();
        switch (bounded_distance(decode_into(client_account, client_points),
                                 decode_into(proposal, proposal_points), 2)) {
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

result_row classify_account(std::string_view account, const packed_accounts& database_accounts,
                            const account_positions& database_set) {
    return std::move(check_accounts(database_accounts, database_set, {account}, 1).front());
}

std::vector<result_row> check_accounts(const packed_accounts& database_accounts,
                                       const account_positions& database_set,
                                       const packed_accounts& client_accounts, std::size_t threads,
                                       check_details* details) {
    threads = worker_count(threads);
    const std::size_t count = client_accounts.size();
    // The rows are the largest thing a check makes (about 130 bytes an account): their memory is
    // asked for in large pages, and accounts are cleaned straight into them rather than into a
    // list that would only be copied.
    std::vector<result_row> rows;
    rows.reserve(count);
    advise_huge_pages(rows.data(), count * sizeof(result_row));
    rows.resize(count);
    if (details != nullptr) details->database_positions.assign(count, check_details::no_account);
    for_slices(count, threads, min_slice, [&](std::size_t begin, std::size_t end) {
        // A few dozen accounts at a time: their slots in the set are asked for first, so that
        // the reads overlap instead of waiting one by one for memory.
        constexpr std::size_t ahead = 32;
        std::array<std::uint32_t, ahead> hashes;
        for (std::size_t first = begin; first < end; first += ahead) {
            const std::size_t last = std::min(end, first + ahead);
            for (std::size_t i = first; i < last; ++i) {
                result_row& row = rows[i];
                row.id = i;
                row.client_account = normalize_account(client_accounts[i]);
                hashes[i - first] = account_positions::hash(row.client_account);
                database_set.prefetch(hashes[i - first]);
            }
            for (std::size_t i = first; i < last; ++i) {
                result_row& row = rows[i];
                const std::size_t found =
                    database_set.find(database_accounts, row.client_account, hashes[i - first]);
                if (found == account_positions::npos) continue;
                make_correct(row);
                if (details != nullptr) {
                    details->database_positions[i] = static_cast<std::uint32_t>(found);
                }
            }
        }
    });

    std::vector<std::size_t> open_rows;
    std::vector<std::string_view> queries;
    for (std::size_t i = 0; i < count; ++i) {
        if (rows[i].status == row_status::none) {
            open_rows.push_back(i);
            queries.push_back(rows[i].client_account);
        }
    }
    match_options options;
    options.threads = threads;
    const std::vector<std::size_t> matches = find_best_matches(
        queries, database_accounts, options, details ? &details->alternatives : nullptr);
    if (details != nullptr) {
        for (equal_alternatives& a : details->alternatives) {
            a.query = static_cast<std::uint32_t>(open_rows[a.query]);
        }
    }

    for_slices(open_rows.size(), threads, min_slice, [&](std::size_t begin, std::size_t end) {
        for (std::size_t q = begin; q < end; ++q) {
            result_row& row = rows[open_rows[q]];
            if (matches[q] != no_match) {
                make_suspect(row, database_accounts[matches[q]]);
                if (details != nullptr) {
                    details->database_positions[open_rows[q]] =
                        static_cast<std::uint32_t>(matches[q]);
                }
            } else {
                make_missing(row);
            }
        }
    });
    return rows;
}

}  // namespace quillmere
