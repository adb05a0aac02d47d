#include "core/output/result_columns.hpp"

#include <charconv>

#include "core/reconcile/leading_zeros.hpp"

namespace quillmere {
namespace {

// A line number or count in decimal; none (0) as the empty text.
void assign_number(std::string& text, std::uint32_t number) {
    text.clear();
    if (number == 0) return;
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    text.assign(digits, end);
}

}  // namespace

void result_record::assign(const result_row& row, const check_sources& sources) {
    const auto six = fields_of(row);
    std::copy(six.begin(), six.end(), fields_.begin());
    const row_source source = source_of(sources, row.id);
    assign_number(numbers_[0], source.client_line);
    assign_number(numbers_[1], source.occurrences);
    assign_number(numbers_[2], source.database_line);
    for (std::size_t i = 0; i < numbers_.size(); ++i) fields_[6 + i] = numbers_[i];
    // The named ones, and how many there are when not all are named. A missing row has none;
    // what the database holds of its number with other leading zeros is said there instead.
    alternatives_ = alternatives_text(source);
    if (source.alternative_count > source.alternatives.size()) {
        alternatives_ += "（共 " + std::to_string(source.alternative_count) + " 个）";
    }
    if (!source.zero_twin.empty()) alternatives_ = zero_twin_note(source.zero_twin);
    fields_[9] = alternatives_;
}

}  // namespace quillmere
