#include "cli/write_error.hpp"

#include <cerrno>

namespace quillmere::cli {

std::string write_failure_reason(std::error_code error) {
    if (error == std::errc::no_space_on_device) return "磁盘空间不足";
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
        return "没有写入权限";
    }
    if (error == std::errc::read_only_file_system) return "位置是只读的";
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
        return "文件夹不存在";
    }
    if (error == std::errc::is_a_directory) return "这是一个文件夹";
    if (error == std::errc::file_too_large) return "文件太大";
    return error.message();
}

std::string write_failure_reason_from_errno(int error_number) {
    return write_failure_reason(
        std::error_code(error_number != 0 ? error_number : EIO, std::generic_category()));
}

}  // namespace quillmere::cli
