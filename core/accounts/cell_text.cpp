#include "core/accounts/cell_text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace quillmere {
namespace {

// Last serial a spreadsheet shows as a date: 9999-12-31.
constexpr double last_date_serial = 2958465.0;

std::string to_text(double value, std::chars_format format, int precision = -1) {
    std::array<char, 400> buffer{};
    const auto result =
        precision < 0
            ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format)
            : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    return std::string(buffer.data(), result.ptr);
}

int decimal_exponent(double value) {
    const std::string scientific = to_text(value, std::chars_format::scientific);
    const auto e = scientific.find('e');
    int exponent = 0;
    std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1),
                    scientific.data() + scientific.size(), exponent);
    return exponent;
}

struct civil_date {
    long long year;
    unsigned month, day;
};

// Days since 1970-01-01 to a proleptic Gregorian date and back (H. Hinnant's civil_from_days
// and days_from_civil).
civil_date civil_from_days(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

constexpr long long days_1899_12_30 = -25569;  // relative to 1970-01-01
constexpr long long days_1904_01_01 = -24107;

std::string date_time_text(const civil_date& date, long long seconds) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u %02lld:%02lld:%02lld", date.year,
                  date.month, date.day, seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buffer;
}

// The exact digits of a whole number as a spreadsheet shows them: 15 significant digits at most,
// rounded half up, the rest zeros.
std::string shown_digits(std::string digits) {
    constexpr std::size_t kept = 15;
    const std::size_t first = digits.starts_with('-') ? 1 : 0;
    if (digits.size() - first <= kept) return digits;
    const std::size_t cut = first + kept;
    const bool up = digits[cut] >= '5';
    std::fill(digits.begin() + static_cast<std::ptrdiff_t>(cut), digits.end(), '0');
    if (!up) return digits;
    std::size_t i = cut;
    while (i > first && digits[i - 1] == '9') digits[--i] = '0';
    if (i > first) {
        ++digits[i - 1];
    } else {
        digits.insert(digits.begin() + static_cast<std::ptrdiff_t>(first), '1');
    }
    return digits;
}

// The digits of a padding format's first section, or nothing when it is not one: zeros only,
// after literal text ("ID", \X) and brackets ([Red], [$-804]) in front of them.
std::optional<std::uint16_t> padded_digits(std::string_view code) {
    std::size_t i = 0;
    while (i < code.size() && code[i] != '0') {
        switch (code[i]) {
            case '"': {
                const auto close = code.find('"', i + 1);
                if (close == std::string_view::npos) return std::nullopt;
                i = close + 1;
                break;
            }
            case '\\':
                i += 2;
                break;
            case '[': {
                const auto close = code.find(']', i + 1);
                if (close == std::string_view::npos) return std::nullopt;
                i = close + 1;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    std::size_t zeros = 0;
    for (; i < code.size() && code[i] == '0'; ++i) ++zeros;
    if (zeros == 0 || (i < code.size() && code[i] != ';')) return std::nullopt;
    return static_cast<std::uint16_t>(std::min<std::size_t>(zeros, 0xFFFF));
}

}  // namespace

long long days_from_civil(long long year, unsigned month, unsigned day) {
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

std::string calendar_text(long long days, double seconds) {
    long long whole = std::llround(seconds);
    if (whole >= 86400) {
        ++days;
        whole -= 86400;
    }
    return date_time_text(civil_from_days(days), whole);
}

std::optional<double> date_serial(long long days, double seconds, bool date1904) {
    long long serial_days = days - (date1904 ? days_1904_01_01 : days_1899_12_30);
    // The 1900 system counts a 1900-02-29 that never was: days before March 1900 are one less.
    if (!date1904 && serial_days < 61) --serial_days;
    if (serial_days < 0 || serial_days > static_cast<long long>(last_date_serial)) {
        return std::nullopt;
    }
    return static_cast<double>(serial_days) + seconds / 86400.0;
}

std::string number_cell_text(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    if (value == std::trunc(value)) {
        if (value == 0) return "0";  // also -0
        return shown_digits(to_text(value, std::chars_format::fixed, 0));
    }
    const int exponent = decimal_exponent(value);
    if (exponent >= -4 && exponent <= 15) return to_text(value, std::chars_format::fixed);
    return to_text(value, std::chars_format::scientific);
}

std::string date_cell_text(double serial, bool date1904) {
    if (!(serial >= 0) || serial >= last_date_serial + 1) return number_cell_text(serial);
    long long days = static_cast<long long>(std::floor(serial));
    long long seconds = std::llround((serial - static_cast<double>(days)) * 86400.0);
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    if (days > static_cast<long long>(last_date_serial)) {
        // Rounded up past the last day there is: the last second of 9999-12-31.
        days = static_cast<long long>(last_date_serial);
        seconds = 86399;
    }
    civil_date date{};
    if (date1904) {
        date = civil_from_days(days_1904_01_01 + days);
    } else if (days == 60) {
        date = {1900, 2, 29};  // the 1900 system's phantom leap day, as spreadsheets show it
    } else {
        date = civil_from_days(days_1899_12_30 + days + (days < 60 ? 1 : 0));
    }
    return date_time_text(date, seconds);
}

bool exceeds_spreadsheet_precision(double value) {
    if (!std::isfinite(value)) return false;
    const std::string text = number_cell_text(value);
    int digits = 0;
    bool leading = true;
    for (char c : text) {
        if (c == 'e') break;
        if (c < '0' || c > '9') continue;
        if (leading && c == '0') continue;
        leading = false;
        ++digits;
    }
    return digits > 15;
}

number_format number_format_of_code(std::string_view code) {
    if (is_date_format_code(code)) return {number_format::shown::date, 0};
    if (const auto digits = padded_digits(code); digits && *digits > 1) {
        return {number_format::shown::padded_digits, *digits};
    }
    return {};
}

number_format builtin_number_format(int id) {
    if (is_builtin_date_format(id)) return {number_format::shown::date, 0};
    return {};
}

table_cell number_cell(double value, number_format format, bool date1904) {
    if (format.as == number_format::shown::date) return {date_cell_text(value, date1904)};
    table_cell cell{number_cell_text(value), exceeds_spreadsheet_precision(value)};
    if (format.as == number_format::shown::padded_digits && std::isfinite(value) &&
        value == std::trunc(value)) {
        const std::size_t first = cell.text.starts_with('-') ? 1 : 0;
        if (cell.text.size() - first < format.digits) {
            cell.text.insert(first, format.digits - (cell.text.size() - first), '0');
        }
    }
    return cell;
}

bool is_builtin_date_format(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

bool is_date_format_code(std::string_view code) {
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        switch (c) {
            case ';':
                return false;  // only the first section (positive numbers) decides
            case '"': {
                const auto close = code.find('"', i + 1);
                if (close == std::string_view::npos) return false;
                i = close;
                break;
            }
            case '\\':
            case '_':
            case '*':
                ++i;  // escaped, padding or fill character
                break;
            case '[': {
                const auto close = code.find(']', i + 1);
                if (close == std::string_view::npos) return false;
                const std::string_view inside = code.substr(i + 1, close - i - 1);
                if (!inside.empty() &&
                    inside.find_first_not_of("hHmMsS") == std::string_view::npos) {
                    return true;  // elapsed time: [h]:mm, [mm]:ss
                }
                i = close;
                break;
            }
            default: {
                const char lower = static_cast<char>(c | 0x20);
                if (lower == 'g' && code.substr(i).size() >= 7) {
                    std::string word(code.substr(i, 7));
                    for (char& w : word) w = static_cast<char>(w | 0x20);
                    if (word == "general") {
                        i += 6;
                        break;
                    }
                }
                if (lower == 'y' || lower == 'm' || lower == 'd' || lower == 'h' || lower == 's') {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace quillmere
