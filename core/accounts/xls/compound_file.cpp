#include "core/accounts/xls/compound_file.hpp"

#include <algorithm>

#include "core/accounts/xls/little_endian.hpp"
#include "core/accounts/xls/xls_problem.hpp"

namespace quillmere::xls {
namespace {

using little_endian::u16;
using little_endian::u32;
using little_endian::u64;

constexpr std::string_view signature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};
constexpr std::size_t header_size = 512;
constexpr std::size_t header_difat_entries = 109;
constexpr std::size_t entry_size = 128;
constexpr std::uint32_t last_regular_sector = 0xFFFFFFFA;
// Marks the entries of an allocation-table sector that the file does not hold (a value no
// table uses for a sector of a chain).
constexpr std::uint32_t unknown_entry = 0xFFFFFFFB;
constexpr std::uint32_t end_of_chain = 0xFFFFFFFE;
constexpr std::uint32_t no_entry = 0xFFFFFFFF;
constexpr std::uint32_t mini_stream_cutoff = 4096;
constexpr unsigned mini_sector_shift = 6;
constexpr std::size_t mini_sector_size = std::size_t{1} << mini_sector_shift;
constexpr std::uint8_t stream_entry = 2;
constexpr std::uint8_t root_entry = 5;

xls_problem truncated() { return xls_problem("文件不完整（可能在复制或下载时被截断）"); }

xls_problem damaged(const std::string& what) {
    return xls_problem("文件结构已损坏（" + what + "）");
}

xls_problem not_a_workbook(std::string_view bytes) {
    if (bytes.starts_with("PK\x03\x04")) {
        return xls_problem("它其实是 .xlsx 格式的工作簿，请把扩展名改为 .xlsx 后再导入");
    }
    return xls_problem(
        "它不是 Excel 97-2003 工作簿（可能是改了扩展名的网页或文本文件），"
        "请用表格程序打开后另存为 .xlsx 再导入");
}

bool same_name(std::u16string_view a, std::u16string_view b) {
    const auto fold = [](char16_t c) {
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
    };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](char16_t x, char16_t y) { return fold(x) == fold(y); });
}

// Follows a chain of an allocation table from `start` to its end, handing each sector's
// number and bytes to on_sector until it returns false. A number outside the file or the
// table, a sector met twice, or a sector whose successor the file does not hold stops the walk
// with an error, so a damaged table can neither loop nor read out of range.
template <class Sector, class OnSector>
void walk_chain(const std::vector<std::uint32_t>& table, std::uint32_t start, Sector sector,
                OnSector on_sector) {
    std::vector<bool> visited(table.size());
    for (std::uint32_t n = start; n != end_of_chain; n = table[n]) {
        if (n == unknown_entry) throw truncated();
        const std::string_view data = sector(n);
        if (n >= table.size()) throw damaged("扇区链指向文件之外");
        if (visited[n]) throw damaged("扇区链出现循环");
        visited[n] = true;
        if (!on_sector(n, data)) return;
    }
}

}  // namespace

compound_file::compound_file(std::string_view bytes) : bytes_(bytes) {
    read_header();
    read_allocation_table();
    read_directory();
}

void compound_file::read_header() {
    if (!bytes_.starts_with(signature)) throw not_a_workbook(bytes_);
    if (bytes_.size() < header_size) throw truncated();
    const unsigned shift = u16(bytes_, 30);
    if (u16(bytes_, 28) != 0xFFFE || (shift != 9 && shift != 12) ||
        u16(bytes_, 32) != mini_sector_shift || u32(bytes_, 56) != mini_stream_cutoff) {
        throw damaged("文件头无效");
    }
    sector_shift_ = shift;
    sector_size_ = std::size_t{1} << shift;
    if (bytes_.size() < sector_size_) throw truncated();
    fat_sector_count_ = u32(bytes_, 44);
    first_directory_sector_ = u32(bytes_, 48);
    first_mini_fat_sector_ = u32(bytes_, 60);
    first_difat_sector_ = u32(bytes_, 68);
}

// A sector's bytes; the file's last sector may be cut short. A sector beyond the end is a
// truncated file when the allocation table accounts for it, and a bad number otherwise.
std::string_view compound_file::sector(std::uint32_t number) const {
    const std::uint64_t offset = (std::uint64_t{number} + 1) << sector_shift_;
    if (number > last_regular_sector) throw damaged("扇区链指向文件之外");
    if (offset >= bytes_.size()) {
        const std::uint64_t described = std::uint64_t{fat_sector_count_} * (sector_size_ / 4);
        if (number < described) throw truncated();
        throw damaged("扇区链指向文件之外");
    }
    return bytes_.substr(offset, sector_size_);
}

// Whether the file holds the whole sector of this number.
bool compound_file::holds_sector(std::uint32_t number) const {
    return number <= last_regular_sector &&
           ((std::uint64_t{number} + 2) << sector_shift_) <= bytes_.size();
}

// The allocation table's sector numbers: the first 109 in the header, the rest in a chain of
// DIFAT sectors, each ending with the number of the next. Only those whose entries describe
// sectors of the file are wanted, which bounds the table by the file whatever the header
// declares. Some writers declare more than they write: where the DIFAT chain ends early or
// leaves the file, the rest is no_entry, and only a chain that needs them fails.
std::vector<std::uint32_t> compound_file::allocation_sector_numbers() const {
    const std::size_t file_sectors = (bytes_.size() - 1) / sector_size_;
    const std::size_t entries_per_sector = sector_size_ / 4;
    const std::size_t wanted = std::min<std::size_t>(
        fat_sector_count_, (file_sectors + entries_per_sector - 1) / entries_per_sector);
    std::vector<std::uint32_t> numbers;
    numbers.reserve(wanted);
    const std::size_t in_header = std::min(wanted, header_difat_entries);
    for (std::size_t i = 0; i < in_header; ++i) numbers.push_back(u32(bytes_, 76 + 4 * i));
    const std::size_t per_sector = entries_per_sector - 1;
    std::vector<bool> visited(file_sectors);
    for (std::uint32_t next = first_difat_sector_; numbers.size() < wanted && holds_sector(next);) {
        if (visited[next]) throw damaged("扇区链出现循环");
        visited[next] = true;
        const std::string_view data = sector(next);
        for (std::size_t i = 0; i < per_sector && numbers.size() < wanted; ++i) {
            numbers.push_back(u32(data, 4 * i));
        }
        next = u32(data, 4 * per_sector);
    }
    numbers.resize(wanted, no_entry);
    return numbers;
}

void compound_file::read_allocation_table() {
    const std::vector<std::uint32_t> numbers = allocation_sector_numbers();
    fat_.reserve(numbers.size() * (sector_size_ / 4));
    for (const std::uint32_t number : numbers) {
        if (!holds_sector(number)) {
            fat_.resize(fat_.size() + sector_size_ / 4, unknown_entry);
            continue;
        }
        const std::string_view data = sector(number);
        for (std::size_t i = 0; i < sector_size_; i += 4) fat_.push_back(u32(data, i));
    }
}

std::string compound_file::chain_bytes(std::uint32_t start) const {
    std::string out;
    walk_chain(
        fat_, start, [&](std::uint32_t n) { return sector(n); },
        [&](std::uint32_t, std::string_view data) {
            if (data.size() < sector_size_) throw truncated();
            out.append(data);
            return true;
        });
    return out;
}

void compound_file::read_directory() {
    const std::string directory = chain_bytes(first_directory_sector_);
    entries_.reserve(directory.size() / entry_size);
    for (std::size_t at = 0; at + entry_size <= directory.size(); at += entry_size) {
        const std::string_view raw = std::string_view(directory).substr(at, entry_size);
        directory_entry entry;
        const std::size_t name_units = std::min<std::size_t>(u16(raw, 64), 64) / 2;
        for (std::size_t i = 0; i < name_units; ++i) {
            const char16_t unit = u16(raw, 2 * i);
            if (unit == 0) break;
            entry.name.push_back(unit);
        }
        entry.type = static_cast<std::uint8_t>(raw[66]);
        entry.left = u32(raw, 68);
        entry.right = u32(raw, 72);
        entry.child = u32(raw, 76);
        entry.start = u32(raw, 116);
        entry.size = u64(raw, 120);
        // Version 3 files may leave garbage in the size's upper half.
        if (sector_size_ == 512) entry.size &= 0xFFFFFFFF;
        entries_.push_back(std::move(entry));
    }
    if (entries_.empty() || entries_[0].type != root_entry) throw damaged("目录无效");
    const std::string mini_fat = chain_bytes(first_mini_fat_sector_);
    mini_fat_.reserve(mini_fat.size() / 4);
    for (std::size_t at = 0; at + 4 <= mini_fat.size(); at += 4)
        mini_fat_.push_back(u32(mini_fat, at));
}

std::string_view compound_file::regular_stream(std::uint32_t start, std::uint64_t size,
                                               std::string& gathered) const {
    if (size > bytes_.size()) throw damaged("数据流的大小超出文件大小");
    if (size == 0) return {};
    const auto sector_at = [&](std::uint32_t n) { return sector(n); };
    bool in_order = true;
    std::uint64_t covered = 0;
    walk_chain(fat_, start, sector_at, [&](std::uint32_t n, std::string_view data) {
        const std::uint64_t wanted = size - covered;
        if (data.size() < std::min<std::uint64_t>(wanted, sector_size_)) throw truncated();
        in_order = in_order && n == start + covered / sector_size_;
        covered += std::min<std::uint64_t>(wanted, data.size());
        return covered < size;
    });
    if (covered < size) throw damaged("扇区链比数据流短");
    if (in_order) return bytes_.substr((std::uint64_t{start} + 1) << sector_shift_, size);
    gathered.clear();
    gathered.reserve(size);
    walk_chain(fat_, start, sector_at, [&](std::uint32_t, std::string_view data) {
        gathered.append(data.substr(0, size - gathered.size()));
        return gathered.size() < size;
    });
    return gathered;
}

// Streams under the cutoff live in 64-byte sectors inside the root entry's stream.
std::string_view compound_file::small_stream(std::uint32_t start, std::uint64_t size,
                                             std::string& gathered) const {
    gathered.clear();
    if (size == 0) return gathered;
    std::string container_copy;
    const std::string_view container =
        regular_stream(entries_[0].start, entries_[0].size, container_copy);
    walk_chain(
        mini_fat_, start,
        [&](std::uint32_t n) {
            const std::uint64_t offset = std::uint64_t{n} * mini_sector_size;
            if (offset + mini_sector_size > container.size()) {
                throw damaged("扇区链指向文件之外");
            }
            return container.substr(offset, mini_sector_size);
        },
        [&](std::uint32_t, std::string_view data) {
            gathered.append(data.substr(0, size - gathered.size()));
            return gathered.size() < size;
        });
    if (gathered.size() < size) throw damaged("扇区链比数据流短");
    return gathered;
}

std::optional<std::string_view> compound_file::root_stream(std::u16string_view name,
                                                           std::string& gathered) const {
    std::vector<bool> seen(entries_.size());
    std::vector<std::uint32_t> pending{entries_[0].child};
    while (!pending.empty()) {
        const std::uint32_t id = pending.back();
        pending.pop_back();
        if (id == no_entry) continue;
        if (id >= entries_.size() || seen[id]) throw damaged("目录无效");
        seen[id] = true;
        const directory_entry& entry = entries_[id];
        if (entry.type == stream_entry && same_name(entry.name, name)) {
            return entry.size < mini_stream_cutoff
                       ? small_stream(entry.start, entry.size, gathered)
                       : regular_stream(entry.start, entry.size, gathered);
        }
        pending.push_back(entry.left);
        pending.push_back(entry.right);
    }
    return std::nullopt;
}

}  // namespace quillmere::xls
