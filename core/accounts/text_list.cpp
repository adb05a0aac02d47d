#include "core/accounts/text_list.hpp"

#include "core/accounts/deduplicate.hpp"
#include "core/accounts/utf8_check.hpp"

namespace quillmere {

account_list read_text_list(std::string_view bytes, const std::string& file_name) {
    require_utf8(bytes, file_name);
    account_list list;
    account_deduplicator accounts;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        } else if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') {
            end += 2;
        } else {
            end += 1;
        }
        accounts.add(bytes.substr(start, end - start));
        ++list.raw_count;
        start = end;
    }
    list.accounts = accounts.take_accounts();
    return list;
}

}  // namespace quillmere
