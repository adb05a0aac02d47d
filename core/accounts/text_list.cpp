#include "core/accounts/text_list.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/accounts/deduplicate.hpp"
#include "core/accounts/file_bytes.hpp"
#include "core/accounts/load_error.hpp"
#include "core/accounts/read_progress.hpp"
#include "core/accounts/utf8.hpp"
#include "core/accounts/utf8_check.hpp"
#include "core/support/parallel.hpp"

namespace quillmere {
namespace {

// How far one pass over a text has come, reported once a piece as its stage unless its total is
// 0; each piece is also where called-off work stops.
struct stage_share {
    read_stage stage;
    std::uint64_t total;

    void reached(std::uint64_t done) const {
        stop_if_cancelled();
        if (total != 0) report_read_progress(stage, done, total);
    }
};

std::size_t find_byte(std::string_view bytes, std::size_t from, std::size_t to, char byte) {
    const void* found = std::memchr(bytes.data() + from, byte, to - from);
    return found == nullptr
               ? to
               : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
}

// Calls use(line) for each line of `bytes`, its terminator included, and returns where the
// first one it does not hold whole starts: a line without its end, or one that ends in a CR
// whose LF may follow. With `at_end`, every line is whole.
template <class Use>
std::size_t for_each_line(std::string_view bytes, bool at_end, Use&& use) {
    const std::size_t size = bytes.size();
    // The next line feed is kept between lines, so that a file of lone CRs is still read in
    // one pass.
    std::size_t next_lf = find_byte(bytes, 0, size, '\n');
    std::size_t start = 0;
    while (start < size) {
        if (next_lf < start) next_lf = find_byte(bytes, start, size, '\n');
        const std::size_t cr = find_byte(bytes, start, next_lf, '\r');
        std::size_t end;
        if (cr < next_lf) {
            if (cr + 1 == size && !at_end) break;
            end = cr + 1 == next_lf ? next_lf + 1 : cr + 1;
        } else {
            if (next_lf == size && !at_end) break;
            end = next_lf < size ? next_lf + 1 : size;
        }
        use(bytes.substr(start, end - start));
        start = end;
    }
    return std::min(start, size);
}

// Adds the lines of `bytes` (as for_each_line cuts them) and returns where the first one it does
// not hold whole starts.
std::size_t add_lines(std::string_view bytes, bool at_end, account_deduplicator& accounts,
                      std::size_t& raw_count) {
    return for_each_line(bytes, at_end, [&](std::string_view line) {
        accounts.add(line);
        ++raw_count;
    });
}

// Where `bytes` can be cut without splitting a UTF-8 sequence: before the last one when it is
// not whole. Well-formed pieces cut there are well-formed together and apart.
std::size_t whole_characters(std::string_view bytes) {
    const std::size_t lowest = bytes.size() < 4 ? 0 : bytes.size() - 4;
    for (std::size_t i = bytes.size(); i > lowest;) {
        const auto byte = static_cast<unsigned char>(bytes[--i]);
        if ((byte & 0xC0) == 0x80) continue;
        const std::size_t length = byte < 0xC0 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        return i + length <= bytes.size() ? bytes.size() : i;
    }
    return bytes.size();  // more continuation bytes than a sequence has: ill-formed anyway
}

bool is_utf8_text(std::string_view bytes) {
    return std::memchr(bytes.data(), '\0', bytes.size()) == nullptr && !utf8::first_invalid(bytes);
}

// The lines of a run of whole lines, cleaned on a thread of their own: the accounts they hold,
// each a part of the bytes read where cleaning only trims it, else a part of `own`, with its hash
// and how many records that hold no account come before it.
struct cleaned_run {
    struct account {
        std::uint32_t start;  // in the run, or in `own` (own_bit set)
        std::uint32_t size;
        std::uint32_t hash;
        std::uint32_t blanks;
    };
    static constexpr std::uint32_t own_bit = std::uint32_t{1} << 31;
    std::vector<account> accounts;
    std::size_t trailing_blanks = 0;  // records after the last account that hold none
    std::string own;
    std::size_t used = 0;
    // The first line left to the thread that adds the accounts, where it starts in the run: one
    // too long to be cleaned here (longest_line_on_threads) or to be an account, and every line
    // after it; or the first whose text would take
    // `own` past what a run may hold beside its bytes (NFKC makes up to 18 code points of one,
    // and a list's text is bounded only once its duplicates are known).
    std::optional<std::size_t> left;
    bool text = true;  // UTF-8 without NUL bytes

    void clear() {
        accounts.clear();
        trailing_blanks = 0;
        own.clear();
        used = 0;
        left.reset();
        text = true;
    }
};

// Cleaning a line takes memory many times its length (NFKC makes up to 18 code points of one,
// and the normalizer works on copies of it): a line far longer than any account is left to the
// thread that adds the accounts, so that a file of such lines never has every thread hold that
// much at once.
constexpr std::size_t longest_line_on_threads = 4096;

void clean_run(std::string_view run, bool at_end, cleaned_run& out) {
    out.text = is_utf8_text(run);
    if (!out.text) return;
    const std::size_t most_own = run.size() + text_piece_bytes;
    std::string cleaned;
    std::size_t blanks = 0;
    out.used = for_each_line(run, at_end, [&](std::string_view raw) {
        if (out.left) return;
        const auto at = static_cast<std::size_t>(raw.data() - run.data());
        if (raw.size() > longest_line_on_threads) {
            out.left = at;
            return;
        }
        std::string_view account;
        try {
            account = clean_record(raw, cleaned, 1);
        } catch (const list_limit_error&) {
            out.left = at;
            return;
        }
        if (account.empty()) {
            ++blanks;
            return;
        }
        std::uint32_t start;
        if (account.data() == cleaned.data()) {
            if (out.own.size() + account.size() > most_own) {
                out.left = at;
                return;
            }
            start = static_cast<std::uint32_t>(out.own.size()) | cleaned_run::own_bit;
            out.own.append(account);
        } else {
            start = static_cast<std::uint32_t>(account.data() - run.data());
        }
        out.accounts.push_back({start, static_cast<std::uint32_t>(account.size()),
                                account_positions::hash(account),
                                static_cast<std::uint32_t>(blanks)});
        blanks = 0;
    });
    out.trailing_blanks = blanks;
}

// add_lines, with the lines cleaned and hashed on up to `threads` threads first: the bytes are
// cut into runs of whole lines of a piece or more, each cleaned apart, and their accounts are
// then added in order. `bytes` must be below 2 GiB. Nothing when they are not what
// require_utf8 accepts, and then nothing is added.
std::optional<std::size_t> add_lines_on_threads(std::string_view bytes, bool at_end,
                                                account_deduplicator& accounts,
                                                std::size_t& raw_count, std::size_t threads,
                                                std::vector<cleaned_run>& runs) {
    // Runs end right after a line feed, which ends a line whatever comes before it. A run for
    // each thread, of a quarter of a piece at least: the calling thread cleans one of them too,
    // and adds the accounts only once they are all cleaned.
    std::vector<std::size_t> cuts{0};
    const std::size_t wanted =
        std::clamp<std::size_t>(bytes.size() / (text_piece_bytes / 4), 1, threads);
    for (std::size_t r = 1; r < wanted; ++r) {
        const std::size_t target = std::max(cuts.back(), bytes.size() * r / wanted);
        const std::size_t lf = find_byte(bytes, target, bytes.size(), '\n');
        if (lf == bytes.size()) break;
        cuts.push_back(lf + 1);
    }
    cuts.push_back(bytes.size());
    const std::size_t count = cuts.size() - 1;
    if (runs.size() < count) runs.resize(count);
    // Room for each run's accounts taken here, where it can be given back: taken by the threads,
    // it would stay with each thread's own heap once the threads are gone. It costs memory only
    // as it is filled.
    for (std::size_t r = 0; r < count; ++r) {
        runs[r].accounts.reserve((cuts[r + 1] - cuts[r]) / 2 + 1);
    }
    const auto run_at_end = [&](std::size_t r) { return at_end || r + 1 < count; };
    const auto clean = [&](std::size_t r) {
        runs[r].clear();
        clean_run(bytes.substr(cuts[r], cuts[r + 1] - cuts[r]), run_at_end(r), runs[r]);
    };
    if (count == 1) {
        clean(0);
    } else {
        run_workers(count, clean);
    }
    for (std::size_t r = 0; r < count; ++r) {
        if (!runs[r].text) return std::nullopt;
    }
    std::size_t used = 0;
    for (std::size_t r = 0; r < count; ++r) {
        const cleaned_run& run = runs[r];
        const std::string_view text = bytes.substr(cuts[r], cuts[r + 1] - cuts[r]);
        for (const cleaned_run::account& found : run.accounts) {
            const std::uint32_t start = found.start & ~cleaned_run::own_bit;
            const std::string_view account =
                (found.start & cleaned_run::own_bit)
                    ? std::string_view(run.own).substr(start, found.size)
                    : text.substr(start, found.size);
            accounts.skip(found.blanks);
            accounts.add_cleaned(account, found.hash, accounts.records() + 1);
            raw_count += std::size_t{found.blanks} + 1;
        }
        accounts.skip(run.trailing_blanks);
        raw_count += run.trailing_blanks;
        if (run.left) {
            used = cuts[r] + *run.left +
                   add_lines(text.substr(*run.left), run_at_end(r), accounts, raw_count);
        } else {
            used = cuts[r] + run.used;
        }
    }
    accounts.settle();
    return used;
}

}  // namespace

// Four pieces: a thread cleans a piece in a fraction of the time it takes to add its accounts to
// the list, which is one thread's work, so that more would only hold more memory.
std::size_t text_read_bytes() {
    return std::min<std::size_t>(worker_count(0), 4) * text_piece_bytes;
}

account_list read_text_list(std::string_view bytes, const std::string& file_name) {
    require_utf8(bytes, file_name);
    account_list list;
    account_deduplicator accounts;
    accounts.expect(utf8::count_filled_lines(bytes) + 1);
    accounts.limit_text(base_list_text_bytes + 2 * bytes.size());
    const stage_share cleaning{read_stage::cleaning, bytes.size()};
    // A piece at a time, each reported, as a file is read.
    for (std::size_t start = 0, piece = text_piece_bytes;;) {
        const bool at_end = bytes.size() - start <= piece;
        const std::string_view lines = bytes.substr(start, at_end ? std::string_view::npos : piece);
        const std::size_t used = add_lines(lines, at_end, accounts, list.raw_count);
        start += used;
        cleaning.reached(start);
        if (at_end) break;
        // A line longer than the piece: the rest of the text is the most it can take.
        piece = used == 0 ? bytes.size() - start : text_piece_bytes;
    }
    list.accounts = accounts.take_accounts();
    return list;
}

account_list read_text_file(const std::filesystem::path& path) {
    const std::string name = display_name(path);
    std::ifstream in = open_list_file(path);
    const std::uint64_t size = list_file_size(path, name);
    account_list list;
    account_deduplicator accounts;
    accounts.limit_text(base_list_text_bytes + 2 * size);
    accounts.limit_memory(base_list_memory + list_memory_per_file_byte * size);
    // One pass reads the file and cleans its lines, told as its reading, as a workbook's is.
    const stage_share reading{read_stage::reading, size};
    const std::size_t threads = worker_count(0);
    std::vector<cleaned_run> runs;
    std::string buffer(static_cast<std::size_t>(std::min<std::uint64_t>(size, text_read_bytes())),
                       '\0');
    std::uint64_t remaining = size;
    std::size_t held = 0;    // bytes of lines that the last piece did not hold whole
    std::uint64_t read = 0;  // bytes of whole lines taken
    bool anticipated = false;
    while (true) {
        // A line longer than the buffer: the rest of the file is the most it can take.
        if (held == buffer.size() && remaining > 0) {
            buffer.resize(held + static_cast<std::size_t>(remaining));
        }
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(remaining, buffer.size() - held));
        read_exactly(in, buffer.data() + held, count, name);
        remaining -= count;
        const std::string_view bytes(buffer.data(), held + count);
        const bool at_end = remaining == 0;
        const std::size_t whole = at_end ? bytes.size() : whole_characters(bytes);
        const std::optional<std::size_t> used = add_lines_on_threads(
            bytes.substr(0, whole), at_end, accounts, list.raw_count, threads, runs);
        // Text that is not UTF-8 is read whole again, for require_utf8 to tell what it looks
        // like.
        if (!used) return read_text_list(read_file_bytes(path), name);
        reading.reached(size - remaining - (bytes.size() - *used));
        if (at_end) break;
        // What the first lines say about how many accounts the file holds, and how long they
        // are: room for them all is taken at once.
        read += *used;
        if (!anticipated && read > 0) {
            anticipated = true;
            const double scale = static_cast<double>(size) / static_cast<double>(read);
            const auto guess = [&](std::size_t n, std::size_t most) {
                return static_cast<std::size_t>(
                    std::min(static_cast<double>(n) * scale, static_cast<double>(most)));
            };
            accounts.anticipate(guess(accounts.size(), size), guess(accounts.text_bytes(), size),
                                static_cast<std::size_t>(size / 8));
        }
        held = bytes.size() - *used;
        std::memmove(buffer.data(), buffer.data() + *used, held);
    }
    require_end(in, name);
    list.accounts = accounts.take_accounts();
    return list;
}

}  // namespace quillmere
