#include "core/accounts/file_bytes.hpp"

#include <cerrno>
#include <system_error>

#include "core/accounts/huge_pages.hpp"
#include "core/accounts/load_error.hpp"

namespace quillmere {

std::string display_name(const std::filesystem::path& path) {
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

std::ifstream open_list_file(const std::filesystem::path& path) {
    const std::string name = display_name(path);
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        throw load_error("找不到文件“" + name + "”");
    }
    if (status.type() == std::filesystem::file_type::directory) {
        throw load_error("“" + name + "”是一个文件夹，不是文件");
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (errno == EACCES || errno == EPERM) {
            throw load_error("没有权限读取文件“" + name + "”");
        }
        throw load_error("无法打开文件“" + name + "”");
    }
    return in;
}

std::string read_file_bytes(const std::filesystem::path& path) {
    const std::string name = display_name(path);
    std::ifstream in = open_list_file(path);
    constexpr std::size_t chunk = std::size_t{1} << 20;
    std::string bytes;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size < max_list_file_bytes) {
        bytes.reserve(static_cast<std::size_t>(size) + chunk);
        advise_huge_pages(bytes.data(), bytes.capacity());
    }
    while (in) {
        if (bytes.size() >= max_list_file_bytes) {
            throw load_error("文件“" + name + "”太大（超过 1 GB），无法导入");
        }
        const std::size_t old_size = bytes.size();
        bytes.resize(old_size + chunk);
        in.read(bytes.data() + old_size, static_cast<std::streamsize>(chunk));
        bytes.resize(old_size + static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) throw load_error("读取文件“" + name + "”时出错");
    return bytes;
}

}  // namespace quillmere
