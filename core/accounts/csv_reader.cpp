#include "core/accounts/csv_reader.hpp"

#include <array>

#include "core/accounts/deduplicate.hpp"
#include "core/accounts/load_error.hpp"
#include "core/accounts/read_progress.hpp"
#include "core/accounts/table.hpp"
#include "core/accounts/utf8.hpp"
#include "core/accounts/utf8_check.hpp"
#include "core/support/parallel.hpp"

namespace quillmere {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// How many bytes of rows pass between two reports of how far the table is read, each also
// where called-off work stops.
constexpr std::size_t reported_bytes = std::size_t{1} << 20;

template <char separator>
constexpr std::array<bool, 256> ends_unquoted_field = [] {
    std::array<bool, 256> ends{};
    ends[static_cast<unsigned char>(separator)] = ends['\r'] = ends['\n'] = true;
    return ends;
}();

}  // namespace

csv_rows::csv_rows(std::string_view text, table_text_format format)
    : text_(text),
      format_(std::move(format)),
      ends_unquoted_(format_.separator == '\t' ? ends_unquoted_field<'\t'>.data()
                                               : ends_unquoted_field<','>.data()) {
    if (text_.starts_with(byte_order_mark)) pos_ = byte_order_mark.size();
}

std::string csv_rows::line_text(std::size_t line) const {
    return format_.place + "第 " + std::to_string(line) + " 行";
}

bool csv_rows::next(std::size_t keep) {
    skip_blank_lines();
    if (pos_ >= text_.size()) return false;
    row_line_ = line_;
    field_count_ = 0;
    fields_.clear();
    unescaped_.clear();
    while (true) {
        const bool kept = field_count_ < keep;
        std::string_view field;
        if (pos_ < text_.size() && text_[pos_] == '"') {
            field = read_quoted(kept);
        } else {
            const std::size_t end = unquoted_end(pos_);
            field = text_.substr(pos_, end - pos_);
            pos_ = end;
        }
        ++field_count_;
        if (kept) {
            require_short(field);
            fields_.push_back(field);
        }
        if (pos_ < text_.size() && text_[pos_] == format_.separator) {
            ++pos_;
            continue;
        }
        break;
    }
    if (pos_ < text_.size()) consume_line_end();
    return true;
}

// Consumes the line ending at pos_ and counts the line.
void csv_rows::consume_line_end() {
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
}

void csv_rows::skip_blank_lines() {
    while (pos_ < text_.size()) {
        std::size_t p = pos_;
        while (p < text_.size() && (text_[p] == ' ' || text_[p] == '\t')) ++p;
        if (p < text_.size() && text_[p] != '\n' && text_[p] != '\r') return;
        pos_ = p;
        if (pos_ < text_.size()) consume_line_end();
    }
}

std::size_t csv_rows::unquoted_end(std::size_t from) const {
    while (from < text_.size() && !ends_unquoted_[static_cast<unsigned char>(text_[from])]) ++from;
    return from;
}

// pos_ at the opening quotation mark. Returns the field, with any text that follows the
// closing quotation mark up to the next separator, and leaves pos_ at that separator. A field
// that is not kept is only passed over.
std::string_view csv_rows::read_quoted(bool keep) {
    const std::size_t opened_on = line_;
    ++pos_;
    std::string* built = nullptr;
    std::string_view plain;
    while (true) {
        const std::size_t quote = text_.find('"', pos_);
        if (quote == std::string_view::npos) {
            throw load_error(line_text(opened_on) + "：引号内的字段直到" + format_.whole +
                             "末尾都没有结束（缺少右引号）");
        }
        count_lines(pos_, quote);
        const std::string_view piece = text_.substr(pos_, quote - pos_);
        pos_ = quote + 1;
        const bool doubled = pos_ < text_.size() && text_[pos_] == '"';
        if (!keep) {
            if (!doubled) break;
            ++pos_;
            continue;
        }
        if (built == nullptr && !doubled) {
            plain = piece;
            break;
        }
        if (built == nullptr) built = &unescaped_.emplace_back();
        built->append(piece);
        if (!doubled) break;
        built->push_back('"');
        ++pos_;
    }
    const std::size_t end = unquoted_end(pos_);
    if (!keep) {
        pos_ = end;
        return {};
    }
    if (end == pos_) return built != nullptr ? std::string_view(*built) : plain;
    if (built == nullptr) built = &unescaped_.emplace_back(plain);
    built->append(text_.substr(pos_, end - pos_));
    pos_ = end;
    return *built;
}

void csv_rows::count_lines(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= to || text_[i + 1] != '\n'))) {
            ++line_;
        }
    }
}

void csv_rows::require_short(std::string_view field) const {
    if (field.size() <= max_csv_field_bytes) return;
    throw load_error(line_text(row_line_) + "第 " + std::to_string(field_count_) +
                     " 个字段太长（超过 " + std::to_string(max_csv_field_bytes >> 20) +
                     " MB），不像是账号名单，无法导入");
}

account_list read_table_text(std::string_view bytes, const table_text_format& format,
                             const std::optional<column_choice>& column) {
    table_collector collector(column);
    collector.expect_rows(utf8::count_filled_lines(bytes));
    collector.limit_text(base_list_text_bytes + 2 * bytes.size());
    // The file itself is held beside the list.
    collector.limit_memory(base_list_memory + (list_memory_per_file_byte - 1) * bytes.size());
    csv_rows rows(bytes, format);
    if (!rows.next()) throw load_error(format.no_header);
    const std::size_t width = rows.field_count();
    if (width > max_csv_columns) {
        throw load_error(format.place + "第 " + std::to_string(rows.line()) + " 行（表头行）有 " +
                         std::to_string(width) + " 个字段，超过 " +
                         std::to_string(max_csv_columns) + " 个，无法导入");
    }
    std::vector<table_cell> cells;
    std::size_t next_report = reported_bytes;
    do {
        if (rows.position() >= next_report) {
            stop_if_cancelled();
            report_read_progress(read_stage::cleaning, rows.position(), bytes.size());
            next_report = rows.position() + reported_bytes;
        }
        // Fields past the header's width are only counted: the row is refused.
        if (rows.field_count() > width) {
            throw load_error(format.place + "第 " + std::to_string(rows.line()) + " 行有 " +
                             std::to_string(rows.field_count()) + " 个字段，比表头行的 " +
                             std::to_string(width) + " 个多");
        }
        const auto& fields = rows.fields();
        cells.resize(fields.size());
        // Once the account column is chosen, the others are not looked at.
        if (const auto column = collector.column()) {
            if (*column < fields.size()) cells[*column].text.assign(fields[*column]);
        } else {
            for (std::size_t i = 0; i < fields.size(); ++i) cells[i].text.assign(fields[i]);
        }
        collector.add_row(cells, rows.line());
    } while (rows.next(width));
    report_read_progress(read_stage::cleaning, bytes.size(), bytes.size());
    return collector.finish();
}

account_list read_csv_list(std::string_view bytes, const std::string& file_name,
                           const std::optional<column_choice>& column) {
    require_utf8(bytes, file_name);
    return read_table_text(bytes, table_text_format(), column);
}

}  // namespace quillmere
