#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/reconcile/result_row.hpp"
#include "core/reconcile/status_filter.hpp"
#include "core/reconcile/texts.hpp"

// Result rows made by hand, for the rules and texts over them.
namespace quillmere::testing {

inline result_row row_of(row_status status, std::string db, std::string client, std::size_t id) {
    result_row row;
    row.status = status;
    row.db_account = db;
    row.client_account = std::move(client);
    row.final_account = std::move(db);
    row.id = id;
    if (status == row_status::suspect) row.error_type = texts::error_one_wrong;
    if (status == row_status::missing) row.error_type = texts::error_no_match;
    return row;
}

// Correct, suspected, missing, suspected.
inline std::vector<result_row> sample_rows() {
    return {row_of(row_status::correct, "A1", "A1", 0), row_of(row_status::suspect, "B1", "B2", 1),
            row_of(row_status::missing, "", "C9", 2), row_of(row_status::suspect, "D1", "D12", 3)};
}

// The filter as the command line names it.
inline status_filter filter(std::string_view text) {
    const std::optional<status_filter> named = filter_named(text);
    EXPECT_TRUE(named) << text;
    return named.value_or(status_filter{});
}

}  // namespace quillmere::testing
