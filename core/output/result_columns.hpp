#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/check_sources.hpp"
#include "core/reconcile/result_row.hpp"
#include "core/reconcile/texts.hpp"

namespace quillmere {

// A result file has the table's six columns and, after them, where the row's accounts stand in
// their files and the other database accounts as near as a proposal (for a missing row, the
// database's form of its number with other leading zeros).
inline constexpr std::size_t result_columns = 10;
inline constexpr std::array<std::string_view, result_columns> result_headings{
    texts::column_headings[0],
    texts::column_headings[1],
    texts::column_headings[2],
    texts::column_headings[3],
    texts::column_headings[4],
    texts::column_headings[5],
    "客户文件行号",
    "出现次数",
    "数据库文件行号",
    "同样接近的其他号码"};

// The fields of one row of a result file, in column order: views of the row and of texts held
// here, valid until the next assign.
class result_record {
  public:
    void assign(const result_row& row, const check_sources& sources);
    const std::array<std::string_view, result_columns>& fields() const { return fields_; }

  private:
    std::array<std::string, 3> numbers_;
    std::string alternatives_;
    std::array<std::string_view, result_columns> fields_{};
};

}  // namespace quillmere
