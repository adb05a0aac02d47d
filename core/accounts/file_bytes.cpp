#include "core/accounts/file_bytes.hpp"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "core/accounts/load_error.hpp"
#include "core/accounts/read_progress.hpp"
#include "core/support/huge_pages.hpp"
#include "core/support/parallel.hpp"
#include "core/support/utf8_path.hpp"

namespace quillmere {
namespace {

std::string quoted(const std::string& name) { return "“" + name + "”"; }

// A whole file is read a few megabytes at a time: often enough to tell how far it is and to
// stop when called off, seldom enough to cost nothing.
constexpr std::size_t read_piece_bytes = std::size_t{4} << 20;

}  // namespace

std::string display_name(const std::filesystem::path& path) {
    std::filesystem::path named = path;
    while (named.filename().empty() && named.has_relative_path()) named = named.parent_path();
    return utf8_text(named.filename());
}

void require_regular_file(const std::filesystem::path& path) {
    std::error_code ec;
    const auto type = std::filesystem::status(path, ec).type();
    const std::string name = quoted(display_name(path));
    switch (type) {
        case std::filesystem::file_type::directory:
            throw load_error(name + "是一个文件夹，不是文件");
        case std::filesystem::file_type::fifo:
            throw load_error(name + "是一个命名管道（FIFO），不是普通文件，无法导入");
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
            throw load_error(name + "是一个设备，不是普通文件，无法导入");
        case std::filesystem::file_type::socket:
            throw load_error(name + "是一个套接字，不是普通文件，无法导入");
        case std::filesystem::file_type::unknown:
            throw load_error(name + "不是普通文件，无法导入");
        default:
            return;
    }
}

std::ifstream open_list_file(const std::filesystem::path& path) {
    const std::string name = display_name(path);
    std::error_code ec;
    if (std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found) {
        throw load_error("找不到文件" + quoted(name));
    }
    require_regular_file(path);
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (errno == EACCES || errno == EPERM) {
            throw load_error("没有权限读取文件" + quoted(name));
        }
        throw load_error("无法打开文件" + quoted(name));
    }
    return in;
}

void read_exactly(std::istream& in, char* to, std::size_t count, const std::string& file_name) {
    in.read(to, static_cast<std::streamsize>(count));
    if (in.bad()) throw load_error("读取文件" + quoted(file_name) + "时出错");
    if (static_cast<std::size_t>(in.gcount()) != count) {
        throw load_error("文件" + quoted(file_name) + changed_while_read);
    }
}

void require_end(std::istream& in, const std::string& file_name) {
    if (in.peek() != std::istream::traits_type::eof()) {
        throw load_error("文件" + quoted(file_name) + changed_while_read);
    }
}

std::string read_exact_bytes(std::istream& in, std::uint64_t size, const std::string& file_name) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    advise_huge_pages(bytes.data(), bytes.capacity());
    bytes.resize(static_cast<std::size_t>(size));
    for (std::size_t done = 0; done < bytes.size();) {
        stop_if_cancelled();
        const std::size_t piece = std::min(read_piece_bytes, bytes.size() - done);
        read_exactly(in, bytes.data() + done, piece, file_name);
        done += piece;
        report_read_progress(read_stage::reading, done, size);
    }
    require_end(in, file_name);
    return bytes;
}

std::uint64_t list_file_size(const std::filesystem::path& path, const std::string& file_name) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) throw load_error("读取文件" + quoted(file_name) + "时出错");
    if (size > max_list_file_bytes) {
        throw load_error("文件" + quoted(file_name) + "太大（超过 1 GB），无法导入");
    }
    return size;
}

std::string read_file_bytes(const std::filesystem::path& path) {
    const std::string name = display_name(path);
    std::ifstream in = open_list_file(path);
    return read_exact_bytes(in, list_file_size(path, name), name);
}

}  // namespace quillmere
