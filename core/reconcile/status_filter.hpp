#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/reconcile/row_status.hpp"

namespace quillmere {

// Which rows a view shows: those of one status, or every row.
struct status_filter {
    std::optional<row_status> status;  // nothing: every row

    constexpr bool shows(row_status row) const { return !status || *status == row; }
};

// What the status filter offers, in its order: every row first, then each status.
inline constexpr std::array<status_filter, 4> filter_choices{
    {{}, {row_status::correct}, {row_status::suspect}, {row_status::missing}}};

// "全部", or the text of the status.
constexpr std::string_view filter_text(status_filter filter) {
    return filter.status ? look_of(*filter.status).text : "全部";
}

// The filter whose text is `text`, or nothing.
constexpr std::optional<status_filter> filter_named(std::string_view text) {
    for (const status_filter& filter : filter_choices) {
        if (filter_text(filter) == text) return filter;
    }
    return std::nullopt;
}

}  // namespace quillmere
