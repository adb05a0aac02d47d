#include "core/check_sources.hpp"

#include "core/check.hpp"
#include "core/reconcile/parallel.hpp"

namespace quillmere {

row_source source_of(const check_sources& sources, std::size_t id) {
    row_source source;
    if (sources.client_origins) {
        source.client_line = sources.client_origins->first_line(id);
        source.occurrences = sources.client_origins->occurrence_count(id);
    }
    if (id < sources.database_lines.size()) source.database_line = sources.database_lines[id];
    return source;
}

check_sources find_check_sources(const app_state& state, const std::vector<result_row>& rows,
                                 std::size_t threads) {
    check_sources sources;
    sources.client_origins = state.client_origins;
    if (state.correct_origins.first_lines.empty()) return sources;
    sources.database_lines.resize(rows.size());
    // A lookup in the database's set per row: a few hundred milliseconds of one core for a
    // million rows, so shared like the check's own work.
    for_slices(rows.size(), worker_count(threads), 4096, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            if (!rows[i].db_account.empty()) {
                sources.database_lines[rows[i].id] = correct_first_line(state, rows[i].db_account);
            }
        }
    });
    return sources;
}

}  // namespace quillmere
