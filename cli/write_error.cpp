#include "cli/write_error.hpp"

#include <cerrno>
#include <utility>

namespace quillmere::cli {
namespace {

// The causes a write can meet, in the operator's words. Compared as conditions, so that the
// error codes of Windows that stand for the same cause read the same.
const std::pair<std::errc, const char*> reasons[]{
    {std::errc::no_space_on_device, "磁盘空间不足"},
    {std::errc::permission_denied, "没有写入权限"},
    {std::errc::operation_not_permitted, "没有写入权限"},
    {std::errc::read_only_file_system, "位置是只读的"},
    {std::errc::no_such_file_or_directory, "文件夹不存在"},
    {std::errc::not_a_directory, "文件夹不存在"},
    {std::errc::is_a_directory, "这是一个文件夹"},
    {std::errc::file_too_large, "文件太大（超出了文件系统或系统设定的文件大小上限）"},
    {std::errc::filename_too_long, "文件名或路径太长"},
    {std::errc::too_many_symbolic_link_levels, "路径中的符号链接层数太多（可能指向了自身）"},
    {std::errc::io_error, "读写设备时出错（磁盘或网络故障）"},
    {std::errc::too_many_files_open, "打开的文件太多"},
    {std::errc::too_many_files_open_in_system, "系统中打开的文件太多"},
    {std::errc::device_or_resource_busy, "文件或设备正忙"},
    {std::errc::text_file_busy, "文件正在被执行，无法写入"},
    {std::errc::file_exists, "文件已存在"},
    {std::errc::cross_device_link, "不能跨磁盘改名"},
    {std::errc::not_enough_memory, "内存不足"},
    {std::errc::resource_unavailable_try_again, "系统资源暂时不足，请稍后重试"},
    {std::errc::interrupted, "操作被中断"},
    {std::errc::invalid_argument, "文件名或位置无效"},
    {std::errc::no_such_device, "设备不存在"},
    {std::errc::no_such_device_or_address, "设备不存在"},
    {std::errc::broken_pipe, "接收输出的程序已关闭"},
    {std::errc::no_buffer_space, "系统缓冲区不足"},
    {std::errc::operation_not_supported, "文件系统不支持此操作"},
    {std::errc::function_not_supported, "文件系统不支持此操作"},
    {std::errc::bad_file_descriptor, "文件已被关闭"},
};

}  // namespace

std::string write_failure_reason(std::error_code error) {
    for (const auto& [condition, reason] : reasons) {
        if (error == condition) return reason;
    }
#ifdef EDQUOT
    if (error == std::error_condition(EDQUOT, std::generic_category())) return "磁盘配额已用完";
#endif
#ifdef ESTALE
    if (error == std::error_condition(ESTALE, std::generic_category())) {
        return "网络文件已失效（请重新连接共享文件夹）";
    }
#endif
    // The system's own text would be English: its number at least lets support look it up.
    return "系统错误（错误码 " + std::to_string(error.value()) + "）";
}

std::string write_failure_reason_from_errno(int error_number) {
    return write_failure_reason(
        std::error_code(error_number != 0 ? error_number : EIO, std::generic_category()));
}

}  // namespace quillmere::cli
