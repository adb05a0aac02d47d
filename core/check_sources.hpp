#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/accounts/account_origins.hpp"

namespace quillmere {

// Where the accounts of a check's rows stand in their files, kept beside the rows as the check
// found them: a list imported after the check does not change what its rows say. Rows are found
// by id. Four bytes a row beside the client list's own origins, which are shared.
struct check_sources {
    std::shared_ptr<const account_origins> client_origins;
    std::vector<std::uint32_t> database_lines;  // by id; 0 when the row has no database account
};

// What one row's sources say; 0 stands for unknown or none.
struct row_source {
    std::uint32_t client_line = 0;
    std::uint32_t occurrences = 0;
    std::uint32_t database_line = 0;
};

row_source source_of(const check_sources& sources, std::size_t id);

}  // namespace quillmere
