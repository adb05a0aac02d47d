#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/reconcile/result_row.hpp"

namespace quillmere::cli {

enum class result_format { xlsx, csv };

// The format a result file's name asks for (.xlsx or .csv, any case), or nothing.
std::optional<result_format> result_format_of(const std::filesystem::path& file);

// Writes the heading row and then rows[i] for each i of `view`, in that order, to `file`
// (which is replaced). Throws write_error when the file cannot be written or cannot hold the
// table.
void write_result_table(const std::filesystem::path& file, result_format format,
                        const std::vector<result_row>& rows, const std::vector<std::size_t>& view);

// One writer per format.
void write_result_csv(const std::filesystem::path& file, const std::vector<result_row>& rows,
                      const std::vector<std::size_t>& view);
void write_result_xlsx(const std::filesystem::path& file, const std::vector<result_row>& rows,
                       const std::vector<std::size_t>& view);

}  // namespace quillmere::cli
