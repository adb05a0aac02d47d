#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/accounts/account_list.hpp"
#include "core/accounts/load_options.hpp"
#include "ui/list_choice_line.hpp"

namespace quillmere::ui {

// Where one side's list came from and how it was read, so that it can be read again another
// way (another column, another sheet), and what the last failed file may still be read as.
// Each choice holds until that side's next import.
struct list_source {
    enum class from { nothing, file, clipboard };

    from kind = from::nothing;
    QString file;        // from::file: the path
    std::string pasted;  // from::clipboard: the text, as UTF-8
    load_options options;
    std::vector<column_offer> columns;  // of a table
    std::optional<std::size_t> column;  // the column read
    std::vector<sheet_offer> sheets;    // of a workbook
    std::size_t sheet = 0;              // the sheet read
    list_choice_line::contents shown;   // the line that says so

    // A file whose import failed but that another choice may read: the GB18030 encoding, or
    // another sheet of a workbook whose first one is empty.
    QString failed_file;
    bool gb18030_offered = false;
    std::vector<sheet_offer> failed_sheets;
    std::size_t failed_sheet = 0;
    std::optional<std::size_t> failed_sheet_with_data;
};

}  // namespace quillmere::ui
