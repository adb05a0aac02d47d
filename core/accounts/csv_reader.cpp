#include "core/accounts/csv_reader.hpp"

#include <array>
#include <deque>

#include "core/accounts/load_error.hpp"
#include "core/accounts/table.hpp"
#include "core/accounts/utf8.hpp"
#include "core/accounts/utf8_check.hpp"

namespace quillmere {
namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

constexpr std::array<bool, 256> ends_unquoted_field = [] {
    std::array<bool, 256> ends{};
    ends[','] = ends['\r'] = ends['\n'] = true;
    return ends;
}();

class csv_parser {
  public:
    csv_parser(std::string_view text, const csv_row_handler& on_row)
        : text_(text), on_row_(on_row) {}

    void run() {
        if (text_.starts_with(byte_order_mark)) pos_ = byte_order_mark.size();
        while (pos_ < text_.size()) {
            if (skip_blank_line()) continue;
            read_row();
        }
    }

  private:
    // Consumes the line ending at pos_ and counts the line.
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

    std::size_t unquoted_end(std::size_t from) const {
        while (from < text_.size() && !ends_unquoted_field[static_cast<unsigned char>(text_[from])])
            ++from;
        return from;
    }

    void read_row() {
        const std::size_t row_line = line_;
        fields_.clear();
        unescaped_.clear();
        while (true) {
            if (pos_ < text_.size() && text_[pos_] == '"') {
                fields_.push_back(read_quoted());
            } else {
                const std::size_t end = unquoted_end(pos_);
                fields_.push_back(text_.substr(pos_, end - pos_));
                pos_ = end;
            }
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            break;
        }
        if (pos_ < text_.size()) consume_line_end();
        on_row_(fields_, row_line);
    }

    // pos_ at the opening quotation mark. Returns the field, with any text that follows the
    // closing quotation mark up to the next separator, and leaves pos_ at that separator.
    std::string_view read_quoted() {
        const std::size_t opened_on = line_;
        ++pos_;
        std::string* built = nullptr;
        std::string_view plain;
        while (true) {
            const std::size_t quote = text_.find('"', pos_);
            if (quote == std::string_view::npos) {
                throw load_error("CSV 文件第 " + std::to_string(opened_on) +
                                 " 行：引号内的字段直到文件末尾都没有结束（缺少右引号）");
            }
            count_lines(pos_, quote);
            const std::string_view piece = text_.substr(pos_, quote - pos_);
            pos_ = quote + 1;
            const bool doubled = pos_ < text_.size() && text_[pos_] == '"';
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
        if (end == pos_) return built != nullptr ? std::string_view(*built) : plain;
        if (built == nullptr) built = &unescaped_.emplace_back(plain);
        built->append(text_.substr(pos_, end - pos_));
        pos_ = end;
        return *built;
    }

    void count_lines(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= to || text_[i + 1] != '\n'))) {
                ++line_;
            }
        }
    }

    std::string_view text_;
    const csv_row_handler& on_row_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    std::vector<std::string_view> fields_;
    std::deque<std::string> unescaped_;  // quoted fields that could not stay views into the text
};

}  // namespace

void parse_csv(std::string_view text, const csv_row_handler& on_row) {
    csv_parser(text, on_row).run();
}

account_list read_csv_list(std::string_view bytes, const std::string& file_name) {
    require_utf8(bytes, file_name);
    table_collector collector;
    collector.reserve(utf8::count_line_feeds(bytes));
    bool header_seen = false;
    std::vector<table_cell> cells;
    parse_csv(bytes, [&](const std::vector<std::string_view>& fields, std::size_t line) {
        if (header_seen && fields.size() > collector.header_width()) {
            throw load_error("CSV 文件第 " + std::to_string(line) + " 行有 " +
                             std::to_string(fields.size()) + " 个字段，比表头行的 " +
                             std::to_string(collector.header_width()) + " 个多");
        }
        header_seen = true;
        cells.resize(fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) cells[i].text.assign(fields[i]);
        collector.add_row(cells, line);
    });
    if (!header_seen) throw load_error("CSV 文件没有表头行（文件是空的，或只有空行）");
    return collector.finish();
}

}  // namespace quillmere
