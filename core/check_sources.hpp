#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/accounts/account_origins.hpp"
#include "core/accounts/packed_accounts.hpp"
#include "core/reconcile/classify.hpp"

namespace quillmere {

// A suspected error whose proposal is not the only database account that near: how many others
// are (`count`), and the first of them in database order, texts [first, first + listed) of
// check_sources::alternative_texts.
struct row_alternatives {
    std::uint32_t id = 0;
    std::uint32_t count = 0;
    std::uint32_t first = 0;
    std::uint32_t listed = 0;
};

// Where the accounts of a check's rows stand in their files, and the equally near alternatives
// of its suspected errors, kept beside the rows as the check found them: a list imported after
// the check does not change what its rows say. Rows are found by id. Four bytes a row beside the
// two lists' own origins, which are shared, and a few more for each row with alternatives.
struct check_sources {
    std::shared_ptr<const account_origins> client_origins;
    std::shared_ptr<const account_origins> database_origins;
    // By id: the position of the row's database account in the database list the check read,
    // or check_details::no_account.
    std::vector<std::uint32_t> database_positions;
    std::vector<row_alternatives> alternatives;  // by id
    packed_accounts alternative_texts;
    // Missing rows whose account the database holds with other leading zeros (find_zero_twins),
    // by id, and that database account of each, in the same order.
    std::vector<std::uint32_t> zero_twin_ids;
    packed_accounts zero_twin_texts;
};

// What one row's sources say; 0 stands for unknown or none. The texts are views into the
// sources.
struct row_source {
    std::uint32_t client_line = 0;
    std::uint32_t occurrences = 0;
    std::uint32_t database_line = 0;
    std::uint32_t alternative_count = 0;         // other database accounts as near
    std::vector<std::string_view> alternatives;  // the first of them, in database order
    std::string_view zero_twin;  // the database's form with other leading zeros, or empty
};

row_source source_of(const check_sources& sources, std::size_t id);

// Whether the row has equally near alternatives, without building its row_source.
bool has_alternatives(const check_sources& sources, std::size_t id);

// The named alternatives joined by "、", followed by "…" when there are more: "A、B、C、D、E…".
std::string alternatives_text(const row_source& source);

}  // namespace quillmere
