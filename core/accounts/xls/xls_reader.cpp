#include "core/accounts/xls/xls_reader.hpp"

#include "core/accounts/deduplicate.hpp"
#include "core/accounts/file_bytes.hpp"
#include "core/accounts/load_error.hpp"
#include "core/accounts/sheet_choice.hpp"
#include "core/accounts/table.hpp"
#include "core/accounts/xls/biff_records.hpp"
#include "core/accounts/xls/compound_file.hpp"
#include "core/accounts/xls/sheet_cells.hpp"
#include "core/accounts/xls/workbook_globals.hpp"
#include "core/accounts/xls/xls_problem.hpp"

namespace quillmere {
namespace {

// Excel 97 and later name the stream Workbook, Excel 5 and 95 Book; a file with both was
// written for both, and the newer one holds more.
std::string_view workbook_stream(const xls::compound_file& file, std::string& gathered) {
    for (const std::u16string_view name : {u"Workbook", u"Book"}) {
        if (const auto stream = file.root_stream(name, gathered)) return *stream;
    }
    // Office's password protection wraps a whole workbook in this stream.
    if (file.root_stream(u"EncryptedPackage", gathered)) throw xls::encrypted_workbook();
    throw xls::xls_problem("文件里没有工作簿数据（可能是其他 Office 文档改了扩展名）");
}

// The workbook's records: the stream inside the compound file, or the whole file when it is a
// stream of records by itself, as Excel 2.x to 4.0 saved documents and some programs write
// Excel 5 workbooks.
std::string_view workbook_records(std::string_view bytes, std::string& gathered) {
    if (xls::starts_with_bof(bytes)) return bytes;
    const xls::compound_file file(bytes);
    return workbook_stream(file, gathered);
}

// The first worksheet in workbook order, or the sheet `choice` names.
std::size_t sheet_to_read(const std::vector<sheet_offer>& sheets,
                          const std::optional<sheet_choice>& choice) {
    if (choice) return chosen_sheet(sheets, *choice);
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (sheets[i].kind == sheet_kind::worksheet) return i;
    }
    throw xls::xls_problem("工作簿中没有工作表");
}

std::vector<sheet_offer> sheet_offers(const xls::workbook_globals& globals) {
    std::vector<sheet_offer> offers;
    for (const auto& sheet : globals.sheets) offers.push_back({sheet.name, sheet.kind});
    return offers;
}

// Whether a worksheet has values in two rows at least: a header and a row under it. One that
// cannot be read has none.
bool sheet_has_data(std::string_view stream, const xls::workbook_globals& globals,
                    const xls::worksheet_entry& sheet) {
    try {
        xls::sheet_cells cells = xls::read_sheet_cells(stream, globals, sheet);
        std::size_t rows = 0;
        xls::emit_sheet_rows(cells, globals,
                             {.add_row = [&](std::vector<table_cell>&, std::size_t) { ++rows; }});
        return rows >= 2;
    } catch (const xls::xls_problem&) {
        return false;
    }
}

}  // namespace

void read_xls_rows(std::string_view bytes, const std::string& file_name,
                   const xls::row_sink& sink) {
    try {
        std::string gathered;
        const std::string_view stream = workbook_records(bytes, gathered);
        const xls::workbook_globals globals = xls::read_workbook_globals(stream);
        if (!globals.first_worksheet) throw xls::xls_problem("工作簿中没有工作表");
        xls::sheet_cells cells = xls::read_sheet_cells(stream, globals, *globals.first_worksheet);
        xls::emit_sheet_rows(cells, globals, sink);
    } catch (const xls::xls_problem& problem) {
        throw load_error("无法读取工作簿“" + file_name + "”：" + problem.what());
    }
}

account_list read_xls_bytes(std::string_view bytes, const std::string& file_name,
                            const load_options& options) {
    try {
        std::string gathered;
        const std::string_view stream = workbook_records(bytes, gathered);
        const xls::workbook_globals globals = xls::read_workbook_globals(stream);
        std::vector<sheet_offer> sheets = sheet_offers(globals);
        const std::size_t chosen = sheet_to_read(sheets, options.sheet);
        const xls::worksheet_entry& sheet = globals.sheets[chosen];
        xls::sheet_cells cells = xls::read_sheet_cells(stream, globals, sheet);

        table_collector collector(options.column);
        // A workbook's texts are stored uncompressed: its cleaned text is bounded by its size
        // like a text file's, whatever NFKC makes of it.
        collector.limit_text(base_list_text_bytes + 2 * bytes.size());
        xls::emit_sheet_rows(
            cells, globals,
            {.add_row = [&](std::vector<table_cell>& row,
                            std::size_t number) { collector.add_sheet_row(row, number); },
             .column = [&] { return collector.column(); },
             .expect_rows = [&](std::size_t rows) { collector.expect_rows(rows); }});
        // The first worksheet's emptiness keeps its plain words; a sheet asked for is named.
        if (options.sheet && collector.empty()) {
            throw xls::xls_problem("第 " + std::to_string(chosen + 1) + " 张工作表“" + sheet.name +
                                   "”是空的，没有可以读取的单元格");
        }
        const auto other_with_data = [&]() -> std::optional<std::size_t> {
            for (std::size_t i = 0; i < globals.sheets.size(); ++i) {
                if (i != chosen && sheets[i].kind == sheet_kind::worksheet &&
                    sheet_has_data(stream, globals, globals.sheets[i])) {
                    return i;
                }
            }
            return std::nullopt;
        };
        if (collector.empty() && sheets.size() > 1) {
            const std::optional<std::size_t> with_data = other_with_data();
            throw empty_first_sheet_error("表格没有列", std::move(sheets), chosen, with_data);
        }
        account_list list = collector.finish();
        if (!options.sheet && list.accounts.empty()) list.hints.sheet_with_data = other_with_data();
        list.sheets = std::move(sheets);
        list.sheet = chosen;
        return list;
    } catch (const xls::xls_problem& problem) {
        throw load_error("无法读取工作簿“" + file_name + "”：" + problem.what());
    }
}

account_list read_xls_list(const std::filesystem::path& path, const load_options& options) {
    return read_xls_bytes(read_file_bytes(path), display_name(path), options);
}

}  // namespace quillmere
