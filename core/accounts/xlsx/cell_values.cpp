#include "core/accounts/xlsx/cell_values.hpp"

#include <algorithm>
#include <charconv>

#include "core/accounts/cell_text.hpp"

namespace quillmere::xlsx {
namespace {

// XML Schema's numbers, booleans and dates may stand between spaces, tabs and line breaks.
std::string_view trim_xml_space(std::string_view text) {
    constexpr std::string_view space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly `digits` decimal digits at text[at].
std::optional<unsigned> fixed_digits(std::string_view text, std::size_t at, std::size_t digits) {
    if (at + digits > text.size()) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (!is_digit(text[i])) return std::nullopt;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return value;
}

bool is_time_zone(std::string_view rest) {
    if (rest.empty() || rest == "Z") return true;
    return rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && fixed_digits(rest, 1, 2) &&
           rest[3] == ':' && fixed_digits(rest, 4, 2);
}

unsigned days_in_month(unsigned year, unsigned month) {
    constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : days[month - 1];
}

// A decimal number without sign or exponent ("12", "0.000", ".5") at the start of `text`,
// which is left after it.
std::optional<double> take_decimal(std::string_view& text) {
    if (text.empty() || (!is_digit(text[0]) && text[0] != '.')) return std::nullopt;
    double value = 0;
    const auto [ptr, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(ptr - text.data()));
    return value;
}

// "hh:mm", "hh:mm:ss" or "hh:mm:ss.fff…" (any number of fraction digits) at the start of
// `text`, as seconds into the day; `text` is left after it. ISO 8601 also has 24:00:00, the end
// of a day, and a 60th second for leap seconds.
std::optional<double> take_clock_time(std::string_view& text) {
    const auto hour = fixed_digits(text, 0, 2);
    const auto minute = fixed_digits(text, 3, 2);
    if (!hour || !minute || text[2] != ':' || *hour > 24 || *minute > 59) return std::nullopt;
    double seconds = *hour * 3600.0 + *minute * 60.0;
    text.remove_prefix(5);
    if (text.starts_with(':')) {
        const auto second = fixed_digits(text, 1, 2);
        if (!second || *second > 60) return std::nullopt;
        seconds += *second;
        text.remove_prefix(3);
        if (text.starts_with('.')) {
            if (text.size() < 2 || !is_digit(text[1])) return std::nullopt;
            const auto fraction = take_decimal(text);
            if (!fraction) return std::nullopt;
            seconds += *fraction;
        }
    }
    if (*hour == 24 && seconds != 86400) return std::nullopt;
    return seconds;
}

// An ISO 8601 duration ("PT0H11M0.000S", "P1DT12H", "-PT30M") in days. Years and months have
// no fixed length in days: only zero ones are read.
std::optional<double> duration_days(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    if (!text.starts_with('P')) return std::nullopt;
    text.remove_prefix(1);
    double seconds = 0;
    bool any = false;
    bool in_time = false;
    while (!text.empty()) {
        if (text[0] == 'T' && !in_time && text.size() > 1) {
            in_time = true;
            text.remove_prefix(1);
            continue;
        }
        const auto value = take_decimal(text);
        if (!value || text.empty()) return std::nullopt;
        const char unit = text[0];
        text.remove_prefix(1);
        any = true;
        if (in_time && unit == 'H') {
            seconds += *value * 3600;
        } else if (in_time && unit == 'M') {
            seconds += *value * 60;
        } else if (in_time && unit == 'S') {
            seconds += *value;
        } else if (!in_time && unit == 'W') {
            seconds += *value * 7 * 86400;
        } else if (!in_time && unit == 'D') {
            seconds += *value * 86400;
        } else if (in_time || (unit != 'Y' && unit != 'M') || *value != 0) {
            return std::nullopt;
        }
    }
    if (!any) return std::nullopt;
    return (negative ? -seconds : seconds) / 86400;
}

// "YYYY-MM-DD" with an optional "Thh:mm[:ss[.fff…]]", then an optional time zone.
std::optional<std::string> date_time_text(std::string_view text, bool date1904) {
    const auto year = fixed_digits(text, 0, 4);
    const auto month = fixed_digits(text, 5, 2);
    const auto day = fixed_digits(text, 8, 2);
    if (!year || !month || !day || text[4] != '-' || text[7] != '-' || *month < 1 || *month > 12 ||
        *day < 1 || *day > 31) {
        return std::nullopt;
    }
    std::string_view rest = text.substr(10);
    double seconds = 0;
    if (rest.starts_with('T')) {
        rest.remove_prefix(1);
        const auto time = take_clock_time(rest);
        if (!time) return std::nullopt;
        seconds = *time;
    }
    if (!is_time_zone(rest)) return std::nullopt;
    if (!date1904 && *year == 1900 && *month == 2 && *day == 29) {
        return date_cell_text(60 + seconds / 86400, false);  // the 1900 system's phantom day
    }
    if (*day > days_in_month(*year, *month)) return std::nullopt;
    const long long days = days_from_civil(*year, *month, *day);
    if (const auto serial = date_serial(days, seconds, date1904)) {
        return date_cell_text(*serial, date1904);
    }
    return calendar_text(days, seconds);
}

}  // namespace

std::optional<cell_kind> parse_cell_kind(const char* t) {
    if (t == nullptr) return cell_kind::number;
    // Nearly every cell's type is one letter.
    if (t[0] != '\0' && t[1] == '\0') {
        switch (t[0]) {
            case 'n':
                return cell_kind::number;
            case 's':
                return cell_kind::shared_string;
            case 'b':
                return cell_kind::boolean;
            case 'e':
                return cell_kind::error;
            case 'd':
                return cell_kind::date;
            default:
                return std::nullopt;
        }
    }
    const std::string_view type(t);
    if (type == "str") return cell_kind::formula_string;
    if (type == "inlineStr") return cell_kind::inline_string;
    return std::nullopt;
}

std::optional<double> parse_number(std::string_view text) {
    text = trim_xml_space(text);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || text.empty() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

bool number_cell(std::string_view raw, number_format format, bool date1904, table_cell& cell) {
    // A whole number of up to 15 digits, as nearly every numeric cell of a list holds, is
    // exact in a double and shown as its own digits.
    if (format.as == number_format::shown::number && !raw.empty() && raw.size() <= 15 &&
        (raw[0] != '0' || raw.size() == 1) && std::all_of(raw.begin(), raw.end(), is_digit)) {
        cell.text.assign(raw);
        cell.imprecise_number = false;
        return true;
    }
    const auto value = parse_number(raw);
    if (!value) return false;
    cell = quillmere::number_cell(*value, format, date1904);
    return true;
}

std::optional<std::size_t> parse_index(std::string_view text) {
    text = trim_xml_space(text);
    std::size_t index = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (ec != std::errc() || text.empty() || ptr != text.data() + text.size()) return std::nullopt;
    return index;
}

std::optional<std::string> boolean_text(std::string_view text) {
    text = trim_xml_space(text);
    if (text == "1" || text == "true") return "TRUE";
    if (text == "0" || text == "false") return "FALSE";
    return std::nullopt;
}

std::optional<std::string> iso_date_text(std::string_view text, bool date1904) {
    text = trim_xml_space(text);
    if (text.starts_with('P') || text.starts_with("-P")) {
        const auto days = duration_days(text);
        if (!days) return std::nullopt;
        return date_cell_text(*days, date1904);
    }
    if (text.starts_with('T') || (text.size() > 2 && text[2] == ':')) {
        std::string_view rest = text.starts_with('T') ? text.substr(1) : text;
        const auto seconds = take_clock_time(rest);
        if (!seconds || !is_time_zone(rest)) return std::nullopt;
        return date_cell_text(*seconds / 86400, date1904);
    }
    return date_time_text(text, date1904);
}

}  // namespace quillmere::xlsx
