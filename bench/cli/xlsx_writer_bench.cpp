// The cost of libxlsxwriter alone, to set beside `quillmere-cli check --output result.xlsx`:
//   xlsx_writer_bench FILE [ROWS]
// writes ROWS (default 1,000,000) rows of six text cells, each row filled with one of three
// colours, in constant-memory mode with its temporary files beside FILE, as the command does.
// The texts are like a check's rows: three 11-digit accounts and three short Chinese texts.

#include <xlsxwriter.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FILE [ROWS]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path file(argv[1]);
    const unsigned long rows = argc > 2 ? std::stoul(argv[2]) : 1000000;
    std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = folder.data();
    lxw_workbook* book = workbook_new_opt(argv[1], &options);
    if (book == nullptr) return 1;
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    std::array<lxw_format*, 3> fills{};
    const std::array<lxw_color_t, 3> colours{0xD9F7D9, 0xFFF4CC, 0xFFD6D6};
    for (std::size_t i = 0; i < fills.size(); ++i) {
        fills[i] = workbook_add_format(book);
        format_set_num_format_index(fills[i], 49);
        format_set_pattern(fills[i], LXW_PATTERN_SOLID);
        format_set_bg_color(fills[i], colours[i]);
    }
    const std::array<const char*, 3> statuses{"正确", "疑似错误", "数据库无此账户"};
    char account[16];
    for (unsigned long row = 0; row < rows; ++row) {
        const std::size_t kind = row % 3;
        std::snprintf(account, sizeof account, "1%010lu",
                      3000000000UL + row * 7919UL % 6999999999UL);
        worksheet_write_string(sheet, row, 0, account, fills[kind]);
        worksheet_write_string(sheet, row, 1, account, fills[kind]);
        worksheet_write_string(sheet, row, 2, statuses[kind], fills[kind]);
        worksheet_write_string(sheet, row, 3, "错一位", fills[kind]);
        worksheet_write_string(sheet, row, 4, "与数据库号码高度相似", fills[kind]);
        worksheet_write_string(sheet, row, 5, account, fills[kind]);
    }
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
        std::fprintf(stderr, "%s\n", lxw_strerror(error));
        return 1;
    }
    return 0;
}
