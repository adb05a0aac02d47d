#include "core/accounts/xlsx/cell_values.hpp"

#include <charconv>
#include <cstdio>

namespace quillmere::xlsx {
namespace {

// Reads exactly `digits` decimal digits at text[at].
std::optional<unsigned> fixed_digits(std::string_view text, std::size_t at, std::size_t digits) {
    if (at + digits > text.size()) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return value;
}

bool is_time_zone(std::string_view rest) {
    if (rest.empty() || rest == "Z") return true;
    return rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && fixed_digits(rest, 1, 2) &&
           rest[3] == ':' && fixed_digits(rest, 4, 2);
}

}  // namespace

std::optional<cell_kind> parse_cell_kind(const char* t) {
    if (t == nullptr) return cell_kind::number;
    const std::string_view type(t);
    if (type == "n") return cell_kind::number;
    if (type == "s") return cell_kind::shared_string;
    if (type == "str") return cell_kind::formula_string;
    if (type == "inlineStr") return cell_kind::inline_string;
    if (type == "b") return cell_kind::boolean;
    if (type == "e") return cell_kind::error;
    if (type == "d") return cell_kind::date;
    return std::nullopt;
}

std::optional<double> parse_number(std::string_view text) {
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::size_t> parse_index(std::string_view text) {
    std::size_t index = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return index;
}

std::optional<std::string> boolean_text(std::string_view text) {
    if (text == "1" || text == "true") return "TRUE";
    if (text == "0" || text == "false") return "FALSE";
    return std::nullopt;
}

std::optional<std::string> iso_date_text(std::string_view text) {
    const auto year = fixed_digits(text, 0, 4);
    const auto month = fixed_digits(text, 5, 2);
    const auto day = fixed_digits(text, 8, 2);
    if (!year || !month || !day || text[4] != '-' || text[7] != '-' || *month < 1 || *month > 12 ||
        *day < 1 || *day > 31) {
        return std::nullopt;
    }
    unsigned hour = 0, minute = 0, second = 0;
    std::string_view rest = text.substr(10);
    if (rest.starts_with('T')) {
        const auto h = fixed_digits(rest, 1, 2);
        const auto m = fixed_digits(rest, 4, 2);
        if (!h || !m || rest[3] != ':' || *h > 23 || *m > 59) return std::nullopt;
        hour = *h;
        minute = *m;
        rest.remove_prefix(6);
        if (rest.starts_with(':')) {
            const auto s = fixed_digits(rest, 1, 2);
            if (!s || *s > 59) return std::nullopt;
            second = *s;
            rest.remove_prefix(3);
            if (rest.starts_with('.')) {
                std::size_t digits = 1;
                while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
                    ++digits;
                }
                if (digits == 1) return std::nullopt;
                rest.remove_prefix(digits);
            }
        }
    }
    if (!is_time_zone(rest)) return std::nullopt;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u %02u:%02u:%02u", *year, *month, *day, hour,
                  minute, second);
    return std::string(buffer);
}

}  // namespace quillmere::xlsx
