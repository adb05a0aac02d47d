#include "core/reconcile/leading_zeros.hpp"

#include <algorithm>
#include <optional>

namespace quillmere {
namespace {

bool all_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view without_leading_zeros(std::string_view digits) {
    return digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
}

// The database's numbers that a spreadsheet would have shortened, by what it leaves of them:
// the first of each in database order.
class shortened_numbers {
  public:
    explicit shortened_numbers(const packed_accounts& database) {
        for (std::size_t i = 0; i < database.size(); ++i) {
            const std::string_view account = database[i];
            if (!account.starts_with('0') || !all_digits(account)) continue;
            const std::string_view shortened = without_leading_zeros(account);
            const std::size_t before = texts_.size();
            if (set_.find_or_append(texts_, shortened, account_positions::hash(shortened)) ==
                before) {
                positions_.push_back(static_cast<std::uint32_t>(i));
            }
        }
    }

    // The database position of a number that shortens to `number`, or npos.
    std::size_t find(std::string_view number) const {
        if (texts_.empty()) return account_positions::npos;
        const std::size_t at = set_.find(texts_, number);
        return at == account_positions::npos ? at : positions_[at];
    }

  private:
    packed_accounts texts_;
    account_positions set_;
    std::vector<std::uint32_t> positions_;  // parallel to texts_
};

}  // namespace

std::vector<zero_twin> find_zero_twins(const packed_accounts& database,
                                       const account_positions& database_set,
                                       const std::vector<result_row>& rows) {
    std::vector<zero_twin> twins;
    std::optional<shortened_numbers> shortened;  // made for the first row that needs it
    for (const result_row& row : rows) {
        if (row.status != row_status::missing || !all_digits(row.client_account)) continue;
        const std::string_view number = without_leading_zeros(row.client_account);
        std::size_t found = account_positions::npos;
        if (number.size() != row.client_account.size() && !number.empty()) {
            found = database_set.find(database, number);
        }
        if (found == account_positions::npos) {
            if (!shortened) shortened.emplace(database);
            found = shortened->find(number);
        }
        if (found != account_positions::npos) {
            twins.push_back(
                {static_cast<std::uint32_t>(row.id), static_cast<std::uint32_t>(found)});
        }
    }
    return twins;
}

std::string zero_twin_note(std::string_view database_account) {
    return "数据库有 " + std::string(database_account) + "（表格可能去掉了开头的 0）";
}

std::string zero_twin_count_text(std::size_t rows) {
    return "数据库无此账户中只差开头的 0 的：" + std::to_string(rows) + " 条";
}

}  // namespace quillmere
