#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "cli/result_file.hpp"
#include "cli/write_error.hpp"
#include "core/output/result_columns.hpp"
#include "core/reconcile/row_status.hpp"

namespace quillmere::cli {
namespace {

// What one worksheet can hold.
constexpr std::size_t max_data_rows = LXW_ROW_MAX - 1;  // below the heading row
constexpr std::size_t max_cell_characters = 32767;

// Column widths are in characters of the default font; a Chinese character takes about two.
// Long accounts are cut to a width that still fits a screen.
constexpr double max_column_width = 60;
constexpr double column_padding = 2;

struct text_measure {
    std::size_t characters = 0;
    std::size_t width = 0;
};

text_measure measure(std::string_view text) {
    text_measure m;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80) continue;  // continuation byte
        ++m.characters;
        m.width += byte >= 0xE0 ? 2 : 1;
    }
    return m;
}

// The widths the columns need, found before anything is written, together with the two
// limits a worksheet sets: a table that does not fit is refused before the file is begun.
struct table_layout {
    std::array<double, result_columns> widths{};
    bool needs_zip64 = false;
};

table_layout lay_out(const std::vector<result_row>& rows, const check_sources& sources,
                     const std::vector<std::size_t>& view) {
    if (view.size() > max_data_rows) {
        throw write_error("结果有 " + std::to_string(view.size()) + " 行，超过 XLSX 工作表的上限 " +
                          std::to_string(max_data_rows) +
                          " 行；请改用 .csv 文件，或用 --filter 只写出一种状态");
    }
    std::array<std::size_t, result_columns> widest{};
    for (std::size_t column = 0; column < result_columns; ++column) {
        widest[column] = measure(result_headings[column]).width;
    }
    // The worksheet's XML, bounded from above: a character may be escaped into seven bytes,
    // and a cell's markup takes well under a hundred. Past 4 GiB the zip needs ZIP64.
    std::uint64_t sheet_bytes_bound = 0;
    result_record record;
    for (std::size_t i = 0; i < view.size(); ++i) {
        record.assign(rows[view[i]], sources);
        const auto& fields = record.fields();
        for (std::size_t column = 0; column < result_columns; ++column) {
            const text_measure m = measure(fields[column]);
            if (m.characters > max_cell_characters) {
                throw write_error("工作表第 " + std::to_string(i + 2) + " 行的" +
                                  std::string(result_headings[column]) + "有 " +
                                  std::to_string(m.characters) +
                                  " 个字符，超过 XLSX 单元格的上限 " +
                                  std::to_string(max_cell_characters) + " 个；请改用 .csv 文件");
            }
            widest[column] = std::max(widest[column], m.width);
            sheet_bytes_bound += 7 * std::uint64_t{fields[column].size()} + 100;
        }
    }
    table_layout layout;
    for (std::size_t column = 0; column < result_columns; ++column) {
        layout.widths[column] =
            std::min(static_cast<double>(widest[column]) + column_padding, max_column_width);
    }
    layout.needs_zip64 = sheet_bytes_bound >= (std::uint64_t{1} << 32);
    return layout;
}

[[noreturn]] void throw_writer_error(lxw_error error, int error_number) {
    if (error == LXW_ERROR_MEMORY_MALLOC_FAILED) throw std::bad_alloc();
    // File errors leave errno behind; the library's own text says less than the system's.
    if (error_number != 0) throw write_error(write_failure_reason_from_errno(error_number));
    // The library's own text is English; its number lets support look it up.
    throw write_error("生成 XLSX 文件时出错（libxlsxwriter 错误 " +
                      std::to_string(static_cast<int>(error)) + "）");
}

// Every cell is text with the text number format, so long numbers keep every digit even
// when the operator edits a cell in Excel later.
lxw_format* text_format(lxw_workbook* book) {
    lxw_format* format = workbook_add_format(book);
    if (format == nullptr) throw std::bad_alloc();
    format_set_num_format_index(format, 49);  // Excel's own text format, "@"
    return format;
}

lxw_format* status_format(lxw_workbook* book, lxw_color_t colour) {
    lxw_format* format = text_format(book);
    format_set_pattern(format, LXW_PATTERN_SOLID);
    format_set_bg_color(format, colour);
    return format;
}

// Each status in its row colour.
struct row_formats {
    explicit row_formats(lxw_workbook* book) : heading(text_format(book)) {
        format_set_bold(heading);
        for (std::size_t i = 0; i < by_status.size(); ++i) {
            by_status[i] = status_format(book, status_looks[i].colour);
        }
    }

    lxw_format* of(row_status status) const { return by_status[status_index(status)]; }

    lxw_format* heading;
    std::array<lxw_format*, status_looks.size()> by_status{};
};

// Whether text[at] begins _xHHHH_, the form in which a workbook writes a character XML
// cannot hold (_x000D_ for a carriage return). Readers decode such sequences; an upper-case X
// counts too, as some readers take it.
bool escape_sequence_at(std::string_view text, std::size_t at) {
    if (at + 7 > text.size() || text[at] != '_' || (text[at + 1] | 0x20) != 'x' ||
        text[at + 6] != '_') {
        return false;
    }
    return std::all_of(text.begin() + at + 2, text.begin() + at + 6, [](char c) {
        return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
    });
}

// `text` as a cell holds it: an account that itself contains _x0041_ keeps it, its underscore
// escaped as _x005F_, instead of coming back as "A".
void assign_cell_text(std::string& cell, std::string_view text) {
    cell.clear();
    std::size_t copied = 0;
    for (std::size_t at = text.find('_'); at != std::string_view::npos;
         at = text.find('_', at + 1)) {
        if (!escape_sequence_at(text, at)) continue;
        cell.append(text.substr(copied, at - copied));
        cell.append("_x005F");  // the underscore itself goes with the next piece
        copied = at;
    }
    cell.append(text.substr(copied));
}

// Writes one row of cells; the library wants each text with a terminating null.
class row_writer {
  public:
    explicit row_writer(lxw_worksheet* sheet) : sheet_(sheet) {}

    void write(lxw_row_t row, const std::array<std::string_view, result_columns>& fields,
               lxw_format* format) {
        for (std::size_t column = 0; column < fields.size(); ++column) {
            assign_cell_text(cell_, fields[column]);
            errno = 0;
            const lxw_error error = worksheet_write_string(
                sheet_, row, static_cast<lxw_col_t>(column), cell_.c_str(), format);
            if (error != LXW_NO_ERROR) throw_writer_error(error, errno);
        }
    }

  private:
    lxw_worksheet* sheet_;
    std::string cell_;
};

// The open workbook; closing it writes the file. Closed even when writing stops half-way, as
// the library has no other way to let go of it; the half-written file is then discarded.
class workbook {
  public:
    workbook(const replacement_file& file, bool zip64) {
        const std::string name = file.name_for_library();
        // The library keeps the rows of the sheet in temporary files until it zips them: beside
        // the result, where there is room for it, rather than in a temporary folder that may
        // be small or held in memory.
        folder_ = library_path(file.folder());
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = folder_.data();
        options.use_zip64 = zip64 ? LXW_TRUE : LXW_FALSE;
        errno = 0;
        book_ = workbook_new_opt(name.c_str(), &options);
        if (book_ == nullptr) throw_writer_error(LXW_ERROR_CREATING_TMPFILE, errno);
    }
    ~workbook() {
        if (book_ != nullptr) workbook_close(book_);
    }
    workbook(const workbook&) = delete;
    workbook& operator=(const workbook&) = delete;

    lxw_workbook* get() const { return book_; }

    void close() {
        errno = 0;
        const lxw_error error = workbook_close(book_);
        book_ = nullptr;
        if (error != LXW_NO_ERROR) throw_writer_error(error, errno);
    }

  private:
    std::string folder_;
    lxw_workbook* book_ = nullptr;
};

}  // namespace

void write_result_xlsx(replacement_file& file, const std::vector<result_row>& rows,
                       const check_sources& sources, const std::vector<std::size_t>& view) {
    const table_layout layout = lay_out(rows, sources, view);
    workbook book(file, layout.needs_zip64);
    errno = 0;
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), nullptr);
    if (sheet == nullptr) throw_writer_error(LXW_ERROR_CREATING_TMPFILE, errno);
    const row_formats formats(book.get());
    for (std::size_t column = 0; column < result_columns; ++column) {
        const auto c = static_cast<lxw_col_t>(column);
        worksheet_set_column(sheet, c, c, layout.widths[column], nullptr);
    }
    worksheet_freeze_panes(sheet, 1, 0);

    row_writer writer(sheet);
    writer.write(0, result_headings, formats.heading);
    result_record record;
    for (std::size_t i = 0; i < view.size(); ++i) {
        const result_row& row = rows[view[i]];
        record.assign(row, sources);
        writer.write(static_cast<lxw_row_t>(i + 1), record.fields(), formats.of(row.status));
    }
    book.close();
    // The library does not check every write of its own temporary files: on a full disk it
    // can zip a sheet cut off mid-row and report success.
    check_written_workbook(file, view.size() + 1);
}

}  // namespace quillmere::cli
