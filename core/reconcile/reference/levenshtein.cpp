#include "core/reconcile/reference/levenshtein.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/accounts/utf8.hpp"

namespace quillmere {

std::size_t levenshtein_distance(std::string_view a_text, std::string_view b_text) {
    const std::u32string a = utf8::decode(a_text);
    const std::u32string b = utf8::decode(b_text);
    // Row i of the table: distances from the first i code points of a to every prefix of b.
    std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

}  // namespace quillmere
