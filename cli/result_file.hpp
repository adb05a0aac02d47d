#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "cli/replacement_file.hpp"
#include "cli/zip_writer.hpp"
#include "core/check_sources.hpp"
#include "core/reconcile/result_row.hpp"

// The table file that check --output writes: the command line chooses the file and its format;
// the columns and the CSV text come from the core (core/output/).
namespace quillmere::cli {

enum class result_format { xlsx, csv };

// The format a result file's name asks for (.xlsx or .csv, any case), or nothing.
std::optional<result_format> result_format_of(const std::filesystem::path& file);

// Writes the heading row and then rows[i] for each i of `view`, in that order, into `file`
// (not yet committed), with the columns of result_record (`sources` says where the rows'
// accounts came from), and checks what the file holds: one that came out short is never
// reported as written. Throws write_error when the file cannot be written, cannot hold the
// table or does not hold all of it.
void write_result_file(replacement_file& file, result_format format,
                       const std::vector<result_row>& rows, const check_sources& sources,
                       const std::vector<std::size_t>& view);

// The .xlsx writer, through libxlsxwriter, which only the command line links.
void write_result_xlsx(replacement_file& file, const std::vector<result_row>& rows,
                       const check_sources& sources, const std::vector<std::size_t>& view);

// Reads the workbook in `file` back through descriptors of its own and throws write_error
// unless it opens, its first worksheet is the one written in `sheet_pieces` (each piece
// inflated back to its bytes, on every processor) and holds `rows` rows.
void check_written_workbook(const replacement_file& file, std::size_t rows,
                            const std::vector<placed_piece>& sheet_pieces);

}  // namespace quillmere::cli
