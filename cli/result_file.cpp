#include "cli/result_file.hpp"

#include <cstdint>
#include <string>
#include <string_view>

#include "cli/write_error.hpp"
#include "core/file_extension.hpp"
#include "core/output/result_csv.hpp"

namespace quillmere::cli {
namespace {

void write_result_csv(replacement_file& file, const std::vector<result_row>& rows,
                      const check_sources& sources, const std::vector<std::size_t>& view) {
    std::uint64_t handed_over = 0;
    quillmere::write_result_csv(rows, sources, view, [&](std::string_view block) {
        file.write(block);
        handed_over += block.size();
    });
    const std::uint64_t held = file.size();
    if (held != handed_over) {
        throw write_error("写出的文件只有 " + std::to_string(held) + " 字节，应有 " +
                          std::to_string(handed_over) + " 字节，文件不完整");
    }
}

}  // namespace

std::optional<result_format> result_format_of(const std::filesystem::path& file) {
    const std::string extension = extension_of(file);
    if (extension == ".xlsx") return result_format::xlsx;
    if (extension == ".csv") return result_format::csv;
    return std::nullopt;
}

void write_result_file(replacement_file& file, result_format format,
                       const std::vector<result_row>& rows, const check_sources& sources,
                       const std::vector<std::size_t>& view) {
    switch (format) {
        case result_format::xlsx:
            write_result_xlsx(file, rows, sources, view);
            break;
        case result_format::csv:
            write_result_csv(file, rows, sources, view);
            break;
    }
}

}  // namespace quillmere::cli
