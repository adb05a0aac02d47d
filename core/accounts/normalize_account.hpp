#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// The one cleaning every account text goes through: NFKC, whitespace trimmed, invisible
// characters deleted, quotes and separator punctuation trimmed, inner spaces deleted and a
// zero decimal part cut ("123.00" -> "123"). An absent value (std::nullopt) gives the empty
// text, which means "no account". Input is UTF-8; an ill-formed byte counts as U+FFFD.
std::string normalize_account(std::optional<std::string_view> raw);

// normalize_account of a value of a list, which may be huge: nothing, without expanding the
// rest, once the value's NFKC form has more than `max_code_points` code points (NFKC makes 18
// of U+FDFA, so one long line could otherwise take many times its size, several times over).
std::optional<std::string> normalize_account_within(std::string_view raw,
                                                    std::size_t max_code_points);

// The cleaned account as a part of `raw`, when cleaning only trims whitespace from it (plain
// ASCII without quotes, separators or inner spaces: nearly every account of a real list);
// nothing otherwise. Lets bulk readers skip building a string for duplicates.
std::optional<std::string_view> cleaned_without_copy(std::string_view raw);

// Whether a text is empty or holds only the whitespace that the cleaning trims.
bool is_blank_account_text(std::string_view text);

}  // namespace quillmere
