#include "core/accounts/text_list.hpp"

#include <cstring>

#include "core/accounts/deduplicate.hpp"
#include "core/accounts/utf8.hpp"
#include "core/accounts/utf8_check.hpp"

namespace quillmere {
namespace {

std::size_t find_byte(std::string_view bytes, std::size_t from, std::size_t to, char byte) {
    const void* found = std::memchr(bytes.data() + from, byte, to - from);
    return found == nullptr
               ? to
               : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
}

}  // namespace

account_list read_text_list(std::string_view bytes, const std::string& file_name) {
    require_utf8(bytes, file_name);
    account_list list;
    account_deduplicator accounts;
    const std::size_t size = bytes.size();
    accounts.expect(utf8::count_filled_lines(bytes) + 1);
    accounts.limit_text(base_list_text_bytes + 2 * bytes.size());
    // The next line feed is kept between lines, so that a file of lone CRs is still read in
    // one pass.
    std::size_t next_lf = find_byte(bytes, 0, size, '\n');
    std::size_t start = 0;
    while (start < size) {
        if (next_lf < start) next_lf = find_byte(bytes, start, size, '\n');
        const std::size_t cr = find_byte(bytes, start, next_lf, '\r');
        std::size_t end;
        if (cr < next_lf) {
            end = cr + 1 == next_lf ? next_lf + 1 : cr + 1;
        } else {
            end = next_lf < size ? next_lf + 1 : size;
        }
        accounts.add(bytes.substr(start, end - start));
        ++list.raw_count;
        start = end;
    }
    list.accounts = accounts.take_accounts();
    return list;
}

}  // namespace quillmere
