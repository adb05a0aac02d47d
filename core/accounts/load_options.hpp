#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

namespace quillmere {

// A column of a table or a sheet of a workbook as the operator names it: by its 0-based
// position, or by its header text or sheet name.
using column_choice = std::variant<std::size_t, std::string>;
using sheet_choice = std::variant<std::size_t, std::string>;

// How the bytes of a .txt or .csv file are decoded.
enum class text_encoding { utf8, gb18030 };

// How to read a list file where the defaults do not fit. Each choice that is left empty keeps
// the default: the column detect_column chooses, the first worksheet, strict UTF-8.
struct load_options {
    std::optional<column_choice> column = std::nullopt;
    std::optional<sheet_choice> sheet = std::nullopt;
    text_encoding encoding = text_encoding::utf8;
};

}  // namespace quillmere
