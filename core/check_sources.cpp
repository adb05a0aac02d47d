#include "core/check_sources.hpp"

#include <algorithm>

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
    if (sources.database_origins && id < sources.database_positions.size() &&
        sources.database_positions[id] != check_details::no_account) {
        source.database_line = sources.database_origins->first_line(sources.database_positions[id]);
    }
    const auto twin =
        std::lower_bound(sources.zero_twin_ids.begin(), sources.zero_twin_ids.end(), id);
    if (twin != sources.zero_twin_ids.end() && *twin == id) {
        source.zero_twin =
            sources.zero_twin_texts[static_cast<std::size_t>(twin - sources.zero_twin_ids.begin())];
    }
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

}  // namespace quillmere
