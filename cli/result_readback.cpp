#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/result_file.hpp"
#include "cli/system_file.hpp"
#include "cli/write_error.hpp"
#include "core/accounts/load_error.hpp"
#include "core/accounts/xlsx/workbook_layout.hpp"
#include "core/accounts/xlsx/workbook_limits.hpp"
#include "core/accounts/xlsx/workbook_problem.hpp"
#include "core/accounts/xlsx/workbook_zip.hpp"

namespace quillmere::cli {
namespace {

// Counts the rows of a sheet from its bytes. The writer escapes every "<" inside a text, so
// "<row" followed by a space, "/" or ">" starts a row element and nothing else; counting them
// costs a fraction of a full XML parse, and the inflating reader still checks the part's
// checksum and length.
class row_counter {
  public:
    void feed(std::string_view bytes) {
        for (const char c : bytes) {
            if (matched_ == pattern.size()) {
                rows += c == ' ' || c == '/' || c == '>';
                matched_ = 0;
            }
            if (c == pattern[matched_]) {
                ++matched_;
            } else {
                matched_ = c == pattern[0] ? 1 : 0;
            }
        }
    }
    std::size_t rows = 0;

  private:
    static constexpr std::string_view pattern = "<row";
    std::size_t matched_ = 0;
};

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

void check_written_workbook(const replacement_file& file, std::size_t rows) {
    row_counter counter;
    try {
        const auto zip =
            xlsx::workbook_zip::open_handle(reopen_for_reading(file.descriptor()), file.size());
        const xlsx::workbook_layout layout = xlsx::find_workbook_layout(zip);
        xlsx::part_reader sheet = zip.open(layout.sheet_part, xlsx::max_sheet_part_bytes);
        std::string buffer(256 * 1024, '\0');
        while (const std::size_t got = sheet.read(buffer.data(), buffer.size())) {
            counter.feed(std::string_view(buffer.data(), got));
        }
    } catch (const xlsx::workbook_problem& e) {
        incomplete(e.what());
    } catch (const load_error& e) {
        incomplete(e.what());
    }
    if (counter.rows != rows) {
        incomplete("工作表有 " + std::to_string(counter.rows) + " 行，应有 " +
                   std::to_string(rows) + " 行");
    }
}

}  // namespace quillmere::cli
