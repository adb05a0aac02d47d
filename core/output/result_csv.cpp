#include "core/output/result_csv.hpp"

#include <array>
#include <string>

#include "core/output/result_columns.hpp"

namespace quillmere {
namespace {

// A spreadsheet takes a cell that begins with one of these for a formula and runs it: an
// account such as =HYPERLINK(…) or =cmd|' /C calc'!A0 must reach it as text. The usual rule
// puts an apostrophe before such a field, which a spreadsheet shows as text and the account
// cleaning strips again on import.
bool could_start_a_formula(std::string_view field) {
    return !field.empty() &&
           std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
}

// RFC 4180: a field holding a comma, a quote or a line break is quoted, its quotes doubled.
void append_field(std::string& out, std::string_view field) {
    const bool guarded = could_start_a_formula(field);
    const bool quoted = field.find_first_of(",\"\r\n") != std::string_view::npos;
    if (quoted) out.append("\"");
    if (guarded) out.append("'");
    if (!quoted) {
        out.append(field);
        return;
    }
    for (std::size_t quote; (quote = field.find('"')) != std::string_view::npos;) {
        out.append(field.substr(0, quote + 1));
        out.append("\"");
        field.remove_prefix(quote + 1);
    }
    out.append(field);
    out.append("\"");
}

void append_record(std::string& out, const std::array<std::string_view, result_columns>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out.append(",");
        append_field(out, fields[i]);
    }
    out.append("\r\n");
}

// Lines are handed on in blocks of about a megabyte: a million rows cost a hundred writes.
constexpr std::size_t handed_bytes = std::size_t{1} << 20;

}  // namespace

void write_result_csv(const std::vector<result_row>& rows, const check_sources& sources,
                      const std::vector<std::size_t>& view,
                      const std::function<void(std::string_view)>& out) {
    std::string lines = "\xEF\xBB\xBF";
    lines.reserve(handed_bytes + 1024);
    append_record(lines, result_headings);
    result_record record;
    for (std::size_t position : view) {
        record.assign(rows[position], sources);
        append_record(lines, record.fields());
        if (lines.size() >= handed_bytes) {
            out(lines);
            lines.clear();
        }
    }
    if (!lines.empty()) out(lines);
}

}  // namespace quillmere
