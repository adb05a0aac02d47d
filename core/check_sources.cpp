#include "core/check_sources.hpp"

#include <algorithm>

#include "core/check.hpp"

namespace quillmere {
namespace {

const row_alternatives* find_alternatives(const check_sources& sources, std::size_t id) {
    const auto it = std::lower_bound(
        sources.alternatives.begin(), sources.alternatives.end(), id,
        [](const row_alternatives& a, std::size_t wanted) { return a.id < wanted; });
    return it != sources.alternatives.end() && it->id == id ? &*it : nullptr;
}

}  // namespace

row_source source_of(const check_sources& sources, std::size_t id) {
    row_source source;
    if (sources.client_origins) {
        source.client_line = sources.client_origins->first_line(id);
        source.occurrences = sources.client_origins->occurrence_count(id);
    }
    if (id < sources.database_lines.size()) source.database_line = sources.database_lines[id];
    if (const row_alternatives* found = find_alternatives(sources, id)) {
        source.alternative_count = found->count;
        for (std::uint32_t i = 0; i < found->listed; ++i) {
            source.alternatives.push_back(sources.alternative_texts[found->first + i]);
        }
    }
    return source;
}

bool has_alternatives(const check_sources& sources, std::size_t id) {
    return find_alternatives(sources, id) != nullptr;
}

std::string alternatives_text(const row_source& source) {
    std::string text;
    for (std::string_view alternative : source.alternatives) {
        if (!text.empty()) text += "、";
        text += alternative;
    }
    if (source.alternative_count > source.alternatives.size()) text += "…";
    return text;
}

check_sources find_check_sources(const app_state& state, check_details details) {
    check_sources sources;
    sources.client_origins = state.client_origins;
    // The texts and lines, not the positions: the database list may be replaced while the rows
    // stay.
    for (const equal_alternatives& found : details.alternatives) {
        sources.alternatives.push_back(
            {found.query, found.count, static_cast<std::uint32_t>(sources.alternative_texts.size()),
             static_cast<std::uint32_t>(found.listed())});
        for (std::size_t i = 0; i < found.listed(); ++i) {
            sources.alternative_texts.push_back(state.database_accounts[found.positions[i]]);
        }
    }
    if (state.database_origins.first_lines.empty()) return sources;
    // The positions become lines in place.
    sources.database_lines = std::move(details.database_positions);
    for (std::uint32_t& line : sources.database_lines) {
        line = line == check_details::no_account ? 0 : state.database_origins.first_line(line);
    }
    return sources;
}

}  // namespace quillmere
