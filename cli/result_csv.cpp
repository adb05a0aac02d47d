#include <cerrno>
#include <fstream>
#include <string_view>

#include "cli/output.hpp"
#include "cli/result_table.hpp"
#include "cli/write_error.hpp"
#include "core/reconcile/texts.hpp"

namespace quillmere::cli {
namespace {

// RFC 4180: a field holding a comma, a quote or a line break is quoted, its quotes doubled.
template <class Out>
void append_field(Out& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(field);
        return;
    }
    out.append("\"");
    for (std::size_t quote; (quote = field.find('"')) != std::string_view::npos;) {
        out.append(field.substr(0, quote + 1));
        out.append("\"");
        field.remove_prefix(quote + 1);
    }
    out.append(field);
    out.append("\"");
}

template <class Out>
void append_record(Out& out, const std::array<std::string_view, 6>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out.append(",");
        append_field(out, fields[i]);
    }
    out.append("\r\n");
}

}  // namespace

// UTF-8 with a byte-order mark, which is how Excel on a Chinese Windows tells it from GBK.
void write_result_csv(const std::filesystem::path& file, const std::vector<result_row>& rows,
                      const std::vector<std::size_t>& view) {
    errno = 0;
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream) throw write_error(write_failure_reason_from_errno(errno));
    block_writer out([&stream](std::string_view block) {
        errno = 0;
        if (!stream.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            throw write_error(write_failure_reason_from_errno(errno));
        }
    });
    out.append("\xEF\xBB\xBF");
    append_record(out, texts::column_headings);
    for (std::size_t position : view) append_record(out, fields_of(rows[position]));
    out.flush();
    errno = 0;
    stream.close();
    if (!stream) throw write_error(write_failure_reason_from_errno(errno));
}

}  // namespace quillmere::cli
