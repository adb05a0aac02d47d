/*
 * Reads a finished but uncommitted workbook back and compares it with what the writer recorded.
 * The cheap comparison of the sheet's declared size comes first, then the pieces are read and
 * their rows counted. Problems found by the workbook reader are turned into the same write_error
 * as a mismatch.
 */
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/result_file.hpp"
#include "cli/sheet_readback.hpp"
#include "cli/system_file.hpp"
#include "cli/write_error.hpp"
#include "core/accounts/load_error.hpp"
#include "core/accounts/xlsx/workbook_layout.hpp"
#include "core/accounts/xlsx/workbook_problem.hpp"
#include "core/accounts/xlsx/workbook_zip.hpp"

namespace quillmere::cli {
namespace {

// The file open for reading through a descriptor of its own, so that reading leaves the
// writer's untouched.
std::FILE* reopen_for_reading(int descriptor) {
    std::FILE* file = open_reading_copy(descriptor);
    if (file == nullptr) throw write_error(write_failure_reason_from_errno(errno));
    return file;
}

[[noreturn]] void incomplete(const std::string& what) {
    throw write_error("写出的工作簿读回检查未通过（" + what +
                      "），文件不完整，可能是磁盘空间不足或文件大小受限");
}

}  // namespace

void check_written_workbook(const replacement_file& file, std::size_t rows,
                            const std::vector<placed_piece>& sheet_pieces) {
    // Filled in by the row reader when a piece does not read back; looked at before the count,
    // which would otherwise hide the real reason.
    std::string failure;
    std::size_t found = 0;
    try {
        const auto zip =
            xlsx::workbook_zip::open_handle(reopen_for_reading(file.descriptor()), file.size());
        const xlsx::workbook_layout layout = xlsx::find_workbook_layout(zip);
        std::uint64_t size = 0;
        // Pieces of 500, 3000 and 40 bytes must add up to a declared 3540.
        for (const placed_piece& piece : sheet_pieces) size += piece.size;
        if (zip.declared_size(layout.sheet_part) != size) incomplete("工作表的大小与写出的不符");
        found = rows_read_back(reopen_for_reading(file.descriptor()), sheet_pieces, failure);
    } catch (const xlsx::workbook_problem& e) {
        incomplete(e.what());
    } catch (const load_error& e) {
        incomplete(e.what());
    }
    if (!failure.empty()) incomplete(failure);
    // The heading counts too: the XLSX writer passes 1001 for 1000 results.
    if (found != rows) {
        incomplete("工作表有 " + std::to_string(found) + " 行，应有 " + std::to_string(rows) +
                   " 行");
    }
}

}  // namespace quillmere::cli
