#include "core/accounts/deduplicate.hpp"

#include <algorithm>

#include "core/accounts/load_error.hpp"
#include "core/accounts/normalize_account.hpp"

namespace quillmere {
namespace {

// The batch keeps its strings' buffers for the next accounts, but not those of long ones
// (a cell can clean to a megabyte), which go on at once.
constexpr std::size_t long_account_bytes = 4096;

// What a distinct account costs beside its text and its slot in the set: where it ends, its
// first line and how many records held it.
constexpr std::size_t bytes_per_account = 3 * sizeof(std::uint32_t);

}  // namespace

void account_deduplicator::expect(std::size_t most) {
    most_ = most;
    reserve(std::min(most, max_accounts_reserved_ahead));
}

void account_deduplicator::reserve(std::size_t expected) {
    accounts_.reserve(expected, 0);
    accounts_.positions.reserve(accounts_, expected);
    accounts_.origins.first_lines.reserve(expected);
    accounts_.origins.occurrences.reserve(expected);
}

void account_deduplicator::anticipate(std::size_t accounts, std::size_t text_bytes,
                                      std::size_t set_accounts) {
    flush();
    accounts_.reserve(accounts, text_bytes);
    accounts_.positions.reserve(accounts_, std::min(accounts, set_accounts));
    accounts_.origins.first_lines.reserve(accounts);
    accounts_.origins.occurrences.reserve(accounts);
}

// Doubling, but not past the accounts expected: ten million accounts in room for sixteen
// would be copied into room for ten at the end, 40 MB each for a moment.
void account_deduplicator::grow_origins() {
    std::vector<std::uint32_t>& lines = accounts_.origins.first_lines;
    std::size_t room = std::max<std::size_t>(64, 2 * lines.capacity());
    if (lines.capacity() < most_) room = std::min(room, most_);
    lines.reserve(room);
    accounts_.origins.occurrences.reserve(room);
}

distinct_accounts account_deduplicator::take_accounts() {
    flush();
    accounts_.shrink_to_fit();
    for (auto* numbers : {&accounts_.origins.first_lines, &accounts_.origins.occurrences}) {
        if (numbers->capacity() - numbers->size() > numbers->size() / 8) numbers->shrink_to_fit();
    }
    return std::move(accounts_);
}

std::string_view clean_record(std::string_view raw, std::string& own, std::size_t record) {
    // Nearly every account is plain ASCII that cleaning only trims: it needs no string of its own.
    if (const auto clean = cleaned_without_copy(raw);
        clean && raw.size() <= max_account_code_points) {
        return *clean;
    }
    if (auto cleaned = normalize_account_within(raw, max_account_code_points)) {
        own = std::move(*cleaned);
        return own;
    }
    throw list_limit_error("第 " + std::to_string(record) + " 条记录太长（超过 " +
                           std::to_string(max_account_code_points) +
                           " 个字符），不像是账号，无法导入");
}

void account_deduplicator::add(std::optional<std::string_view> raw, std::size_t line) {
    ++records_;
    if (!raw) return;
    pending_account& next = batch_[batch_size_];
    const std::string_view cleaned = clean_record(*raw, next.text, records_);
    if (cleaned.empty()) return;
    if (cleaned.data() != next.text.data()) next.text.assign(cleaned);
    next.cleaned = next.text;
    next.hash = account_positions::hash(next.text);
    next.line = account_origins::clamp(line);
    accounts_.positions.prefetch(next.hash);
    if (++batch_size_ == batch_.size() || next.text.size() > long_account_bytes) flush();
}

void account_deduplicator::add_cleaned(std::string_view account, std::uint32_t hash,
                                       std::size_t line) {
    ++records_;
    if (account.empty()) return;
    pending_account& next = batch_[batch_size_];
    next.cleaned = account;
    next.hash = hash;
    next.line = account_origins::clamp(line);
    accounts_.positions.prefetch(hash);
    if (++batch_size_ == batch_.size()) flush();
}

void account_deduplicator::require_memory(std::size_t memory, std::uint32_t line) const {
    if (memory <= max_memory_) return;
    throw list_limit_error("中不同的账号太多（读到第 " + std::to_string(line) + " 行时已有 " +
                           std::to_string(accounts_.size()) +
                           " 个），读取所需的内存将超过文件大小的 3 倍，无法导入");
}

void account_deduplicator::flush() {
    for (std::size_t i = 0; i < batch_size_; ++i) {
        std::string& text = batch_[i].text;
        const std::size_t count = accounts_.size();
        const std::size_t list_memory = text_bytes_ + count * bytes_per_account;
        // The set grows before it takes another account, and holds its old table and its new
        // one, twice the size, for a moment.
        if (accounts_.positions.grows_on_next_append()) {
            require_memory(list_memory + 3 * accounts_.positions.table_bytes(), batch_[i].line);
        }
        const std::size_t position =
            accounts_.positions.find_or_append(accounts_, batch_[i].cleaned, batch_[i].hash);
        if (text.capacity() > long_account_bytes) std::string().swap(text);
        account_origins& origins = accounts_.origins;
        if (position != count) {
            if (origins.occurrences[position] != account_origins::most) {
                ++origins.occurrences[position];
            }
            continue;
        }
        if (origins.first_lines.size() == origins.first_lines.capacity()) grow_origins();
        origins.first_lines.push_back(batch_[i].line);
        origins.occurrences.push_back(1);
        text_bytes_ += accounts_.back().size();
        if (text_bytes_ > max_text_bytes_) {
            throw list_limit_error("中的账号清洗后总长超过 " +
                                   std::to_string(max_text_bytes_ >> 20) +
                                   " MB，不像是账号名单，无法导入");
        }
        require_memory(
            text_bytes_ + accounts_.size() * bytes_per_account + accounts_.positions.table_bytes(),
            batch_[i].line);
    }
    batch_size_ = 0;
}

}  // namespace quillmere
