#include "cli/result_table.hpp"

#include <algorithm>
#include <string>

namespace quillmere::cli {

std::optional<result_format> result_format_of(const std::filesystem::path& file) {
    const std::u8string extension = file.extension().u8string();
    std::string lower(extension.begin(), extension.end());
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (lower == ".xlsx") return result_format::xlsx;
    if (lower == ".csv") return result_format::csv;
    return std::nullopt;
}

void write_result_table(replacement_file& file, result_format format,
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
