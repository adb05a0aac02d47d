#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/result_file.hpp"
#include "cli/write_error.hpp"
#include "core/accounts/load_error.hpp"
#include "core/accounts/xlsx/workbook_layout.hpp"
#include "core/accounts/xlsx/workbook_limits.hpp"
#include "core/accounts/xlsx/workbook_problem.hpp"
#include "core/accounts/xlsx/workbook_zip.hpp"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace quillmere::cli {
namespace {

// Counts the rows of a sheet from its bytes. The writer escapes every "<" inside a text, so
// "<row" followed by a space, "/" or ">" starts a row element and nothing else; counting them
// costs a fraction of a full XML parse, and the inflating reader still checks the part's
// checksum and length.
class row_counter {
  public:
    void feed(std::string_view bytes) {
        // A row that starts in the last bytes of one piece is counted with the next.
        std::string joined = carry_;
        joined.append(bytes.substr(0, pattern.size()));
        count(joined, carry_.size());
        count(bytes, bytes.size());
        if (bytes.size() >= pattern.size()) {
            carry_.assign(bytes.substr(bytes.size() - pattern.size()));
        } else {
            carry_.append(bytes);
            carry_.erase(0, carry_.size() - std::min(carry_.size(), pattern.size()));
        }
    }
    std::size_t rows = 0;

  private:
    // The rows whose "<row" starts in text[0, starts_before) with the byte after it there too.
    void count(std::string_view text, std::size_t starts_before) {
        for (std::size_t at = text.find(pattern);
             at < starts_before && at + pattern.size() < text.size();
             at = text.find(pattern, at + 1)) {
            const char next = text[at + pattern.size()];
            rows += next == ' ' || next == '/' || next == '>';
        }
    }

    static constexpr std::string_view pattern = "<row";
    std::string carry_;
};

// The file open for reading through a descriptor of its own, so that reading leaves the
// writer's untouched.
std::FILE* reopen_for_reading(int descriptor) {
#ifdef _WIN32
    const int copy = _dup(descriptor);
    std::FILE* file = copy >= 0 ? _fdopen(copy, "rb") : nullptr;
    if (file == nullptr && copy >= 0) _close(copy);
#else
    const int copy = dup(descriptor);
    std::FILE* file = copy >= 0 ? fdopen(copy, "rb") : nullptr;
    if (file == nullptr && copy >= 0) close(copy);
#endif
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
