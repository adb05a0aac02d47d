#include "core/accounts/csv_reader.hpp"

#include "core/accounts/load_error.hpp"
#include "core/accounts/table.hpp"
#include "core/accounts/utf8_check.hpp"

namespace quillmere {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

class csv_parser {
  public:
    csv_parser(std::string_view text,
               const std::function<void(std::vector<std::string>&, std::size_t)>& on_row)
        : text_(text), on_row_(on_row) {}

    void run() {
        if (text_.starts_with(byte_order_mark)) pos_ = byte_order_mark.size();
        while (pos_ < text_.size()) {
            if (skip_blank_line()) continue;
            read_row();
        }
    }

  private:
    bool at_line_end() const { return text_[pos_] == '\n' || text_[pos_] == '\r'; }

    // Consumes one line ending at pos_ (which must be at one) and counts the line.
    void consume_line_end() {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
        ++pos_;
        ++line_;
    }

    bool skip_blank_line() {
        std::size_t p = pos_;
        while (p < text_.size() && (text_[p] == ' ' || text_[p] == '\t')) ++p;
        if (p < text_.size() && text_[p] != '\n' && text_[p] != '\r') return false;
        pos_ = p;
        if (pos_ < text_.size()) consume_line_end();
        return true;
    }

    void read_row() {
        const std::size_t row_line = line_;
        fields_.clear();
        while (true) {
            fields_.emplace_back();
            std::string& field = fields_.back();
            if (pos_ < text_.size() && text_[pos_] == '"') read_quoted(field);
            const std::size_t end = text_.find_first_of(",\r\n", pos_);
            const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
            field.append(text_.substr(pos_, stop - pos_));
            pos_ = stop;
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            break;
        }
        if (pos_ < text_.size()) consume_line_end();
        on_row_(fields_, row_line);
    }

    // pos_ at the opening quotation mark; leaves pos_ just after the closing one.
    void read_quoted(std::string& field) {
        const std::size_t opened_on = line_;
        ++pos_;
        while (true) {
            const std::size_t quote = text_.find('"', pos_);
            if (quote == std::string_view::npos) {
                throw load_error("CSV 文件第 " + std::to_string(opened_on) +
                                 " 行：引号内的字段直到文件末尾都没有结束（缺少右引号）");
            }
            count_lines(pos_, quote);
            field.append(text_.substr(pos_, quote - pos_));
            pos_ = quote + 1;
            if (pos_ < text_.size() && text_[pos_] == '"') {
                field.push_back('"');
                ++pos_;
                continue;
            }
            return;
        }
    }

    void count_lines(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= to || text_[i + 1] != '\n'))) {
                ++line_;
            }
        }
    }

    std::string_view text_;
    const std::function<void(std::vector<std::string>&, std::size_t)>& on_row_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    std::vector<std::string> fields_;
};

}  // namespace

void parse_csv(std::string_view text,
               const std::function<void(std::vector<std::string>&, std::size_t)>& on_row) {
    csv_parser(text, on_row).run();
}

account_list read_csv_list(std::string_view bytes, const std::string& file_name) {
    require_utf8(bytes, file_name);
    table_collector collector;
    bool header_seen = false;
    std::vector<table_cell> cells;
    parse_csv(bytes, [&](std::vector<std::string>& fields, std::size_t line) {
        if (header_seen && fields.size() > collector.header_width()) {
            throw load_error("CSV 文件第 " + std::to_string(line) + " 行有 " +
                             std::to_string(fields.size()) + " 个字段，比表头行的 " +
                             std::to_string(collector.header_width()) + " 个多");
        }
        header_seen = true;
        cells.resize(fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) cells[i].text = std::move(fields[i]);
        collector.add_row(cells, line);
    });
    if (!header_seen) throw load_error("CSV 文件没有表头行（文件是空的，或只有空行）");
    return collector.finish();
}

}  // namespace quillmere
