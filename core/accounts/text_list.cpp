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
#include "core/accounts/utf8.hpp"
#include "core/accounts/utf8_check.hpp"
#include "core/reconcile/parallel.hpp"

namespace quillmere {
namespace {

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

// The lines of a run of whole lines, cleaned on a thread of their own: each one's account,
// where cleaning only trims it a part of the bytes read, else a part of `own`, and its hash.
struct cleaned_run {
    struct line {
        std::uint32_t start;  // in the run, or in `own` (own_bit set)
        std::uint32_t size;
        std::uint32_t hash;
    };
    static constexpr std::uint32_t own_bit = std::uint32_t{1} << 31;
    std::vector<line> lines;
    std::string own;
    std::size_t used = 0;
    // The first line that cannot be cleaned (too long), which ends the run: where it starts
    // in the run.
    std::optional<std::size_t> too_long;
};

void clean_run(std::string_view run, bool at_end, cleaned_run& out) {
    std::string cleaned;
    out.used = for_each_line(run, at_end, [&](std::string_view raw) {
        if (out.too_long) return;
        std::string_view account;
        try {
            account = clean_record(raw, cleaned, 1);
        } catch (const list_limit_error&) {
            out.too_long = static_cast<std::size_t>(raw.data() - run.data());
            return;
        }
        std::uint32_t start = 0;
        if (!account.empty() && account.data() == cleaned.data()) {
            start = static_cast<std::uint32_t>(out.own.size()) | cleaned_run::own_bit;
            out.own.append(account);
        } else if (!account.empty()) {
            start = static_cast<std::uint32_t>(account.data() - run.data());
        }
        out.lines.push_back({start, static_cast<std::uint32_t>(account.size()),
                             account.empty() ? 0 : account_positions::hash(account)});
    });
}

// add_lines, with the lines cleaned and hashed on up to `threads` threads first: the bytes are
// cut into runs of whole lines of a piece or more, each cleaned apart, and their accounts are
// then added in order. `bytes` must be below 2 GiB.
std::size_t add_lines_on_threads(std::string_view bytes, bool at_end,
                                 account_deduplicator& accounts, std::size_t& raw_count,
                                 std::size_t threads, std::vector<cleaned_run>& runs) {
    // Runs end right after a line feed, which ends a line whatever comes before it.
    std::vector<std::size_t> cuts{0};
    const std::size_t wanted = std::clamp<std::size_t>(bytes.size() / text_piece_bytes, 1, threads);
    for (std::size_t r = 1; r < wanted; ++r) {
        const std::size_t target = std::max(cuts.back(), bytes.size() * r / wanted);
        const std::size_t lf = find_byte(bytes, target, bytes.size(), '\n');
        if (lf == bytes.size()) break;
        cuts.push_back(lf + 1);
    }
    cuts.push_back(bytes.size());
    const std::size_t count = cuts.size() - 1;
    if (runs.size() < count) runs.resize(count);
    const auto clean = [&](std::size_t r) {
        cleaned_run& run = runs[r];
        run.lines.clear();
        run.own.clear();
        run.too_long.reset();
        clean_run(bytes.substr(cuts[r], cuts[r + 1] - cuts[r]), at_end || r + 1 < count, run);
    };
    if (count == 1) {
        clean(0);
    } else {
        run_workers(count, clean);
    }
    std::size_t used = 0;
    for (std::size_t r = 0; r < count; ++r) {
        const cleaned_run& run = runs[r];
        const std::string_view text = bytes.substr(cuts[r], cuts[r + 1] - cuts[r]);
        for (const cleaned_run::line& line : run.lines) {
            const std::uint32_t start = line.start & ~cleaned_run::own_bit;
            const std::string_view account =
                (line.start & cleaned_run::own_bit)
                    ? std::string_view(run.own).substr(start, line.size)
                    : text.substr(start, line.size);
            accounts.add_cleaned(account, line.hash, accounts.records() + 1);
            ++raw_count;
        }
        if (run.too_long) {
            // Cleaned once more here, for the message with its number among the records.
            std::string cleaned;
            for_each_line(text.substr(*run.too_long), true, [&](std::string_view raw) {
                clean_record(raw, cleaned, accounts.records() + 1);
            });
        }
        used = cuts[r] + run.used;
    }
    accounts.settle();
    return used;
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

// Reads the `size` bytes of `in` from its start in pieces that split no UTF-8 sequence and
// gives them to `use` in turn, until it returns false. Returns whether it took them all.
template <class Use>
bool read_pieces(std::istream& in, std::uint64_t size, const std::string& file_name, Use use) {
    in.clear();
    in.seekg(0);
    std::string piece(static_cast<std::size_t>(std::min<std::uint64_t>(size, text_piece_bytes)),
                      '\0');
    std::uint64_t remaining = size;
    std::size_t held = 0;  // bytes of a sequence that the last piece did not hold whole
    while (remaining > 0) {
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(remaining, piece.size() - held));
        read_exactly(in, piece.data() + held, count, file_name);
        remaining -= count;
        const std::string_view bytes(piece.data(), held + count);
        const std::size_t whole = remaining == 0 ? bytes.size() : whole_characters(bytes);
        if (!use(bytes.substr(0, whole))) return false;
        held = bytes.size() - whole;
        std::memmove(piece.data(), piece.data() + whole, held);
    }
    require_end(in, file_name);
    return true;
}

// The filled lines of the `size` bytes of `in` (utf8::count_filled_lines); nothing when they
// are not what require_utf8 accepts.
std::optional<std::size_t> filled_lines_of_text(std::istream& in, std::uint64_t size,
                                                const std::string& file_name) {
    std::size_t feeds = 0;
    const bool text = read_pieces(in, size, file_name, [&](std::string_view piece) {
        if (!is_utf8_text(piece)) return false;
        feeds += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
        return true;
    });
    if (!text) return std::nullopt;
    if (feeds <= utf8::filled_line_counter::most_feeds_counted) return feeds;
    // Telling filled lines from blank ones is slow beside counting line feeds: only a file of
    // over a million lines is read once more for it.
    utf8::filled_line_counter lines;
    read_pieces(in, size, file_name, [&](std::string_view piece) {
        lines.add(piece);
        return true;
    });
    return lines.count();
}

}  // namespace

std::size_t text_read_bytes() { return worker_count(0) * text_piece_bytes; }

account_list read_text_list(std::string_view bytes, const std::string& file_name) {
    require_utf8(bytes, file_name);
    account_list list;
    account_deduplicator accounts;
    accounts.expect(utf8::count_filled_lines(bytes) + 1);
    accounts.limit_text(base_list_text_bytes + 2 * bytes.size());
    add_lines(bytes, true, accounts, list.raw_count);
    list.accounts = accounts.take_accounts();
    return list;
}

account_list read_text_file(const std::filesystem::path& path) {
    const std::string name = display_name(path);
    std::ifstream in = open_list_file(path);
    const std::uint64_t size = list_file_size(path, name);
    // The first reading only checks the text and counts its lines. Text that is not UTF-8 is
    // read whole again, for require_utf8 to tell what it looks like.
    const std::optional<std::size_t> filled_lines = filled_lines_of_text(in, size, name);
    if (!filled_lines) return read_text_list(read_file_bytes(path), name);
    in.clear();
    in.seekg(0);

    account_list list;
    account_deduplicator accounts;
    accounts.expect(*filled_lines + 1);
    accounts.limit_text(base_list_text_bytes + 2 * size);
    // Pieces of a megabyte for each thread: larger ones would cost memory beside a list of
    // short accounts, which costs little more than its file.
    const std::size_t threads = worker_count(0);
    std::vector<cleaned_run> runs;
    std::string buffer(static_cast<std::size_t>(std::min<std::uint64_t>(size, text_read_bytes())),
                       '\0');
    std::uint64_t remaining = size;
    std::size_t held = 0;     // bytes of lines that the last piece did not hold whole
    std::size_t checked = 0;  // of them, those checked again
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
        // The file was checked in the first reading; what differs now was written since.
        if (!is_utf8_text(bytes.substr(checked, whole - std::min(checked, whole)))) {
            throw load_error("文件“" + name + "”" + changed_while_read);
        }
        const std::size_t used = add_lines_on_threads(bytes.substr(0, whole), at_end, accounts,
                                                      list.raw_count, threads, runs);
        if (at_end) break;
        held = bytes.size() - used;
        checked = whole - used;
        std::memmove(buffer.data(), buffer.data() + used, held);
    }
    require_end(in, name);
    list.accounts = accounts.take_accounts();
    return list;
}

}  // namespace quillmere
