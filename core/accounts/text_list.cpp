#include "core/accounts/text_list.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>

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

// Adds the lines of `bytes` and returns where the first one it does not hold whole starts: a
// line without its end, or one that ends in a CR whose LF may follow. With `at_end`, every
// line is whole.
std::size_t add_lines(std::string_view bytes, bool at_end, account_deduplicator& accounts,
                      std::size_t& raw_count) {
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
        accounts.add(bytes.substr(start, end - start));
        ++raw_count;
        start = end;
    }
    return std::min(start, size);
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
// gives them to `use` in turn, until it returns false, each piece reported as `share` of its
// stage. Returns whether it took them all.
template <class Use>
bool read_pieces(std::istream& in, std::uint64_t size, const std::string& file_name,
                 const stage_share& share, Use use) {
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
        share.reached(size - remaining);
        held = bytes.size() - whole;
        std::memmove(piece.data(), piece.data() + whole, held);
    }
    require_end(in, file_name);
    return true;
}

// The filled lines of the `size` bytes of `in` (utf8::count_filled_lines); nothing when they
// are not what require_utf8 accepts. The first reading is the reading stage; a second one, which
// only a long file needs and which is quick beside the cleaning, is not reported.
std::optional<std::size_t> filled_lines_of_text(std::istream& in, std::uint64_t size,
                                                const std::string& file_name) {
    std::size_t feeds = 0;
    const bool text =
        read_pieces(in, size, file_name, {read_stage::reading, size}, [&](std::string_view piece) {
            if (!is_utf8_text(piece)) return false;
            feeds += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
            return true;
        });
    if (!text) return std::nullopt;
    if (feeds <= utf8::filled_line_counter::most_feeds_counted) return feeds;
    // Telling filled lines from blank ones is slow beside counting line feeds: only a file of
    // over a million lines is read once more for it.
    utf8::filled_line_counter lines;
    read_pieces(in, size, file_name, {read_stage::reading, 0}, [&](std::string_view piece) {
        lines.add(piece);
        return true;
    });
    return lines.count();
}

}  // namespace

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
    // The first reading only checks the text and counts its lines. Text that is not UTF-8 is
    // read whole again, for require_utf8 to tell what it looks like.
    const std::optional<std::size_t> filled_lines = filled_lines_of_text(in, size, name);
    if (!filled_lines) return read_text_list(read_file_bytes(path), name);
    in.clear();
    in.seekg(0);
    const stage_share cleaning{read_stage::cleaning, size};

    account_list list;
    account_deduplicator accounts;
    accounts.expect(*filled_lines + 1);
    accounts.limit_text(base_list_text_bytes + 2 * size);
    std::string buffer(static_cast<std::size_t>(std::min<std::uint64_t>(size, text_piece_bytes)),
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
        const std::size_t used =
            add_lines(bytes.substr(0, whole), at_end, accounts, list.raw_count);
        cleaning.reached(size - remaining - (bytes.size() - used));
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
