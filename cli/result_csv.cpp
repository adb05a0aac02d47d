#include <cstdint>
#include <string>
#include <string_view>

#include "cli/output.hpp"
#include "cli/result_columns.hpp"
#include "cli/result_table.hpp"
#include "cli/write_error.hpp"
#include "core/reconcile/texts.hpp"

namespace quillmere::cli {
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
template <class Out>
void append_field(Out& out, std::string_view field) {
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

template <class Out>
void append_record(Out& out, const std::array<std::string_view, result_columns>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out.append(",");
        append_field(out, fields[i]);
    }
    out.append("\r\n");
}

}  // namespace

// UTF-8 with a byte-order mark, which is how Excel on a Chinese Windows tells it from GBK.
void write_result_csv(replacement_file& file, const std::vector<result_row>& rows,
                      const check_sources& sources, const std::vector<std::size_t>& view) {
    std::uint64_t handed_over = 0;
    block_writer out([&](std::string_view block) {
        file.write(block);
        handed_over += block.size();
    });
    out.append("\xEF\xBB\xBF");
    append_record(out, result_headings);
    result_record record;
    for (std::size_t position : view) {
        record.assign(rows[position], sources);
        append_record(out, record.fields());
    }
    out.flush();
    const std::uint64_t held = file.size();
    if (held != handed_over) {
        throw write_error("写出的文件只有 " + std::to_string(held) + " 字节，应有 " +
                          std::to_string(handed_over) + " 字节，文件不完整");
    }
}

}  // namespace quillmere::cli
