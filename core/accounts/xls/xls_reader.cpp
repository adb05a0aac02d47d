#include "core/accounts/xls/xls_reader.hpp"

#include "core/accounts/deduplicate.hpp"
#include "core/accounts/file_bytes.hpp"
#include "core/accounts/load_error.hpp"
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

account_list read_xls_bytes(std::string_view bytes, const std::string& file_name) {
    table_collector collector;
    // A workbook's texts are stored uncompressed: its cleaned text is bounded by its size like
    // a text file's, whatever NFKC makes of it.
    collector.limit_text(base_list_text_bytes + 2 * bytes.size());
    read_xls_rows(bytes, file_name,
                  {.add_row = [&](std::vector<table_cell>& cells,
                                  std::size_t row) { collector.add_sheet_row(cells, row); },
                   .column = [&] { return collector.column(); },
                   .expect_rows = [&](std::size_t rows) { collector.expect_rows(rows); }});
    return collector.finish();
}

account_list read_xls_list(const std::filesystem::path& path) {
    return read_xls_bytes(read_file_bytes(path), display_name(path));
}

}  // namespace quillmere
