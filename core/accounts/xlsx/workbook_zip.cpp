#include "core/accounts/xlsx/workbook_zip.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <new>
#include <utility>

#include "core/accounts/file_bytes.hpp"
#include "core/accounts/xlsx/workbook_limits.hpp"
#include "core/accounts/xlsx/workbook_problem.hpp"
#include "core/accounts/xlsx/zip_file_source.hpp"
#include "core/ascii_case.hpp"

namespace quillmere::xlsx {
namespace {

// Password-protected .xlsx files and legacy .xls files are OLE compound files, not zips.
bool is_compound_file(std::string_view first_bytes) {
    return first_bytes.starts_with("\xD0\xCF\x11\xE0");
}

std::string open_failure(int zip_error, std::string_view first_bytes) {
    switch (zip_error) {
        case ZIP_ER_MEMORY:
            throw std::bad_alloc();
        case ZIP_ER_READ:
            return "读取文件时出错";
        case ZIP_ER_NOZIP:
            if (is_compound_file(first_bytes)) {
                return "这不是 .xlsx 格式的工作簿：文件设置了打开密码，或其实是旧版 .xls 工作簿；"
                       "请在表格程序中去掉密码并另存为 .xlsx 后再导入";
            }
            if (!first_bytes.starts_with("PK")) {
                return "这不是 .xlsx 工作簿（不是 zip 压缩包）";
            }
            break;
        default:
            break;
    }
    return "文件不完整或已损坏（zip 压缩包结构无法读取）";
}

std::string part_read_failure(int zip_error, const std::string& part) {
    switch (zip_error) {
        case ZIP_ER_MEMORY:
            throw std::bad_alloc();
        case ZIP_ER_READ:
        case ZIP_ER_SEEK:
            return "读取文件时出错（" + part + "）";
        case ZIP_ER_NOPASSWD:
        case ZIP_ER_WRONGPASSWD:
        case ZIP_ER_ENCRNOTSUPP:
            return part + " 已加密，无法读取";
        case ZIP_ER_COMPNOTSUPP:
            return part + " 使用了不支持的压缩方式";
        default:
            return part + " 已损坏，无法解压";
    }
}

// The form in which part names are compared: ASCII lower case, '/' separators, no leading '/'.
std::string part_key(std::string_view name) {
    while (!name.empty() && (name.front() == '/' || name.front() == '\\')) name.remove_prefix(1);
    std::string key(name);
    for (char& c : key) c = c == '\\' ? '/' : ascii_lower(c);
    return key;
}

// Whether an entry's name has the part key `key`, without making the entry's key: a package
// may list a quarter of a million entries, each compared for every part looked up.
bool has_part_key(const char* name, std::string_view key) {
    while (*name == '/' || *name == '\\') ++name;
    for (const char k : key) {
        char c = *name++;
        if (c == '\0') return false;
        if (c == '\\') c = '/';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != k) return false;
    }
    return *name == '\0';
}

// A read error is the file changing under us when the source saw it change.
void throw_if_changed(const bool* size_changed) {
    if (size_changed != nullptr && *size_changed) {
        throw workbook_problem(std::string("文件") + changed_while_read);
    }
}

std::uint64_t little_endian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

// Reads `size` bytes at `offset` of an open source; fewer when it cannot.
std::string read_at(zip_source_t* source, std::uint64_t offset, std::size_t size) {
    std::string bytes(size, '\0');
    if (zip_source_seek(source, static_cast<zip_int64_t>(offset), SEEK_SET) != 0) return {};
    const zip_int64_t got = zip_source_read(source, bytes.data(), size);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

// The most entries that any end record of a central directory in the package's last bytes
// declares, in its ZIP64 form too: libzip reads every such record it finds there, and takes
// room for the entries each declares.
std::uint64_t most_entries_declared(zip_source_t* source, std::uint64_t size) {
    // The end record (22 bytes), its comment (at most 65,535) and the ZIP64 locator (20).
    constexpr std::size_t tail_bytes = 22 + 65535 + 20;
    // Too short for an end record; libzip's buffer source cannot even seek in no bytes.
    if (size < 22 || zip_source_open(source) != 0) return 0;
    const std::uint64_t start = size > tail_bytes ? size - tail_bytes : 0;
    const std::string tail = read_at(source, start, static_cast<std::size_t>(size - start));
    const auto* bytes = reinterpret_cast<const unsigned char*>(tail.data());
    std::uint64_t most = 0;
    for (std::size_t at = tail.find("PK\x05\x06");
         at != std::string::npos && at + 22 <= tail.size(); at = tail.find("PK\x05\x06", at + 1)) {
        most =
            std::max({most, little_endian(bytes + at + 8, 2), little_endian(bytes + at + 10, 2)});
        if (at < 20 || tail.compare(at - 20, 4, "PK\x06\x07") != 0) continue;
        const std::uint64_t record = little_endian(bytes + at - 20 + 8, 8);
        const std::string zip64 = record < size ? read_at(source, record, 56) : std::string();
        if (zip64.size() == 56 && zip64.starts_with("PK\x06\x06")) {
            const auto* end = reinterpret_cast<const unsigned char*>(zip64.data());
            most = std::max({most, little_endian(end + 24, 8), little_endian(end + 32, 8)});
        }
    }
    zip_source_close(source);
    return most;
}

std::string too_large(const std::string& part, std::uint64_t max_bytes) {
    return part + " 解压后超过 " + std::to_string(max_bytes >> 20) + " MB";
}

}  // namespace

part_reader::part_reader(zip_file_t* file, std::string name, std::uint64_t max_bytes,
                         std::optional<std::uint64_t> declared_bytes, const bool* size_changed,
                         package_inflation& inflation, std::uint64_t& most_read)
    : file_(file),
      name_(std::move(name)),
      max_bytes_(max_bytes),
      declared_bytes_(declared_bytes),
      size_changed_(size_changed),
      inflation_(inflation),
      most_read_(most_read) {}

part_reader::~part_reader() { zip_fclose(file_); }

std::size_t part_reader::read(char* buffer, std::size_t size) {
    const zip_int64_t got = zip_fread(file_, buffer, size);
    if (got < 0) {
        throw_if_changed(size_changed_);
        const int error = zip_error_code_zip(zip_file_get_error(file_));
        throw workbook_problem(part_read_failure(error, name_));
    }
    total_ += static_cast<std::uint64_t>(got);
    if (declared_bytes_ && total_ > *declared_bytes_) {
        throw workbook_problem(name_ + " 解压后超过压缩包中记录的大小（" +
                               std::to_string(*declared_bytes_) +
                               " 字节），已停止读取（文件可能是恶意构造的压缩包）");
    }
    if (total_ > max_bytes_) {
        throw workbook_problem(too_large(name_, max_bytes_) +
                               "，已停止读取（文件可能是恶意构造的压缩包）");
    }
    if (total_ > most_read_) {
        inflation_.total += total_ - most_read_;
        most_read_ = total_;
        if (inflation_.total > inflation_.limit) {
            throw workbook_problem("读到 " + name_ + " 时，工作簿解压后的内容已超过 " +
                                   std::to_string(inflation_.limit >> 20) +
                                   " MB，远多于这个大小的文件所能有的，已停止读取"
                                   "（文件可能是恶意构造的压缩包）");
        }
    }
    return static_cast<std::size_t>(got);
}

workbook_zip workbook_zip::open_file(const std::filesystem::path& path) {
    std::ifstream in = open_list_file(path);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    if (size < 0 || !in) throw workbook_problem("读取文件时出错");
    return open_stream(std::move(in), static_cast<std::uint64_t>(size));
}

workbook_zip workbook_zip::open_stream(std::ifstream in, std::uint64_t size) {
    char head[4] = {};
    in.read(head, sizeof head);
    const std::string first_bytes(head, static_cast<std::size_t>(in.gcount()));
    in.clear();
    in.seekg(0);
    auto size_changed = std::make_unique<bool>(false);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = make_zip_file_source(std::move(in), size, *size_changed, &error);
    zip_error_fini(&error);
    if (source == nullptr) throw std::bad_alloc();
    return open_source(source, first_bytes, size, std::move(size_changed));
}

workbook_zip workbook_zip::open_bytes(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_error_fini(&error);
    if (source == nullptr) throw std::bad_alloc();
    return open_source(source, bytes.substr(0, 4), bytes.size(), nullptr);
}

workbook_zip workbook_zip::open_handle(std::FILE* file, std::uint64_t size) {
    char head[4] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        throw workbook_problem("读取文件时出错");
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_filep_create(file, 0, static_cast<zip_int64_t>(size), &error);
    zip_error_fini(&error);
    if (source == nullptr) {
        std::fclose(file);
        throw std::bad_alloc();
    }
    return open_source(source, std::string_view(head, got), size, nullptr);
}

workbook_zip::workbook_zip(zip_t* archive, std::uint64_t size, std::unique_ptr<bool> size_changed)
    : archive_(archive),
      size_(size),
      size_changed_(std::move(size_changed)),
      inflation_(std::make_unique<package_inflation>()) {
    inflation_->limit = max_inflated_bytes(size);
}

workbook_zip workbook_zip::open_source(zip_source_t* source, std::string_view first_bytes,
                                       std::uint64_t size, std::unique_ptr<bool> size_changed) {
    if (const std::uint64_t entries = most_entries_declared(source, size);
        entries > max_zip_entries) {
        zip_source_free(source);
        throw workbook_problem(
            "压缩包记录了 " + std::to_string(entries) + " 个文件，远多于工作簿所能有的（最多 " +
            std::to_string(max_zip_entries) + " 个），不予读取（文件可能是恶意构造的压缩包）");
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        zip_source_free(source);
        throw_if_changed(size_changed.get());
        throw workbook_problem(open_failure(code, first_bytes));
    }
    workbook_zip zip(archive, size, std::move(size_changed));
    if (zip_get_num_entries(archive, 0) <= 0) {
        throw workbook_problem(open_failure(ZIP_ER_NOZIP, first_bytes));
    }
    return zip;
}

workbook_zip::workbook_zip(workbook_zip&& other) noexcept
    : archive_(std::exchange(other.archive_, nullptr)),
      size_(other.size_),
      size_changed_(std::move(other.size_changed_)),
      inflation_(std::move(other.inflation_)) {}

workbook_zip::~workbook_zip() {
    if (archive_ != nullptr) zip_discard(archive_);
}

void workbook_zip::require_unchanged() const { throw_if_changed(size_changed_.get()); }

std::optional<zip_uint64_t> workbook_zip::find(std::string_view part) const {
    const std::string wanted = part_key(part);
    const zip_int64_t entries = zip_get_num_entries(archive_, 0);
    std::optional<zip_uint64_t> found;
    for (zip_int64_t i = 0; i < entries; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(archive_, index, ZIP_FL_ENC_RAW);
        if (name == nullptr || !has_part_key(name, wanted)) continue;
        if (found) {
            const char* first = zip_get_name(archive_, *found, ZIP_FL_ENC_RAW);
            throw workbook_problem("压缩包中有两个 " + std::string(part) + "（“" + first + "”和“" +
                                   name + "”），无法确定该读哪一个");
        }
        found = index;
    }
    return found;
}

std::optional<std::uint64_t> workbook_zip::declared_size_of(zip_uint64_t index) const {
    zip_stat_t stat;
    if (zip_stat_index(archive_, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
        return std::nullopt;
    }
    return stat.size;
}

std::uint64_t workbook_zip::declared_size(std::string_view part) const {
    const auto index = find(part);
    return index ? declared_size_of(*index).value_or(0) : 0;
}

part_reader workbook_zip::open(std::string_view part, std::uint64_t max_bytes) const {
    const auto index = find(part);
    if (!index) throw workbook_problem("缺少 " + std::string(part));
    const std::optional<std::uint64_t> declared = declared_size_of(*index);
    if (declared.value_or(0) > max_bytes) {
        throw workbook_problem(too_large(std::string(part), max_bytes) +
                               "（压缩包中记录的大小），不予读取（文件可能是恶意构造的压缩包）");
    }
    zip_file_t* file = zip_fopen_index(archive_, *index, 0);
    if (file == nullptr) {
        throw_if_changed(size_changed_.get());
        throw workbook_problem(
            part_read_failure(zip_error_code_zip(zip_get_error(archive_)), std::string(part)));
    }
    return part_reader(file, std::string(part), max_bytes, declared, size_changed_.get(),
                       *inflation_, inflation_->by_part[*index]);
}

}  // namespace quillmere::xlsx
