#include "core/check_sources.hpp"

#include <algorithm>
#include <span>

#include "core/check.hpp"
#include "core/reconcile/parallel.hpp"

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

check_sources find_check_sources(const app_state& state, check_details details) {
    check_sources sources;
    sources.client_origins = state.client_origins;
    // The alternatives' texts, not their positions: the database list may be replaced while the
    // rows stay. The positions of the rows' own accounts lead to their lines, which are kept.
    // A large check has a million rows with alternatives, whose texts are read from anywhere in
    // the database list: their sizes are found and their texts copied on every core.
    const alternatives_list& found = details.alternatives;
    sources.alternatives.resize(found.size());
    std::uint32_t listed = 0;
    for (std::size_t a = 0; a < found.size(); ++a) {
        sources.alternatives[a] = {found[a].query, found[a].count, listed,
                                   static_cast<std::uint32_t>(found[a].listed())};
        listed += static_cast<std::uint32_t>(found[a].listed());
    }
    const std::size_t threads = worker_count(0);
    std::vector<std::uint32_t> sizes(listed);
    for_slices(found.size(), threads, 4096, [&](std::size_t begin, std::size_t end) {
        for (std::size_t a = begin; a < end; ++a) {
            for (std::size_t i = 0; i < found[a].listed(); ++i) {
                sizes[sources.alternatives[a].first + i] = static_cast<std::uint32_t>(
                    state.database_accounts[found[a].positions[i]].size());
            }
        }
    });
    std::vector<std::uint32_t> ends =
        packed_accounts::ends_of(sizes.size(), [&](std::size_t i) { return sizes[i]; });
    sizes.clear();
    sizes.shrink_to_fit();
    sources.alternative_texts.assign_room(std::move(ends));
    char* texts = sources.alternative_texts.text_data();
    const std::span<const std::uint32_t> text_ends = sources.alternative_texts.ends();
    for_slices(found.size(), threads, 4096, [&](std::size_t begin, std::size_t end) {
        for (std::size_t a = begin; a < end; ++a) {
            for (std::size_t i = 0; i < found[a].listed(); ++i) {
                const std::size_t at = sources.alternatives[a].first + i;
                const std::string_view text = state.database_accounts[found[a].positions[i]];
                std::copy(text.begin(), text.end(), texts + (at == 0 ? 0 : text_ends[at - 1]));
            }
        }
    });
    if (state.database_origins->first_lines.empty()) return sources;
    sources.database_origins = state.database_origins;
    sources.database_positions = std::move(details.database_positions);
    return sources;
}

}  // namespace quillmere
