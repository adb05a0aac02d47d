#include "core/reconcile/classify.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/accounts/normalize_account.hpp"
#include "core/accounts/utf8.hpp"
#include "core/reconcile/match/account_texts.hpp"
#include "core/reconcile/match/bounded_distance.hpp"
#include "core/reconcile/match/nearest_match.hpp"
#include "core/reconcile/texts.hpp"
#include "core/support/free_memory.hpp"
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

namespace {

// The client accounts cleaned once more and looked up in the database: where each one's
// database account stands (check_details::no_account for none yet), and the ones the database
// does not hold, in client order, with their texts: views into the client list, or into
// `changed` for the few that cleaning changes again.
struct looked_up_accounts {
    std::vector<std::uint32_t> positions;
    std::vector<std::uint32_t> open_rows;
    std::vector<std::string_view> open_texts;
    std::vector<packed_accounts> changed;  // per slice
};

looked_up_accounts look_up(const packed_accounts& database_accounts,
                           const account_positions& database_set,
                           const packed_accounts& client_accounts, std::size_t threads) {
    const std::size_t count = client_accounts.size();
    looked_up_accounts found;
    found.positions.assign(count, check_details::no_account);
    // Each slice's open accounts apart, and which of them cleaning changed (their place in the
    // slice's `changed`), joined in slice order afterwards.
    struct open_accounts {
        std::vector<std::uint32_t> rows;
        std::vector<std::uint32_t> changed;  // UINT32_MAX: as in the client list
    };
    std::vector<open_accounts> open(threads);
    found.changed.resize(threads);
    const std::size_t slices = for_numbered_slices(
        count, threads, min_slice, [&](std::size_t slice, std::size_t begin, std::size_t end) {
            open_accounts& here = open[slice];
            packed_accounts& changed = found.changed[slice];
            // A few dozen accounts at a time: their slots in the set are asked for first, so
            // that the reads overlap instead of waiting one by one for memory.
            constexpr std::size_t ahead = 32;
            std::array<std::string, ahead> cleaned;
            std::array<std::string_view, ahead> texts;
            std::array<std::uint32_t, ahead> hashes;
            for (std::size_t first = begin; first < end; first += ahead) {
                const std::size_t last = std::min(end, first + ahead);
                for (std::size_t i = first; i < last; ++i) {
                    const std::string_view account = client_accounts[i];
                    const auto same = cleaned_without_copy(account);
                    if (same && same->size() == account.size()) {
                        texts[i - first] = account;
                    } else {
                        cleaned[i - first] = normalize_account(account);
                        texts[i - first] = cleaned[i - first];
                    }
                    hashes[i - first] = account_positions::hash(texts[i - first]);
                    database_set.prefetch(hashes[i - first]);
                }
                for (std::size_t i = first; i < last; ++i) {
                    const std::string_view text = texts[i - first];
                    const std::size_t position =
                        database_set.find(database_accounts, text, hashes[i - first]);
                    if (position != account_positions::npos) {
                        found.positions[i] = static_cast<std::uint32_t>(position);
                        continue;
                    }
                    here.rows.push_back(static_cast<std::uint32_t>(i));
                    if (text.data() == client_accounts[i].data() &&
                        text.size() == client_accounts[i].size()) {
                        here.changed.push_back(UINT32_MAX);
                    } else {
                        here.changed.push_back(static_cast<std::uint32_t>(changed.size()));
                        changed.push_back(text);
                    }
                }
            }
        });
    std::vector<std::size_t> starts(slices + 1);
    for (std::size_t slice = 0; slice < slices; ++slice) {
        starts[slice + 1] = starts[slice] + open[slice].rows.size();
    }
    found.open_rows.resize(starts[slices]);
    found.open_texts.resize(starts[slices]);
    run_workers(slices, [&](std::size_t slice) {
        const open_accounts& here = open[slice];
        for (std::size_t k = 0; k < here.rows.size(); ++k) {
            const std::uint32_t row = here.rows[k];
            found.open_rows[starts[slice] + k] = row;
            found.open_texts[starts[slice] + k] = here.changed[k] == UINT32_MAX
                                                      ? client_accounts[row]
                                                      : found.changed[slice][here.changed[k]];
        }
    });
    return found;
}

// The proposal for each open account (its position in the database list, or no_match), and
// the equally near alternatives of each, by row id.
std::vector<std::size_t> match_open_accounts(const packed_accounts& database_accounts,
                                             const looked_up_accounts& found, std::size_t threads,
                                             alternatives_list& alternatives) {
    match_options options;
    options.threads = threads;
    std::vector<std::size_t> matches =
        find_best_matches(found.open_texts, database_accounts, options, &alternatives);
    for (equal_alternatives& a : alternatives) a.query = found.open_rows[a.query];
    return matches;
}

// Room for `count` rows, made. The rows are the largest thing a check makes (about 130 bytes
// an account), and the system zeroes each fresh page before the rows are written over it.
// A few hundred megabytes it gives quickly in large pages, touched in order on one thread:
// many threads asking for large pages at once wait on each other. Millions of rows, asked for
// just after the search has given its memory back, get their large pages slowly, and the one
// thread waited longer than all the rest of the check's end: their pages are asked for on every
// thread first, in small pages, which the system gives to many at once.
std::vector<result_row> room_for_rows(std::size_t count, std::size_t threads) {
    std::vector<result_row> rows;
    rows.reserve(count);
    const std::size_t bytes = count * sizeof(result_row);
    constexpr std::size_t many_rows = std::size_t{1} << 22;
    if (count < many_rows) {
        advise_huge_pages(rows.data(), bytes);
    } else {
        constexpr std::size_t part = std::size_t{1} << 22;
        const char* const data = reinterpret_cast<const char*>(rows.data());
        for_slices((bytes + part - 1) / part, threads, 1, [&](std::size_t begin, std::size_t end) {
            populate_pages(data + begin * part, std::min(bytes, end * part) - begin * part);
        });
    }
    rows.resize(count);
    return rows;
}

// The rows, from where each account's database account stands and the proposals for the open
// ones (`matches`, by open account).
std::vector<result_row> make_rows(const packed_accounts& database_accounts,
                                  looked_up_accounts& found,
                                  const std::vector<std::size_t>& matches, std::size_t threads) {
    const std::size_t count = found.positions.size();
    std::vector<result_row> rows = room_for_rows(count, threads);
    for_slices(count, threads, min_slice, [&](std::size_t begin, std::size_t end) {
        std::size_t k = static_cast<std::size_t>(
            std::lower_bound(found.open_rows.begin(), found.open_rows.end(), begin) -
            found.open_rows.begin());
        for (std::size_t i = begin; i < end; ++i) {
            result_row& row = rows[i];
            row.id = i;
            if (k < found.open_rows.size() && found.open_rows[k] == i) {
                row.client_account = found.open_texts[k];
                if (matches[k] != no_match) {
                    make_suspect(row, database_accounts[matches[k]]);
                    found.positions[i] = static_cast<std::uint32_t>(matches[k]);
                } else {
                    make_missing(row);
                }
                ++k;
            } else {
                // The set found the cleaned text itself.
                row.client_account = database_accounts[found.positions[i]];
                make_correct(row);
            }
        }
    });
    return rows;
}

}  // namespace

std::vector<result_row> check_accounts(const packed_accounts& database_accounts,
                                       const account_positions& database_set,
                                       const packed_accounts& client_accounts,
                                       check_details& details, std::size_t threads) {
    threads = worker_count(threads);
    // A check of several million accounts frees hundreds of megabytes of its threads' buffers
    // just before its rows come, the largest thing it makes; below that, what the allocator
    // keeps for later costs less than giving it back and asking for it again.
    constexpr std::size_t large_check = std::size_t{1} << 23;
    if (database_accounts.size() + client_accounts.size() >= large_check) {
        give_back_freed_memory_promptly();
    }
    looked_up_accounts found = look_up(database_accounts, database_set, client_accounts, threads);
    const std::vector<std::size_t> matches =
        match_open_accounts(database_accounts, found, threads, details.alternatives);
    // The rows come after the search, whose memory is given back by then: both at once would
    // be the peak of a large check.
    release_free_memory();
    std::vector<result_row> rows = make_rows(database_accounts, found, matches, threads);
    details.database_positions = std::move(found.positions);
    return rows;
}

}  // namespace quillmere
