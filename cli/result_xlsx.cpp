#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "cli/result_file.hpp"
#include "cli/write_error.hpp"
#include "cli/zip_writer.hpp"
#include "core/output/result_columns.hpp"
#include "core/reconcile/parallel.hpp"
#include "core/reconcile/row_status.hpp"
#include "core/reconcile/texts.hpp"

namespace quillmere::cli {
namespace {

// What one worksheet can hold.
constexpr std::size_t max_sheet_rows = 1048576;
constexpr std::size_t max_data_rows = max_sheet_rows - 1;  // below the heading row
constexpr std::size_t max_cell_characters = 32767;

// Column widths are in characters of the default font; a Chinese character takes about two.
// Long accounts are cut to a width that still fits a screen.
constexpr double max_column_width = 60;
constexpr double column_padding = 2;

// Rows are measured by several threads at once, this many to a thread at a time.
constexpr std::size_t rows_per_chunk = std::size_t{1} << 15;
// and written in pieces of at most this much XML (bounded from above), each a thread's at a
// time: a few tens of thousands of ordinary rows, a few rows of long accounts.
constexpr std::uint64_t piece_xml_bound = std::uint64_t{64} << 20;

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
    std::vector<std::size_t> piece_starts;  // positions in the view, the first 0
};

// What one thread finds of its rows: the widest text of each column, the first cell too long
// for a worksheet, a bound on the XML of its cells and where its pieces start.
struct rows_measure {
    std::array<std::size_t, result_columns> widest{};
    std::size_t too_long_row = std::numeric_limits<std::size_t>::max();
    std::size_t too_long_column = 0;
    std::size_t too_long_characters = 0;
    std::uint64_t sheet_bytes_bound = 0;
    std::vector<std::size_t> piece_starts;
};

rows_measure measure_rows(const std::vector<result_row>& rows, const check_sources& sources,
                          const std::vector<std::size_t>& view, std::size_t begin,
                          std::size_t end) {
    rows_measure found;
    result_record record;
    std::uint64_t piece_bound = piece_xml_bound;
    for (std::size_t i = begin; i < end; ++i) {
        record.assign(rows[view[i]], sources);
        const auto& fields = record.fields();
        std::uint64_t row_bound = 100;
        for (const std::string_view field : fields)
            row_bound += 7 * std::uint64_t{field.size()} + 100;
        if (piece_bound + row_bound > piece_xml_bound) {
            found.piece_starts.push_back(i);
            piece_bound = 0;
        }
        piece_bound += row_bound;
        for (std::size_t column = 0; column < result_columns; ++column) {
            const text_measure m = measure(fields[column]);
            if (m.characters > max_cell_characters && i < found.too_long_row) {
                found.too_long_row = i;
                found.too_long_column = column;
                found.too_long_characters = m.characters;
            }
            found.widest[column] = std::max(found.widest[column], m.width);
            // A character may be escaped into seven bytes, and a cell's markup takes well
            // under a hundred.
            found.sheet_bytes_bound += 7 * std::uint64_t{fields[column].size()} + 100;
        }
    }
    return found;
}

// Splits [0, count) into chunks of rows_per_chunk for the workers, in order.
template <class Body>
void for_row_chunks(std::size_t count, Body body) {
    const std::size_t chunks =
        std::max<std::size_t>(1, (count + rows_per_chunk - 1) / rows_per_chunk);
    for_chunks(chunks, worker_count(0), 1, [&](std::size_t first, std::size_t last) {
        for (std::size_t c = first; c < last; ++c) {
            body(c, c * rows_per_chunk, std::min(count, (c + 1) * rows_per_chunk));
        }
    });
}

table_layout lay_out(const std::vector<result_row>& rows, const check_sources& sources,
                     const std::vector<std::size_t>& view) {
    if (view.size() > max_data_rows) {
        throw write_error("结果有 " + std::to_string(view.size()) + " 行，超过 XLSX 工作表的上限 " +
                          std::to_string(max_data_rows) +
                          " 行；请改用 .csv 文件，或用 --filter 只写出一种状态");
    }
    std::vector<rows_measure> pieces((view.size() + rows_per_chunk - 1) / rows_per_chunk);
    for_row_chunks(view.size(), [&](std::size_t chunk, std::size_t begin, std::size_t end) {
        if (chunk < pieces.size()) pieces[chunk] = measure_rows(rows, sources, view, begin, end);
    });
    rows_measure all;
    for (std::size_t column = 0; column < result_columns; ++column) {
        all.widest[column] = measure(result_headings[column]).width;
    }
    for (const rows_measure& piece : pieces) {
        for (std::size_t column = 0; column < result_columns; ++column) {
            all.widest[column] = std::max(all.widest[column], piece.widest[column]);
        }
        if (piece.too_long_row < all.too_long_row) {
            all.too_long_row = piece.too_long_row;
            all.too_long_column = piece.too_long_column;
            all.too_long_characters = piece.too_long_characters;
        }
        all.sheet_bytes_bound += piece.sheet_bytes_bound;
    }
    if (all.too_long_row != std::numeric_limits<std::size_t>::max()) {
        throw write_error("工作表第 " + std::to_string(all.too_long_row + 2) + " 行的" +
                          std::string(result_headings[all.too_long_column]) + "有 " +
                          std::to_string(all.too_long_characters) +
                          " 个字符，超过 XLSX 单元格的上限 " + std::to_string(max_cell_characters) +
                          " 个；请改用 .csv 文件");
    }
    table_layout layout;
    for (const rows_measure& piece : pieces) {
        layout.piece_starts.insert(layout.piece_starts.end(), piece.piece_starts.begin(),
                                   piece.piece_starts.end());
    }
    for (std::size_t column = 0; column < result_columns; ++column) {
        layout.widths[column] =
            std::min(static_cast<double>(all.widest[column]) + column_padding, max_column_width);
    }
    // Past 4 GiB the zip needs ZIP64.
    layout.needs_zip64 = all.sheet_bytes_bound >= (std::uint64_t{1} << 32);
    return layout;
}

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

// Whether a text needs more than XML's own escapes: a character XML cannot hold (a control
// character, U+FFFE or U+FFFF, whose UTF-8 begins with EF) or an underscore that may begin
// a sequence a reader decodes.
bool needs_cell_escapes(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t' && c != '\n') || c == '_' || byte == 0xEF;
    });
}

// `text` as a cell holds it, before XML's escapes: each character XML cannot hold as its
// _xHHHH_ sequence, and an underscore of the text that would begin such a sequence escaped as
// _x005F_, so that an account that itself contains _x0041_ comes back as written instead of
// as "A".
void escape_cell_text(std::string_view text, std::string& out, std::vector<std::size_t>& marks) {
    out.clear();
    marks.clear();  // where the text's own underscores went
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 && text[i] != '\t' && text[i] != '\n') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "_x%04X_", byte);
            out += escaped;
        } else if (byte == 0xEF && i + 2 < text.size() && text[i + 1] == '\xBF' &&
                   (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
            out += text[i + 2] == '\xBE' ? "_xFFFE_" : "_xFFFF_";
            i += 2;
        } else {
            if (text[i] == '_') marks.push_back(out.size());
            out += text[i];
        }
    }
    if (marks.empty()) return;
    std::string marked;
    std::size_t copied = 0;
    for (const std::size_t at : marks) {
        if (!escape_sequence_at(out, at)) continue;
        marked.append(out, copied, at - copied);
        marked += "_x005F";  // the underscore itself goes with the next piece
        copied = at;
    }
    if (copied == 0 && marked.empty()) return;
    marked.append(out, copied);
    out = std::move(marked);
}

void append_xml_text(std::string& out, std::string_view text) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '&' && c != '<' && c != '>') continue;
        out.append(text, from, i - from);
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
        from = i + 1;
    }
    out.append(text, from);
}

bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The texts that many rows repeat (statuses, error kinds, notes) are shared strings: a
// million rows then hold a small number each instead of the text.
const std::vector<std::string_view>& repeated_texts() {
    static const std::vector<std::string_view> texts = [] {
        std::vector<std::string_view> all;
        for (const status_look& look : status_looks) {
            for (const std::string_view text : {look.text, look.note}) {
                if (!text.empty()) all.push_back(text);
            }
        }
        for (const std::string_view error :
             {texts::error_one_wrong, texts::error_two_wrong, texts::error_close_format,
              texts::error_one_missing, texts::error_one_extra, texts::error_length,
              texts::error_no_match}) {
            all.push_back(error);
        }
        return all;
    }();
    return texts;
}

// The shared string index of a repeated text, or -1. A row's field is a view of the constant
// itself, so the pointers are compared first.
int shared_index(std::string_view text) {
    const auto& texts = repeated_texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].data() == text.data() && texts[i].size() == text.size()) {
            return static_cast<int>(i);
        }
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == text) return static_cast<int>(i);
    }
    return -1;
}

std::string shared_strings_xml() {
    const auto& texts = repeated_texts();
    std::string xml =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        "\n"
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count=")" +
        std::to_string(texts.size()) + R"(" uniqueCount=")" + std::to_string(texts.size()) + "\">";
    for (const std::string_view text : texts) {
        xml += "<si><t>";
        xml += text;
        xml += "</t></si>";
    }
    return xml + "</sst>";
}

// Style indexes of styles.xml below: the default, the heading, then each status of
// status_looks in its row colour.
constexpr int heading_style = 1;
int style_of(row_status status) { return 2 + static_cast<int>(status_index(status)); }

std::string_view decimal(std::size_t number, char (&digits)[24]) {
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    return std::string_view(digits, static_cast<std::size_t>(end - digits));
}

// The XML of worksheet rows, one after another.
class sheet_xml {
  public:
    void row(std::size_t number, const std::array<std::string_view, result_columns>& fields,
             int style) {
        char digits[24];
        const std::string_view row_number = decimal(number, digits);
        char style_digits[24];
        const std::string_view s = decimal(static_cast<std::size_t>(style), style_digits);
        xml_ += "<row r=\"";
        xml_ += row_number;
        xml_ += "\">";
        // Cells without a reference follow one another from column A.
        for (const std::string_view text : fields) {
            xml_ += "<c s=\"";
            xml_ += s;
            if (text.empty()) {
                // An empty cell keeps the row's colour.
                xml_ += "\"/>";
                continue;
            }
            if (const int shared = shared_index(text); shared >= 0) {
                char index[24];
                xml_ += "\" t=\"s\"><v>";
                xml_ += decimal(static_cast<std::size_t>(shared), index);
                xml_ += "</v></c>";
                continue;
            }
            xml_ += is_xml_space(text.front()) || is_xml_space(text.back())
                        ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                        : "\" t=\"inlineStr\"><is><t>";
            if (needs_cell_escapes(text)) {
                escape_cell_text(text, escaped_, marks_);
                append_xml_text(xml_, escaped_);
            } else {
                append_xml_text(xml_, text);
            }
            xml_ += "</t></is></c>";
        }
        xml_ += "</row>";
    }

    std::string& text() { return xml_; }

  private:
    std::string xml_;
    std::string escaped_;
    std::vector<std::size_t> marks_;
};

std::string rgb(std::uint32_t colour) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "FF%06X", static_cast<unsigned>(colour & 0xFFFFFF));
    return hex;
}

// Every cell is text with the text number format (49, "@"), so long numbers keep every digit
// even when the operator edits a cell in Excel later. The heading is bold; each status has its
// fill, in the order of status_looks.
std::string styles_xml() {
    std::string fills = R"(<fill><patternFill patternType="none"/></fill>)"
                        R"(<fill><patternFill patternType="gray125"/></fill>)";
    std::string formats = R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
                          R"(<xf numFmtId="49" fontId="1" fillId="0" borderId="0" xfId="0" )"
                          R"(applyNumberFormat="1" applyFont="1"/>)";
    for (std::size_t i = 0; i < status_looks.size(); ++i) {
        fills += R"(<fill><patternFill patternType="solid"><fgColor rgb=")" +
                 rgb(status_looks[i].colour) + R"("/><bgColor indexed="64"/></patternFill></fill>)";
        formats += R"(<xf numFmtId="49" fontId="0" fillId=")" + std::to_string(2 + i) +
                   R"(" borderId="0" xfId="0" applyNumberFormat="1" applyFill="1"/>)";
    }
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           "\n"
           R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
           R"(<fonts count="2"><font><sz val="11"/><color theme="1"/><name val="Calibri"/>)"
           R"(<family val="2"/><scheme val="minor"/></font><font><b/><sz val="11"/>)"
           R"(<color theme="1"/><name val="Calibri"/><family val="2"/><scheme val="minor"/>)"
           R"(</font></fonts><fills count=")" +
           std::to_string(2 + status_looks.size()) + "\">" + fills +
           R"(</fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/>)"
           R"(</border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" )"
           R"(fillId="0" borderId="0"/></cellStyleXfs><cellXfs count=")" +
           std::to_string(2 + status_looks.size()) + "\">" + formats +
           R"(</cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" )"
           R"(builtinId="0"/></cellStyles><dxfs count="0"/><tableStyles count="0"/></styleSheet>)";
}

// Excel keeps a column's width as characters of the default font with its padding in pixels,
// rounded to 1/256 (Calibri 11: 7 pixels a character, 5 of padding).
double stored_width(double characters) { return std::floor((characters * 7 + 5) / 7 * 256) / 256; }

std::string sheet_head(const table_layout& layout, std::size_t rows) {
    std::string head =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        "\n"
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<dimension ref="A1:J)" +
        std::to_string(rows) +
        R"("/><sheetViews><sheetView tabSelected="1" workbookViewId="0">)"
        R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>)"
        R"(<selection pane="bottomLeft" activeCell="A2" sqref="A2"/></sheetView>)"
        R"(</sheetViews><sheetFormatPr defaultRowHeight="15"/><cols>)";
    for (std::size_t column = 0; column < result_columns; ++column) {
        char width[64];
        std::snprintf(width, sizeof width, "%.10g", stored_width(layout.widths[column]));
        const std::string index = std::to_string(column + 1);
        head += "<col min=\"" + index + "\" max=\"" + index + "\" width=\"" + width +
                "\" customWidth=\"1\"/>";
    }
    head += "</cols><sheetData>";
    return head;
}

constexpr std::string_view sheet_tail =
    R"(</sheetData><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" )"
    R"(header="0.3" footer="0.3"/></worksheet>)";

constexpr std::string_view content_types =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
    R"(</Types>)";

constexpr std::string_view package_relationships =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

constexpr std::string_view workbook_part =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<bookViews><workbookView/></bookViews><sheets>)"
    R"(<sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";

constexpr std::string_view workbook_relationships =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
    R"(</Relationships>)";

// The worksheet, its rows made and deflated by the workers a piece at a time and written in
// order, so that memory holds a few pieces and never the sheet.
void write_sheet(zip_writer& zip, const table_layout& layout, const std::vector<result_row>& rows,
                 const check_sources& sources, const std::vector<std::size_t>& view) {
    zip.begin("xl/worksheets/sheet1.xml", layout.needs_zip64);
    // Each worker keeps its room from one piece to the next.
    struct worker {
        sheet_xml xml;
        result_record record;
        piece_deflater deflater;
        deflated_piece piece;
    };
    const std::size_t threads = worker_count(0);
    std::vector<worker> workers(threads);
    {
        worker& first = workers.front();
        first.xml.text() = sheet_head(layout, view.size() + 1);
        first.xml.row(1, result_headings, heading_style);
        first.deflater.deflate(first.xml.text(), first.piece);
        zip.append(first.piece);
    }
    const std::vector<std::size_t>& starts = layout.piece_starts;
    for (std::size_t first = 0; first < starts.size(); first += threads) {
        const std::size_t count = std::min(threads, starts.size() - first);
        run_workers(count, [&](std::size_t w) {
            const std::size_t begin = starts[first + w];
            const std::size_t end =
                first + w + 1 < starts.size() ? starts[first + w + 1] : view.size();
            worker& mine = workers[w];
            mine.xml.text().clear();
            for (std::size_t i = begin; i < end; ++i) {
                const result_row& row = rows[view[i]];
                mine.record.assign(row, sources);
                mine.xml.row(i + 2, mine.record.fields(), style_of(row.status));
            }
            mine.deflater.deflate(mine.xml.text(), mine.piece);
        });
        for (std::size_t w = 0; w < count; ++w) zip.append(workers[w].piece);
    }
    worker& last = workers.front();
    last.deflater.deflate(sheet_tail, last.piece);
    zip.append(last.piece);
    zip.end();
}

}  // namespace

void write_result_xlsx(replacement_file& file, const std::vector<result_row>& rows,
                       const check_sources& sources, const std::vector<std::size_t>& view) {
    const table_layout layout = lay_out(rows, sources, view);
    zip_writer zip(file);
    zip.add("[Content_Types].xml", content_types);
    zip.add("_rels/.rels", package_relationships);
    zip.add("xl/workbook.xml", workbook_part);
    zip.add("xl/_rels/workbook.xml.rels", workbook_relationships);
    zip.add("xl/styles.xml", styles_xml());
    zip.add("xl/sharedStrings.xml", shared_strings_xml());
    write_sheet(zip, layout, rows, sources, view);
    const std::vector<placed_piece> sheet_pieces = zip.pieces();
    zip.finish();
    // Read back through a descriptor of its own: a file that came out short or broken is
    // never reported as written.
    check_written_workbook(file, view.size() + 1, sheet_pieces);
}

}  // namespace quillmere::cli
